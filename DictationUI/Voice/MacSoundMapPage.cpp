/*
 * Builds the sound map page once from a model and a short set's strip, and ties its buttons and
 * keys to the host's callbacks. Whether the map counts words is read a single time in the
 * constructor, and that flag decides the button ranks, their order in the row and what Return
 * does, so the three agree. The strip and the button row are made first and handed to
 * SoundMapView, which fills the page. Later environment changes touch just the tone of the strip's
 * bars.
 */
#include "DictationUI/Voice/MacSoundMapPage.h"

#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Teach/SoundMapCopy.h"
#include "DictationUI/Teach/SoundMapView.h"
#include "DictationUI/Teach/TeachLayout.h"
#include "DictationUI/Teach/VoiceButtonRank.h"
#include "DictationUI/Teach/VoiceReturnKey.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;
} // namespace

TakeStripView::Content MacSoundMapPage::stripContent(const ShortSetMap& strip) {
    TakeStripView::Content content;
    content.count = strip.sentenceCount;
    content.peaks = strip.peaks;
    content.outcomes = strip.outcomes;
    // One past the last bar, as bars count from 0: with 8 sentences the bars are 0 to 7 and
    // current is 8, so no bar is marked.
    content.current = strip.sentenceCount;
    content.label = SoundMapCopy::stripLine(strip.sentenceCount, strip.keptCount(), strip.skippedCount(),
                                            static_cast<std::int64_t>(strip.misses.size()),
                                            static_cast<std::int64_t>(strip.unread.size()));
    content.misses = strip.misses;
    content.empty = strip.unread;
    return content;
}

DynamicColor MacSoundMapPage::barTone(const ViewEnvironment& environment) {
    return EditorialColors::color(ColorToken::label).faded(environment.increaseContrast ? 1.0 : 0.75);
}

MacSoundMapPage::MacSoundMapPage(std::shared_ptr<SoundMapModel> model, const ShortSetMap& strip, MainExecutor& main,
                                 Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("voice.map"));
    // Read before model is moved into SoundMapView below, since the pointer is empty after that.
    const bool said = model->map().wordsSaid > 0;
    strip_ = new TakeStripView(stripContent(strip), barTone({}));

    auto* buttons = new QWidget;
    QHBoxLayout* row = TeachLayout::row(buttons, 12);
    deepSet_ = makeVoicePageButton(said ? VoiceButtonRank::bordered : VoiceButtonRank::quiet,
                                   model->deepSetButtonTitle(), buttons);
    again_ = makeVoicePageButton(said ? VoiceButtonRank::quiet : VoiceButtonRank::bordered,
                                 TeachStrings::text(Key::shortAgain), buttons);
    close_ = makeVoicePageButton(VoiceButtonRank::quiet, TeachStrings::text(Key::explainClose), buttons);
    deepSet_->setObjectName(QStringLiteral("voice.map.deepSet"));
    again_->setObjectName(QStringLiteral("voice.map.again"));
    close_->setObjectName(QStringLiteral("voice.map.close"));
    // The first button stands alone at the leading edge and the other two follow the stretch. The
    // bordered button, which Return also runs, comes last in both orders.
    row_ = said ? std::vector<QAbstractButton*>{again_, close_, deepSet_}
                : std::vector<QAbstractButton*>{deepSet_, close_, again_};
    row->addWidget(row_[0]);
    row->addStretch(1);
    row->addWidget(row_[1]);
    row->addWidget(row_[2]);
    // Holds its own copy of the callback. The test matters because calling an empty std::function
    // throws; with it, a click or key without a callback does nothing.
    const auto run = [](const std::function<void()>& action) {
        return [action] {
            if (action) action();
        };
    };
    connect(deepSet_, &QAbstractButton::clicked, this, run(actions_.onOpenDeepSet));
    connect(again_, &QAbstractButton::clicked, this, run(actions_.onAgain));
    connect(close_, &QAbstractButton::clicked, this, run(actions_.onClose));
    new VoiceReturnKey(this, said ? run(actions_.onOpenDeepSet) : run(actions_.onAgain));
    addCancelKey(this, run(actions_.onClose));

    QVBoxLayout* stack = TeachLayout::column(this, 0);
    map_ = new SoundMapView(std::move(model), main, false, {strip_, nullptr, buttons}, this);
    stack->addWidget(map_);
}

void MacSoundMapPage::setEnvironment(const ViewEnvironment& environment) { strip_->setBarTone(barTone(environment)); }

} // namespace quillotte
