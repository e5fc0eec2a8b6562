/*
 * Shows the deep set as two parts: a left column with the hero card and the chapters, and the path
 * of levels. One constructor builds both parts and then places them in one of three ways, by
 * whether the path scrolls and whether the width is wide. The hero and the chapters read
 * content_.levels, while the path can be given a list of its own. Callbacks are looked up in
 * content_ when used, and the hero's texts are restyled through styles_.
 */
#include "DictationUI/Voice/VoiceSplitView.h"

#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/CoverageRingView.h"
#include "DictationUI/Teach/TeachLayout.h"
#include "DictationUI/Teach/TeachScreenCopy.h"
#include "DictationUI/Teach/VoiceButtonRank.h"
#include "DictationUI/Teach/VoiceReturnKey.h"
#include "DictationUI/Voice/ChaptersListView.h"
#include "DictationUI/Voice/VoicePageAnatomy.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;
namespace L = TeachLayout;
TextStyle label(const ViewEnvironment& environment) { return EditorialStyles::label(environment); }
TextStyle readingText(const ViewEnvironment& environment) { return EditorialStyles::readingText(environment); }
} // namespace

// The chapter is between 1 and 12 for every level, which keeps the index between 0 and 11. Level
// 23 gives chapter 22 / 5 + 1 = 5 and so the name at index 4, with a full stop added.
std::string VoiceSplitView::heroTitle(std::int64_t level) {
    const std::int64_t chapter = VoicePageAnatomy::chapter(level);
    return std::string(teachChapterNames[static_cast<std::size_t>(chapter - 1)]) + ".";
}

VoiceSplitView::VoiceSplitView(Content content, QWidget* parent) : QWidget(parent), content_(std::move(content)) {
    setObjectName(QStringLiteral("voice.split"));
    const ViewEnvironment environment;
    const bool wide = isWide();
    // Side by side when wide, stacked when narrow. The cast gives both branches one pointer type,
    // as a row and a column are different layout classes.
    QBoxLayout* outer = wide ? static_cast<QBoxLayout*>(L::row(this, 32)) : L::column(this, 16);

    QVBoxLayout* leftStack = nullptr;
    left_ = L::columnWidget(this, 16, &leftStack);
    if (wide) left_->setFixedWidth(static_cast<int>(leftColumnWidth));

    auto* hero = new EditorialCard(EditorialCardVariant::warm, EditorialColors::color(ColorToken::brandFill), left_);
    hero->setObjectName(QStringLiteral("voice.split.hero"));
    QVBoxLayout* card = hero->contentLayout();
    card->setSpacing(8);
    // The count of 60 only while the course walks every level.
    const bool passesOver = std::any_of(content_.levels.begin(), content_.levels.end(),
                                        [](const PathLevel& level) { return level.isPassedOver; });
    card->addWidget(styles_.add(
        L::text(TeachStrings::format(passesOver ? Key::deepHeroEyebrowMacPassedOver : Key::deepHeroEyebrowMac,
                                     {content_.level}),
                {}, hero),
        label, environment));
    card->addWidget(
        styles_.add(L::heading(heroTitle(content_.level), {}, hero), EditorialStyles::pageTitle, environment));
    card->addWidget(styles_.add(
        L::text(TeachScreenCopy::deepHeroLine(content_.answeredSentences, content_.sentenceTotal), {}, hero),
        EditorialStyles::caption, environment));
    auto* coverage = new QWidget(hero);
    QVBoxLayout* coverageStack = L::column(coverage, 8);
    coverageStack->setContentsMargins(0, 4, 0, 0);
    coverageStack->addWidget(new CoverageRingView(content_.coveredSounds, 72, coverage));
    coverageStack->addWidget(
        styles_.add(L::text(TeachStrings::format(Key::deepCoverage, {content_.coveredSounds}), {}, coverage),
                    readingText, environment));
    card->addWidget(coverage);
    auto* buttons = new QWidget(hero);
    QHBoxLayout* buttonRow = L::row(buttons, 16);
    buttonRow->setContentsMargins(0, 8, 0, 0);
    continue_ = makeVoicePageButton(VoiceButtonRank::bordered,
                                    TeachStrings::format(Key::deepContinueMac, {content_.level}), buttons);
    continue_->setObjectName(QStringLiteral("voice.split.continue"));
    stop_ = makeVoicePageButton(VoiceButtonRank::quiet, TeachStrings::text(Key::levelStop), buttons);
    stop_->setObjectName(QStringLiteral("voice.split.stop"));
    buttonRow->addWidget(continue_);
    buttonRow->addWidget(stop_);
    buttonRow->addStretch(1);
    card->addWidget(buttons);
    leftStack->addWidget(hero);
    chapters_ = new ChaptersListView(content_.levels, content_.level, left_);
    leftStack->addWidget(chapters_);
    leftStack->addStretch(1);

    // Shared by the button and Return, so both do the same; the callback is tested when it runs.
    const auto onContinue = [this] {
        if (content_.onContinue) content_.onContinue();
    };
    connect(continue_, &QAbstractButton::clicked, this, onContinue);
    connect(stop_, &QAbstractButton::clicked, this, [this] {
        if (content_.onStop) content_.onStop();
    });
    new VoiceReturnKey(this, onContinue);

    // Without pathLevels the path shows the same levels as the chapters list. The path is made
    // without a parent because its place depends on the branches below.
    path_ = new TeachPathView(content_.pathLevels.value_or(content_.levels), 92, [this](std::int64_t level) {
        if (content_.onOpenLevel) content_.onOpenLevel(level);
    });
    // Here nothing scrolls inside the view: the path takes its full place in the layout, and
    // scrolling is left to the host. No scroll handler is set on the path in this case.
    if (!content_.pathScrolls) {
        path_->setParent(this);
        pathColumn_ = path_;
        outer->addWidget(left_, 0, Qt::AlignTop);
        outer->addWidget(pathColumn_, 1);
        return;
    }
    // The hero and the twelve chapter rows are taller than a short window:
    // beside the path the left column scrolls by itself; under it (narrow)
    // the column and the path scroll as one, since a path squeezed under a
    // column that already fills the window would get no height at all.
    const auto scrollArea = [this](QWidget* content, const char* name) {
        auto* area = new QScrollArea(this);
        area->setObjectName(QString::fromLatin1(name));
        area->setFrameShape(QFrame::NoFrame);
        // Lets the content follow the width of the area. With the horizontal bar switched off,
        // wider content would be cut off with no way to reach it.
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        area->setWidget(content);
        area->viewport()->setAutoFillBackground(false);
        // Has to come after setWidget, which turns this property on; set earlier, it would be
        // undone and the content would paint its own background over the page.
        content->setAutoFillBackground(false);
        return area;
    };
    path_->setAutoFillBackground(false);
    if (wide) {
        // left_ already has a fixed width, so the area is made wider by the gap and the bar's own
        // width; otherwise the bar would cover the edge of the cards.
        leftScroll_ = scrollArea(left_, "voice.split.leftScroll");
        // Room between the column's cards and its scroll bar.
        leftScroll_->setFixedWidth(static_cast<int>(leftColumnWidth + scrollBarGap) +
                                   leftScroll_->verticalScrollBar()->sizeHint().width());
        scroll_ = scrollArea(path_, "voice.split.pathScroll");
        pathColumn_ = scroll_;
        outer->addWidget(leftScroll_, 0);
        outer->addWidget(pathColumn_, 1);
    } else {
        // Made without a parent, as the scroll area takes ownership of it in setWidget. Both parts
        // move into it, so one bar moves them together, and the right margin keeps them clear of
        // that bar.
        auto* both = new QWidget;
        QVBoxLayout* stack = L::column(both, 16);
        stack->setContentsMargins(0, 0, static_cast<int>(scrollBarGap), 0);
        left_->setParent(both);
        path_->setParent(both);
        stack->addWidget(left_);
        stack->addWidget(path_);
        scroll_ = scrollArea(both, "voice.split.pathScroll");
        // pathColumn_ is the path itself here, because the scroll area also holds the left column.
        // In the wide case it is the scroll area, which holds the path alone.
        pathColumn_ = path_;
        outer->addWidget(scroll_, 1);
    }
    // Under the column the page opens at its top, on the hero and its
    // continue button, as a path scrolling by itself under the column would
    // leave them: scrolled as one to the level, they would go.
    if (!wide) return;
    // Captures the two widgets instead of reading members, and runs whenever the path asks for a
    // row to be brought into view.
    path_->setScrollHandler([scroll = scroll_, path = path_](const QRect& row, const PathScrollRequest& request) {
        const int viewport = scroll->viewport()->height();
        // Measured inside the scrolled content, so the result does not depend on how far the area
        // is scrolled at the moment.
        const int top = path->mapTo(scroll->widget(), row.topLeft()).y();
        // Puts the point at anchorY of the row on the point at anchorY of the viewport. A row at
        // 1000 with height 80, a viewport of 600 and an anchor of 0.5 give 1000 + 40 - 300 = 740,
        // which centres the row.
        const int target =
            top + static_cast<int>(row.height() * request.anchorY) - static_cast<int>(viewport * request.anchorY);
        // A row near the start can give a negative target, as 100 + 40 - 300 = -160, and then the
        // path stays at its top. At the far end the scroll bar limits the value to its own
        // maximum.
        scroll->verticalScrollBar()->setValue(std::max(0, target));
    });
}

// Restyles the texts added to styles_ in the constructor. The chapters list is not among them; it
// takes its environment through its own setEnvironment.
void VoiceSplitView::setEnvironment(const ViewEnvironment& environment) { styles_.apply(environment); }

} // namespace quillotte
