#include "DictationUI/Voice/VoiceSplitView.h"

#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/CoverageRingView.h"
#include "DictationUI/Teach/TeachLayout.h"
#include "DictationUI/Teach/TeachStrings.h"
#include "DictationUI/Teach/VoiceButtonRank.h"
#include "DictationUI/Teach/VoiceReturnKey.h"
#include "DictationUI/Voice/ChaptersListView.h"
#include "DictationUI/Voice/VoicePageAnatomy.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;
namespace L = TeachLayout;
} // namespace

std::string VoiceSplitView::heroTitle(std::int64_t level) {
    const std::int64_t chapter = VoicePageAnatomy::chapter(level);
    return std::string(teachChapterNames[static_cast<std::size_t>(chapter - 1)]) + ".";
}

VoiceSplitView::VoiceSplitView(Content content, QWidget* parent) : QWidget(parent), content_(std::move(content)) {
    setObjectName(QStringLiteral("voice.split"));
    const ViewEnvironment environment;
    const bool wide = isWide();
    QBoxLayout* outer = wide ? static_cast<QBoxLayout*>(L::row(this, 32)) : L::column(this, 16);

    QVBoxLayout* leftStack = nullptr;
    left_ = L::columnWidget(this, 16, &leftStack);
    if (wide) left_->setFixedWidth(static_cast<int>(leftColumnWidth));

    auto* hero = new EditorialCard(EditorialCardVariant::warm, EditorialColors::color(ColorToken::brandFill), left_);
    hero->setObjectName(QStringLiteral("voice.split.hero"));
    QVBoxLayout* card = hero->contentLayout();
    card->setSpacing(8);
    card->addWidget(L::text(TeachStrings::format(Key::deepHeroEyebrowMac, {content_.level}),
                            EditorialStyles::label(environment), hero));
    card->addWidget(L::heading(heroTitle(content_.level), EditorialStyles::pageTitle(environment), hero));
    card->addWidget(L::text(TeachStrings::format(Key::deepHeroLine, {content_.answeredSentences}),
                            EditorialStyles::caption(environment), hero));
    auto* coverage = new QWidget(hero);
    QVBoxLayout* coverageStack = L::column(coverage, 8);
    coverageStack->setContentsMargins(0, 4, 0, 0);
    coverageStack->addWidget(new CoverageRingView(content_.coveredSounds, 72, coverage));
    coverageStack->addWidget(L::text(TeachStrings::format(Key::deepCoverage, {content_.coveredSounds}),
                                     EditorialStyles::readingText(environment), coverage));
    card->addWidget(coverage);
    auto* buttons = new QWidget(hero);
    QHBoxLayout* buttonRow = L::row(buttons, 16);
    buttonRow->setContentsMargins(0, 8, 0, 0);
    continue_ = makeVoiceButton(VoiceButtonRank::bordered, TeachStrings::format(Key::deepContinueMac, {content_.level}),
                                buttons);
    continue_->setObjectName(QStringLiteral("voice.split.continue"));
    stop_ = makeVoiceButton(VoiceButtonRank::quiet, TeachStrings::text(Key::levelStop), buttons);
    stop_->setObjectName(QStringLiteral("voice.split.stop"));
    buttonRow->addWidget(continue_);
    buttonRow->addWidget(stop_);
    buttonRow->addStretch(1);
    card->addWidget(buttons);
    leftStack->addWidget(hero);
    chapters_ = new ChaptersListView(content_.levels, content_.level, left_);
    leftStack->addWidget(chapters_);
    leftStack->addStretch(1);

    const auto onContinue = [this] {
        if (content_.onContinue) content_.onContinue();
    };
    connect(continue_, &QAbstractButton::clicked, this, onContinue);
    connect(stop_, &QAbstractButton::clicked, this, [this] {
        if (content_.onStop) content_.onStop();
    });
    new VoiceReturnKey(this, onContinue);

    path_ = new TeachPathView(content_.pathLevels.value_or(content_.levels), 92, [this](std::int64_t level) {
        if (content_.onOpenLevel) content_.onOpenLevel(level);
    });
    if (content_.pathScrolls) {
        scroll_ = new QScrollArea(this);
        scroll_->setObjectName(QStringLiteral("voice.split.pathScroll"));
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidgetResizable(true);
        scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll_->setWidget(path_);
        scroll_->viewport()->setAutoFillBackground(false);
        path_->setAutoFillBackground(false);
        path_->setScrollHandler([scroll = scroll_](const QRect& row, const PathScrollRequest& request) {
            const int viewport = scroll->viewport()->height();
            const int target = row.top() + static_cast<int>(row.height() * request.anchorY) -
                               static_cast<int>(viewport * request.anchorY);
            scroll->verticalScrollBar()->setValue(std::max(0, target));
        });
        pathColumn_ = scroll_;
    } else {
        path_->setParent(this);
        pathColumn_ = path_;
    }
    outer->addWidget(left_, 0, Qt::AlignTop);
    outer->addWidget(pathColumn_, 1);
}

} // namespace quillotte
