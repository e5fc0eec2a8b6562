// The Voice page's views drawn offscreen: the chapters, the front's and the
// split view's layouts, the card and carousel texts, a friend's code and the
// comparison.
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationCore/Teach/VoiceCode.h"
#include "DictationCore/Teach/VoiceSets.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/BorderedButton.h"
#include "DictationUI/Kit/BorderlessButton.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Teach/TeachCards.h"
#include "DictationUI/Teach/TeachColors.h"
#include "DictationUI/Teach/TeachScreenCopy.h"
#include "DictationUI/Teach/TeachSentenceView.h"
#include "DictationUI/Teach/VoiceButtonRank.h"
#include "DictationUI/Teach/VoiceCodeImportView.h"
#include "DictationUI/Teach/VoiceCompareView.h"
#include "DictationUI/Teach/VoicePreflightView.h"
#include "DictationUI/Teach/VoiceReturnKey.h"
#include "DictationUI/Voice/CarouselDots.h"
#include "DictationUI/Voice/ChaptersListView.h"
#include "DictationUI/Voice/VoiceFlowButtons.h"
#include "DictationUI/Voice/VoiceFrontView.h"
#include "DictationUI/Voice/VoicePageAnatomy.h"
#include "DictationUI/Voice/VoiceSessionButtons.h"
#include "DictationUI/Voice/VoiceSplitView.h"
#include "DictationUI/tests/support/AccessibleTree.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

namespace quillotte {
namespace {

using Key = TeachStrings::Key;

// Tests that build widgets call this before the first one, since Qt cannot construct a QWidget
// without a QApplication. The first call creates the application and loads the fonts; later calls
// in the same process return at the first line, so calling it again costs nothing.
void ensureApplication() {
    if (QCoreApplication::instance()) return;
    // Qt chooses its platform plugin while the QApplication is constructed, so the variable has to
    // be set before that. The last argument 1 overwrites a value already in the environment, so
    // the views draw offscreen on a desktop session too.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication takes argc by reference and requires it and argv to stay valid for as long as
    // the application lives. Locals without static would be gone once this function returns.
    static int argc = 1;
    static char name[] = "quillotte-voice-views-test";
    static char* argv[] = {name, nullptr};
    // No owner is kept and the object is not deleted: it lives until the process ends, and
    // QCoreApplication::instance() is what finds it on later calls.
    new QApplication(argc, argv);
    Fonts::load();
}

// Builds the sixty levels of the course, the first `done` of them done and the rest locked. The
// chapter comes from integer division, five levels to one: level 5 gives 4 / 5 + 1 = 1, level 6
// gives 2 and level 60 gives 12. No level is marked current here; a test that needs one sets it
// afterwards at index level - 1.
std::vector<PathLevel> tiles(int done) {
    std::vector<PathLevel> levels;
    for (int n = 1; n <= 60; ++n)
        levels.push_back(
            {n, (n - 1) / 5 + 1, n <= done ? TileState::done : TileState::locked, {}, std::nullopt, false});
    return levels;
}

TEST(VoicePageAnatomy, ChaptersAfterTheCurrentOneAreLockedWhateverTheirTiles) {
    // clang-format off
    struct Row { std::int64_t level; std::int64_t current; std::int64_t firstLocked; };
    // A level outside 1 to 60 is pulled to the nearest chapter: 0 and -7 count as chapter 1, 75 as
    // chapter 12. A firstLocked of 13 lies past the last chapter, so in those rows no chapter may
    // be locked.
    const Row rows[] = {{1, 1, 2}, {0, 1, 2}, {-7, 1, 2}, {6, 2, 3}, {60, 12, 13}, {75, 12, 13}};
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.level);
        // With sixty tiles done, nothing in the tiles themselves asks for a lock. The locks seen
        // below can therefore come only from the level that is passed in.
        const auto chapters = VoicePageAnatomy::chapterRows(tiles(60), row.level);
        ASSERT_EQ(chapters.size(), 12u);
        for (const auto& chapter : chapters) {
            EXPECT_EQ(chapter.isCurrent, chapter.number == row.current);
            EXPECT_EQ(chapter.isLocked, chapter.number >= row.firstLocked);
        }
    }
    // Nine levels done fill chapter 1 (levels 1 to 5) and leave four in chapter 2 (levels 6 to 9).
    // Level 10 is still in chapter 2, so chapter 3 is locked and shows the "not yet" text in place
    // of a count.
    const auto some = VoicePageAnatomy::chapterRows(tiles(9), 10);
    EXPECT_EQ(some[0].done, 5);
    EXPECT_EQ(some[1].done, 4);
    EXPECT_EQ(VoicePageAnatomy::countText(some[1]), TeachStrings::format(Key::chaptersCount, {4}));
    EXPECT_EQ(VoicePageAnatomy::countText(some[2]), TeachStrings::text(Key::chaptersNotYet));
    // The two rows differ in the lock alone, so this fails if the comparison of rows leaves
    // isLocked out. A row that is newly unlocked must not compare equal to its old self.
    auto changed = some[0];
    changed.isLocked = true;
    EXPECT_NE(changed, some[0]);

    ensureApplication();
    const ChaptersListView list(tiles(9), 10);
    ViewEnvironment environment;
    // A chapter with its five levels done has its count in the done ink. A part-done one takes the
    // primary ink at 0.75, which increased contrast raises to full strength.
    EXPECT_EQ(ChaptersListView::countColor(some[0], environment),
              Painting::resolve(TeachColors::doneInk(), environment));
    EXPECT_EQ(ChaptersListView::countColor(some[1], environment), Painting::primary(environment, 0.75));
    environment.increaseContrast = true;
    EXPECT_EQ(ChaptersListView::countColor(some[1], environment), Painting::primary(environment, 1.0));
}

// A screen reader hears each chapter row once, its name with its count, and
// nothing of the front's deep-set tile, which is always drawn locked.
TEST(VoicePageAnatomy, AChapterRowIsReadAsOneElementAndTheFrontTileNotAtAll) {
    ensureApplication();
    const ChaptersListView list(tiles(9), 10);
    for (std::size_t i = 0; i < list.rows().size(); ++i) {
        SCOPED_TRACE(i);
        // The row is the parent of its count label. A child count of 0 means that the name and the
        // count are not offered as elements of their own, so the row's accessible name has to
        // carry both, joined by a comma.
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(list.countOf(i)->parentWidget());
        ASSERT_TRUE(row);
        EXPECT_EQ(row->childCount(), 0);
        EXPECT_EQ(row->text(QAccessible::Name).toStdString(),
                  list.rows()[i].name + ", " + VoicePageAnatomy::countText(list.rows()[i]));
    }
    VoiceFrontView::Content content;
    content.level = 12;
    content.answeredSentences = 3;
    VoiceFrontView front(content);
    EXPECT_TRUE(front.tile()->accessibleName().isEmpty());
    // Neither the tile nor the guide beside the short set is met at all.
    front.resize(900, 900);
    front.show();
    // Showing a widget posts events for its layout and its children. They have to be handled
    // before the accessible tree is walked, or the walk would see the view half set up.
    QApplication::processEvents();
    const std::vector<QObject*> elements = testing::accessibleElements(&front);
    EXPECT_EQ(std::count(elements.begin(), elements.end(), front.tile()), 0);
    EXPECT_EQ(std::count(elements.begin(), elements.end(), front.guide()), 0);
    // The two zero counts above would also hold for an empty tree, so this makes sure that the
    // walk found something.
    EXPECT_FALSE(elements.empty()) << "the front's texts are still read";
}

// On the front a screen reader meets the cards' words and buttons but
// neither the guide nor the deep set's tile, in either layout.
TEST(VoiceFrontView, TheGuideAndTheTileAreKeptFromAssistiveTechnology) {
    ensureApplication();
    // One width on either side of the threshold of 756, so the body runs once for the narrow
    // layout and once for the wide one.
    for (const double width : {560.0, 900.0}) {
        SCOPED_TRACE(width);
        VoiceFrontView::Content content;
        content.level = 12;
        content.answeredSentences = 3;
        // The layout is chosen by contentWidth, while the widget's real size is set separately by
        // resize. The two are kept equal here, so that the layout under test also gets the room it
        // was chosen for.
        content.contentWidth = width;
        VoiceFrontView front(content);
        front.resize(int(width), 900);
        front.show();
        QApplication::processEvents();
        // Both must be on screen first. A hidden widget could be absent from the accessible tree
        // merely because it is hidden, and the zero counts below would then say nothing about how
        // it is exposed.
        ASSERT_TRUE(front.tile()->isVisible());
        ASSERT_TRUE(front.guide()->isVisible());
        const std::vector<QObject*> elements = testing::accessibleElements(&front);
        // Counts by identity, comparing object pointers. A result of 1 for a button therefore also
        // shows that it is not met twice, say once by itself and once through its card.
        const auto met = [&](const QObject* object) { return std::count(elements.begin(), elements.end(), object); };
        EXPECT_EQ(met(front.tile()), 0);
        EXPECT_EQ(met(front.guide()), 0);
        EXPECT_EQ(met(front.startButton()), 1);
        EXPECT_EQ(met(front.openDeepSetButton()), 1);
        front.hide();
    }
}

// Each card is a group a screen reader enters, its texts and buttons read
// inside it; the strip and the guide stand on one bottom line in both
// headers, with at least 48 points (gap, space, gap) before the wide guide.
TEST(VoiceFrontView, TheCardsAreGroupsAndTheStripAndGuideShareTheirBottom) {
    ensureApplication();
    for (const double width : {560.0, 900.0}) {
        SCOPED_TRACE(width);
        VoiceFrontView::Content content;
        content.level = 12;
        content.answeredSentences = 3;
        content.words = {4, 6, 5, 7, 3};
        content.contentWidth = width;
        VoiceFrontView front(content);
        front.resize(int(width), 900);
        front.show();
        QApplication::processEvents();
        // Pairs a card's object name with the button expected inside it. The names are looked up
        // with findChild below, so renaming a card in the view breaks this test at the ASSERT and
        // not in the layout.
        const std::pair<const char*, const QAbstractButton*> cards[] = {
            {"voice.front.short", front.startButton()}, {"voice.front.deep", front.openDeepSetButton()}};
        for (const auto& [name, button] : cards) {
            SCOPED_TRACE(name);
            auto* card = front.findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_TRUE(card);
            QAccessibleInterface* group = QAccessible::queryAccessibleInterface(card);
            ASSERT_TRUE(group);
            EXPECT_EQ(group->role(), QAccessible::Grouping);
            // The walk starts at the card and not at the front, so finding the button here proves
            // that it lies inside this group, and not just somewhere on the page.
            const std::vector<QObject*> inside = testing::accessibleElements(card);
            EXPECT_EQ(std::count(inside.begin(), inside.end(), button), 1) << "its button is read inside it";
        }
        // The strip is found by dynamic_cast over the child widgets, which works whether or not
        // its class has a meta-object of its own. If there were several strips, the last one found
        // would be kept.
        const VoiceSetStripView* strip = nullptr;
        for (const QWidget* child : front.findChildren<QWidget*>())
            if (const auto* found = dynamic_cast<const VoiceSetStripView*>(child)) strip = found;
        ASSERT_TRUE(strip);
        const GuideView* guide = front.guide();
        // The strip and the guide need not share a parent, so their own y positions cannot be
        // compared. Both bottom edges are mapped into the front's coordinates first.
        const int stripBottom = strip->mapTo(&front, QPoint(0, strip->height())).y();
        const int guideBottom = guide->mapTo(&front, QPoint(0, guide->height())).y();
        EXPECT_EQ(stripBottom, guideBottom);
        // The gap is measured from the right edge of the strip's column to the left edge of the
        // guide. That holds for the wide layout, where the guide stands at the trailing side; the
        // narrow one places it differently and is not measured.
        if (width >= VoiceFrontView::wideThreshold) {
            const QWidget* column = strip->parentWidget();
            const int columnRight = column->mapTo(&front, QPoint(column->width(), 0)).x();
            EXPECT_GE(guide->mapTo(&front, QPoint(0, 0)).x() - columnRight, 48);
        }
        front.hide();
    }
}

// The way to the map and Start stand on one text baseline, though the
// quiet capsule is lower than the bordered button, at the card's trailing
// edge.
TEST(VoiceFrontView, TheActionsStandOnTheFirstTextBaseline) {
    ensureApplication();
    for (const double width : {560.0, 900.0}) {
        SCOPED_TRACE(width);
        VoiceFrontView::Content content;
        content.contentWidth = width;
        // An empty handler is enough to get the map button. Without onSeeMap the front makes none,
        // and seeMapButton() would be null below.
        content.onSeeMap = [] {};
        VoiceFrontView front(content);
        // A larger font around the card: Start's title keeps it, the quiet
        // capsule's stays at 12 points.
        front.setFont(Fonts::systemFont(20));
        front.resize(int(width), 900);
        front.show();
        QApplication::processEvents();
        QAbstractButton* map = front.seeMapButton();
        QAbstractButton* start = front.startButton();
        ASSERT_TRUE(map && start);
        ASSERT_NE(map->height(), start->height()) << "buttons of two heights, or the test proves nothing";
        // The baseline is the button's top edge in the front's coordinates plus the distance from
        // that top to its text baseline. The height is passed in because the place of the text
        // depends on how tall the button is drawn.
        const auto baseline = [&](QAbstractButton* button) {
            return button->mapTo(&front, QPoint(0, 0)).y() + voiceButtonBaseline(button, button->height());
        };
        // One pixel of slack covers rounding, as widgets are placed at whole pixels while font
        // metrics can be fractional.
        EXPECT_NEAR(baseline(map), baseline(start), 1.0);
        const QWidget* card = front.findChild<QWidget*>(QStringLiteral("voice.front.short"));
        ASSERT_TRUE(card);
        const QWidget* actions = front.findChild<QWidget*>(QStringLiteral("voice.front.actions"));
        ASSERT_TRUE(actions);
        EXPECT_EQ(start->mapTo(actions, QPoint(start->width(), 0)).x(), actions->width()) << "at the trailing edge";
        // The map button's right edge must lie before Start's left edge, which gives their order
        // and rules out an overlap in one comparison.
        EXPECT_LT(map->mapTo(actions, QPoint(map->width(), 0)).x(), start->mapTo(actions, QPoint(0, 0)).x());
        front.hide();
    }
}

TEST(VoiceFrontView, TheDeepSetsEyebrowAndTheLayoutFollowTheirInputs) {
    // With no sentence answered the eyebrow says "not started" whatever the level, here 7. Once
    // some are answered it names the level and its chapter, worked out as (level - 1) / 5 + 1:
    // level 5 is still in chapter 1, level 6 opens chapter 2 and level 56 opens chapter 12.
    EXPECT_EQ(VoiceFrontView::deepSetEyebrow(7, 0), TeachStrings::text(Key::deepEyebrowNotStarted));
    EXPECT_EQ(VoiceFrontView::deepSetEyebrow(5, 3), TeachStrings::format(Key::deepHeroEyebrow, {5, 1}));
    EXPECT_EQ(VoiceFrontView::deepSetEyebrow(6, 3), TeachStrings::format(Key::deepHeroEyebrow, {6, 2}));
    EXPECT_EQ(VoiceFrontView::deepSetEyebrow(56, 3), TeachStrings::format(Key::deepHeroEyebrow, {56, 12}));
    // Beside "220 sentences in 44 small levels" no count of 60 is given.
    EXPECT_EQ(VoiceFrontView::deepSetEyebrow(1, 3, {220, 44, false}), "Level 1 \u00B7 Chapter 1");
    EXPECT_EQ(VoiceFrontView::deepSetEyebrow(1, 3, {300, 60, true}), "Level 1 of 60 \u00B7 Chapter 1");
    EXPECT_EQ(VoiceFrontView::deepSetEyebrow(1, 0, {220, 44, false}), "Not started \u00B7 Level 1");
    EXPECT_EQ(VoiceFrontView::deepSetEyebrow(1, 0, {300, 60, true}), "Not started \u00B7 Level 1 of 60");

    ensureApplication();
    int starts = 0;
    VoiceFrontView::Content content;
    content.level = 9;
    content.onStart = [&] { ++starts; };
    // Just under the threshold, to pin down that the wide layout begins at exactly 756 and that
    // the width is not rounded up first. The guide's size hint shows the switch as well, 44 wide
    // in the narrow layout and 96 in the wide one.
    content.contentWidth = 755.9;
    const VoiceFrontView narrow(content);
    EXPECT_FALSE(narrow.isWide());
    EXPECT_DOUBLE_EQ(narrow.guide()->sizeHint().width(), 44);
    EXPECT_FALSE(narrow.seeMapButton()) << "no map yet";
    content.contentWidth = 756;
    content.onSeeMap = [] {};
    const VoiceFrontView wide(content);
    EXPECT_TRUE(wide.isWide());
    EXPECT_DOUBLE_EQ(wide.guide()->sizeHint().width(), 96);
    EXPECT_TRUE(wide.seeMapButton());
    // Activates the view's Return handler directly, so no window focus or key event is needed. It
    // has to end in onStart, the same action that the Start button stands for.
    wide.findChild<VoiceReturnKey*>()->activate();
    EXPECT_EQ(starts, 1);
}

// The guide stands beside the short set's texts, never over them: in the
// narrow layout (the window at its smallest) after the strip of sentences,
// in the wide one at the card's trailing side.
TEST(VoiceFrontView, TheGuideStandsClearOfTheShortSetsTexts) {
    ensureApplication();
    for (const int width : {560, 900}) {
        SCOPED_TRACE(width);
        VoiceFrontView::Content content;
        content.level = 1;
        content.contentWidth = width;
        VoiceFrontView front(content);
        // Gives the front the height it asks for at this width, so that the texts are laid out in
        // full. QWidget::heightForWidth returns -1 where the height does not depend on the width,
        // and 700 stands in for that case.
        front.resize(width, front.heightForWidth(width) > 0 ? front.heightForWidth(width) : 700);
        front.show();
        QApplication::processEvents();
        const GuideView* guide = front.guide();
        ASSERT_TRUE(guide->isVisibleTo(&front));
        // The guide's box and the boxes of the texts below are both in the front's coordinates.
        // Without that mapping, intersects would compare positions relative to different parents.
        const QRect guideBox(guide->mapTo(&front, QPoint(0, 0)), guide->size());
        int texts = 0;
        for (QWidget* child : front.findChildren<QWidget*>()) {
            const auto* block = dynamic_cast<const TextBlock*>(child);
            if (!block) continue;
            const std::string text = block->text().toStdString();
            if (text != TeachStrings::text(Key::shortEyebrow) && text != TeachStrings::text(Key::shortTitle)) continue;
            ++texts;
            const QRect box(block->mapTo(&front, QPoint(0, 0)), block->size());
            EXPECT_FALSE(guideBox.intersects(box)) << text << " lies under the guide";
        }
        // Both texts must have been met. If a wording changed or a block vanished, the loop would
        // skip it and the overlap check would pass without having looked at anything.
        EXPECT_EQ(texts, 2);
        front.hide();
    }
}

// Wide or narrow, the scrolling left column keeps 12 points between its
// cards and the scroll bar beside them.
const TextBlock* blockWithText(const QWidget& root, const std::string& text) {
    // Returns the first text block below `root` whose text is exactly `text`, or null if there is
    // none, so callers assert the result before they use it. The root itself is not searched, as
    // findChildren looks at descendants.
    for (const QWidget* widget : root.findChildren<QWidget*>())
        if (const auto* block = dynamic_cast<const TextBlock*>(widget); block && block->text().toStdString() == text)
            return block;
    return nullptr;
}

// The front, the split view's hero and the chapters heading used to style
// their texts from a default environment, so the user's text size and the
// contrast setting never reached them.
TEST(VoiceFrontView, ItsTextsTheSplitViewsHeroAndTheChaptersHeadingFollowTheEnvironment) {
    ensureApplication();
    // The three settings are changed together, because a text style may depend on one of them and
    // not on the others. Each row below has to differ from its default style under this one
    // environment.
    ViewEnvironment larger;
    larger.readingScale = 1.5;
    larger.dynamicTypeScale = 1.3;
    larger.increaseContrast = true;
    using Style = std::function<TextStyle(const ViewEnvironment&)>;
    const Style label = [](const ViewEnvironment& e) { return EditorialStyles::label(e); };
    const Style reading = [](const ViewEnvironment& e) { return EditorialStyles::readingText(e); };
    // The chapters' count is a row title with digits of equal width. The flag has to be set here
    // too, since the whole style is compared below and a missing field would make it unequal.
    const Style count = [](const ViewEnvironment& e) {
        TextStyle style = EditorialStyles::rowTitle(e);
        style.tabularDigits = true;
        return style;
    };
    VoiceFrontView::Content frontContent;
    frontContent.level = 12;
    frontContent.answeredSentences = 3;
    VoiceFrontView front(frontContent);
    VoiceSplitView::Content splitContent;
    splitContent.level = 12;
    splitContent.coveredSounds = 7;
    splitContent.levels = tiles(9);
    VoiceSplitView split(splitContent);
    // A row names the widget to search, the text to find in it and a function that gives the
    // expected style for an environment. The root is held by reference, so the front and the split
    // view have to outlive the rows.
    struct Row {
        const QWidget& root;
        std::string text;
        Style style;
    };
    // The texts are built from the same values as the contents above: level 12, 3 answered
    // sentences and 7 covered sounds. The count of 5 comes from tiles(9), which fills chapter 1.
    // Changing one of those values means changing its row as well.
    const Row rows[] = {
        {front, TeachStrings::text(Key::shortEyebrow), label},
        {front, TeachStrings::text(Key::shortTitle), EditorialStyles::pageTitle},
        {front, TeachStrings::text(Key::shortLineMac), EditorialStyles::caption},
        {front, TeachStrings::text(Key::privacyLineMac), EditorialStyles::footnote},
        {front, TeachStrings::text(Key::shortStopLine), reading},
        {front, VoiceFrontView::deepSetEyebrow(12, 3), label},
        {front, TeachStrings::text(Key::deepTitle), EditorialStyles::sectionTitle},
        {front, TeachScreenCopy::deepLine({}), reading},
        {split, TeachStrings::format(Key::deepHeroEyebrowMac, {12}), label},
        {split, VoiceSplitView::heroTitle(12), EditorialStyles::pageTitle},
        {split, TeachScreenCopy::deepHeroLine(0, 300), EditorialStyles::caption},
        {split, TeachStrings::format(Key::deepCoverage, {7}), reading},
        {split, TeachStrings::text(Key::chaptersTitle), label},
        {split, TeachStrings::format(Key::chaptersCount, {5}), count},
    };
    front.resize(900, 900);
    front.show();
    QApplication::processEvents();
    const TextBlock* stopLine = blockWithText(front, TeachStrings::text(Key::shortStopLine));
    ASSERT_TRUE(stopLine);
    // Measured before the environment changes and at the width the block was really given, which
    // is why the front is shown and its events handled first. The same question is asked again
    // further down and must give a larger answer.
    const int before = stopLine->heightForWidth(stopLine->width());
    propagateEnvironment(&front, larger);
    propagateEnvironment(&split, larger);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        const TextBlock* block = blockWithText(row.root, row.text);
        ASSERT_TRUE(block);
        // The expected style is computed afresh from the larger environment. It must equal what
        // the block holds now, although the views were built before that environment reached them.
        EXPECT_EQ(block->style(), row.style(larger));
        EXPECT_NE(row.style(larger), row.style({})) << "the row would pass without the environment";
    }
    // New styles change the size hints, and the layouts act on that through posted events. Until
    // these have run, the block would still have its old height.
    QApplication::processEvents();
    EXPECT_GT(stopLine->heightForWidth(stopLine->width()), before) << "the larger text takes more room";
    EXPECT_GE(stopLine->height(), stopLine->heightForWidth(stopLine->width())) << "and gets it";
}

TEST(VoiceSplitView, TheLeftColumnKeepsRoomBeforeItsScrollBar) {
    ensureApplication();
    for (const double width : {1000.0, 740.0}) {
        SCOPED_TRACE(width);
        VoiceSplitView::Content content;
        content.levels = tiles(0);
        content.contentWidth = width;
        VoiceSplitView view(content);
        // At 400 high the column is taller than the view in both layouts, which is what makes the
        // scroll bar appear. The widths lie on either side of 756.
        view.resize(int(width), 400);
        view.show();
        QApplication::processEvents();
        QScrollArea* area = nullptr;
        // Climbs from the column's parent until it meets a scroll area or runs out of parents. The
        // area is found this way because it may sit at a different depth in the wide and the
        // narrow layout.
        for (QWidget* w = view.leftColumn()->parentWidget(); w && !area; w = w->parentWidget())
            area = qobject_cast<QScrollArea*>(w);
        ASSERT_TRUE(area);
        QScrollBar* bar = area->verticalScrollBar();
        ASSERT_TRUE(bar->isVisible()) << "a column short enough to scroll";
        const int columnRight = view.leftColumn()->mapTo(&view, QPoint(view.leftColumn()->width(), 0)).x();
        EXPECT_GE(bar->mapTo(&view, QPoint(0, 0)).x() - columnRight, 12);
    }
}

// Beside the column the path is scrolled to the level at hand; under it the
// page opens at its top, on the hero and its continue button.
TEST(VoiceSplitView, ThePathScrollsToTheCurrentLevelBesideTheColumn) {
    ensureApplication();
    for (const double width : {1000.0, 740.0}) {
        SCOPED_TRACE(width);
        VoiceSplitView::Content content;
        content.levels = tiles(29);
        // Twenty-nine levels are done, and index 29 is level 30. It is made current here because
        // tiles() leaves it locked, and content.level below has to name the same level.
        content.levels[29].state = TileState::current;
        content.level = 30;
        content.pathScrolls = true;
        content.contentWidth = width;
        VoiceSplitView view(content);
        view.resize(int(width), 500);
        view.show();
        QApplication::processEvents();
        ASSERT_TRUE(view.pathScroll());
        QWidget* tile = view.path()->tileButton(30);
        ASSERT_TRUE(tile);
        QWidget* viewport = view.pathScroll()->viewport();
        if (view.isWide()) {
            // The tile is mapped into the viewport, so its position already includes the scroll
            // offset. A tile that has scrolled out gets coordinates outside the viewport's
            // rectangle, and contains() also refuses one that is partly cut off.
            const QRect inView(tile->mapTo(viewport, QPoint()), tile->size());
            EXPECT_TRUE(viewport->rect().contains(inView)) << "level 30 is out of sight";
        } else {
            EXPECT_EQ(view.pathScroll()->verticalScrollBar()->value(), 0) << "the hero is scrolled away";
        }
    }
}

TEST(VoiceSplitView, TheLayoutTurnsWideAt756AndTheHeroNamesTheChapter) {
    ensureApplication();
    VoiceSplitView::Content content;
    content.levels = tiles(0);
    content.contentWidth = 755.5;
    EXPECT_FALSE(VoiceSplitView(content).isWide());
    content.contentWidth = 756;
    const VoiceSplitView wide(content);
    EXPECT_TRUE(wide.isWide());
    // In the wide layout the column is capped at 330, so further width goes to the rest of the
    // view.
    EXPECT_EQ(wide.leftColumn()->maximumWidth(), 330);
    // clang-format off
    const std::pair<std::int64_t, std::size_t> rows[] = {{1, 0}, {5, 0}, {6, 1}, {56, 11}, {60, 11}, {0, 0}, {61, 11}};
    // clang-format on
    for (const auto& [level, name] : rows)
        EXPECT_EQ(VoiceSplitView::heroTitle(level), std::string(teachChapterNames[name]) + ".") << level;

    std::vector<std::int64_t> opened;
    int continued = 0;
    content.onOpenLevel = [&](std::int64_t level) { opened.push_back(level); };
    content.onContinue = [&] { ++continued; };
    // Level 1 is made the current one before the view is built from this content. The click below
    // goes to that tile, and the list of opened levels must then hold the number 1 exactly once.
    content.levels[0].state = TileState::current;
    VoiceSplitView view(content);
    // Return runs onContinue, not onOpenLevel. The tile has its own path to its handler, which the
    // click further down takes.
    view.findChild<VoiceReturnKey*>()->activate();
    EXPECT_EQ(continued, 1);
    auto* tile = dynamic_cast<QAbstractButton*>(view.path()->tileButton(1));
    ASSERT_TRUE(tile);
    tile->click();
    EXPECT_EQ(opened, std::vector<std::int64_t>{1});

    // A level passed over is read as skipped, not as one still to come.
    content.levels[41].isPassedOver = true;
    // A view is built anew after each change to the content, as the one above was made from the
    // earlier values. Index 41 is level 42; level 41 beside it is locked in the ordinary way and
    // shows that the two states are read differently.
    const VoiceSplitView passed(content);
    EXPECT_EQ(passed.path()->tileButton(42)->accessibleName().toStdString(),
              "Level 42, skipped: no sentences on this computer yet");
    EXPECT_EQ(passed.path()->tileButton(41)->accessibleName().toStdString(), "Level 41, not yet");
    // The hero counts no 60 levels once some are passed over, and a level to
    // be written from the misses says so, in a chapter whose others are here.
    const auto heroTexts = [](const VoiceSplitView& view) {
        QStringList texts;
        for (QWidget* child : view.leftColumn()->findChildren<QWidget*>())
            if (const auto* block = dynamic_cast<const TextBlock*>(child)) texts << block->text();
        return texts;
    };
    content.level = 3;
    EXPECT_TRUE(heroTexts(VoiceSplitView(content)).contains(QString::fromUtf8("The deep set \u00B7 Level 3")));
    // Taking back the one passed-over level brings "of 60" back, which shows that a single flag
    // among the sixty tiles decides the wording.
    content.levels[41].isPassedOver = false;
    EXPECT_TRUE(heroTexts(VoiceSplitView(content)).contains(QString::fromUtf8("The deep set \u00B7 Level 3 of 60")));
    content.levels[59].isPassedOver = true;
    content.levels[59].isWrittenFromMisses = true;
    const VoiceSplitView last(content);
    EXPECT_EQ(last.path()->tileButton(60)->accessibleName().toStdString(),
              "Level 60, skipped: it is written from what it hears you miss, and there are none on this computer yet");
}

TEST(VoiceControls, OneButtonOwnsReturnAndItMovesFromRecordToNext) {
    ensureApplication();
    // Runs both states of a session: nothing to go on to yet, where Record is the bordered button
    // and owns Return, and ready for the next sentence, where both pass to Next.
    for (const bool canGoNext : {false, true}) {
        SCOPED_TRACE(canGoNext);
        std::vector<std::string> ran;
        // The handlers follow in the order skip, record, next, close. Each notes its name in
        // `ran`, so the final comparison catches a wrong handler and also a second one that runs
        // along with the right one.
        VoiceSessionButtons::Content content{"Record",
                                             "Next",
                                             canGoNext,
                                             [&] { ran.push_back("skip"); },
                                             [&] { ran.push_back("record"); },
                                             [&] { ran.push_back("next"); },
                                             [&] { ran.push_back("close"); },
                                             nullptr};
        VoiceSessionButtons buttons(content);
        EXPECT_EQ(buttons.nextButton()->isEnabled(), canGoNext);
        EXPECT_EQ(voiceButtonRank(buttons.recordButton()),
                  canGoNext ? VoiceButtonRank::quiet : VoiceButtonRank::bordered);
        EXPECT_EQ(voiceButtonRank(buttons.nextButton()),
                  canGoNext ? VoiceButtonRank::bordered : VoiceButtonRank::quiet);
        // There must be exactly one Return handler in the tree. Two of them could both answer the
        // same key press, or leave it unclear which one does.
        EXPECT_EQ(buttons.findChildren<VoiceReturnKey*>().size(), 1);
        // returnKey() hands out a const reference and activate() is not const, so the cast is
        // needed to call it. The buttons object itself is not const.
        const_cast<VoiceReturnKey&>(buttons.returnKey()).activate();
        EXPECT_EQ(ran, std::vector<std::string>{canGoNext ? "next" : "record"});
    }
    // A Return pressed before the buttons are drawn anew goes by the session now.
    std::vector<std::string> ran;
    bool hasOutcome = false;
    // Built as not ready to go on, with a function in last place that reports whether there is an
    // outcome. That function is asked when Return is pressed, so turning hasOutcome to true after
    // the build is enough to send Return to Next and not to Record.
    VoiceSessionButtons late({"Record", "Next", false, nullptr, [&] { ran.push_back("record"); },
                              [&] { ran.push_back("next"); }, nullptr, [&] { return hasOutcome; }});
    hasOutcome = true;
    const_cast<VoiceReturnKey&>(late.returnKey()).activate();
    EXPECT_EQ(ran, std::vector<std::string>{"next"});

    int main = 0;
    int quiet = 0;
    // Without a second title there is no quiet button, even though a handler for one is passed in.
    // The title decides, not the handler.
    VoiceFlowButtons one({"Done", [&] { ++main; }, std::nullopt, true, [&] { ++quiet; }});
    EXPECT_FALSE(one.quietButton());
    one.findChild<VoiceReturnKey*>()->activate();
    EXPECT_EQ(main, 1);
}

// The voice screens' bordered button is the platform's push button in the
// font around it; their quiet one is a title without frame or fill,
// 12-point semibold whatever the font around it. The voice page's own
// quiet look stays the editorial capsule.
TEST(VoiceControls, TheRanksAreTheBorderedAndTheBorderlessButton) {
    ensureApplication();
    QWidget host;
    // At 20 points the surrounding font differs clearly from the quiet title's 12, so a button
    // that wrongly kept or dropped it would show. The white background is what the pixel probe
    // below compares against.
    host.setFont(Fonts::systemFont(20));
    host.setStyleSheet(QStringLiteral("background: white"));
    host.setAttribute(Qt::WA_StyledBackground);
    QAbstractButton* bordered = makeVoiceButton(VoiceButtonRank::bordered, "Read & compare", &host);
    QAbstractButton* quiet = makeVoiceButton(VoiceButtonRank::quiet, "Copy code", &host);
    ASSERT_TRUE(dynamic_cast<BorderedButton*>(bordered));
    EXPECT_EQ(voiceButtonRank(bordered), VoiceButtonRank::bordered);
    EXPECT_EQ(bordered->font(), host.font()) << "the surrounding font";
    EXPECT_EQ(bordered->text(), "Read && compare") << "the ampersand is shown, not taken as a shortcut mark";
    // The doubled ampersand is for the drawn text alone. The accessible name keeps the title as it
    // was passed in, or a screen reader would be given both characters.
    EXPECT_EQ(bordered->accessibleName(), "Read & compare");

    ASSERT_TRUE(dynamic_cast<BorderlessButton*>(quiet));
    EXPECT_EQ(voiceButtonRank(quiet), VoiceButtonRank::quiet);
    EXPECT_EQ(QFontInfo(BorderlessButton::titleFont()).pixelSize(), 12);
    EXPECT_EQ(BorderlessButton::titleFont().weight(), QFont::DemiBold);
    // The host has no layout, so the buttons keep the sizes and places set here. They are put
    // apart from each other so that the bordered one cannot reach the pixel that is probed.
    quiet->resize(quiet->sizeHint());
    host.resize(300, 100);
    quiet->move(10, 10);
    bordered->move(10, 60);
    const QImage drawn = host.grab().toImage();
    // This point is inside the button, one pixel in from its left edge and half way down. A frame
    // or a fill would colour it, while a bare title leaves the host's white showing through.
    const QColor beside = drawn.pixelColor(quiet->x() + 1, quiet->y() + quiet->height() / 2);
    EXPECT_EQ(beside, QColor(Qt::white)) << "no fill around the title";

    // The page's factory differs from makeVoiceButton in the quiet rank alone: it gives a
    // QuietButton where the other gives a BorderlessButton. The bordered rank is the same class
    // from both.
    EXPECT_TRUE(dynamic_cast<QuietButton*>(makeVoicePageButton(VoiceButtonRank::quiet, "Skip", &host)));
    EXPECT_TRUE(dynamic_cast<BorderedButton*>(makeVoicePageButton(VoiceButtonRank::bordered, "Start", &host)));
}

// Inside a sheet the bordered button does not become the dialog's default:
// Return typed in a field of the sheet does not press it.
TEST(VoiceControls, ReturnInASheetsFieldDoesNotPressItsBorderedButton) {
    ensureApplication();
    QDialog sheet;
    auto* column = new QVBoxLayout(&sheet);
    auto* field = new QLineEdit(&sheet);
    column->addWidget(field);
    int presses = 0;
    // In a QDialog a QPushButton is an auto-default button unless told otherwise, and Return in a
    // line edit then clicks it. The test holds as long as the factory turns that off.
    QAbstractButton* share = makeVoicePageButton(VoiceButtonRank::bordered, "Share", &sheet);
    QObject::connect(share, &QAbstractButton::clicked, [&] { ++presses; });
    column->addWidget(share);
    sheet.show();
    // The dialog is shown and the field focused first, so that the key takes the route of real
    // typing: the line edit gets it, and what it does not use goes on to the dialog, where a
    // default button would be pressed.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(presses, 0);
    sheet.hide();
}

// A card's two buttons stand together at the leading edge of the card's
// column, 12 points apart, with no space of their own beside them.
TEST(VoiceControls, TheFlowButtonsTakeNoMoreRoomThanTheirButtons) {
    ensureApplication();
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; adding it to the layout gives it to the host, which deletes it
    // along with its other children.
    auto* flow = new VoiceFlowButtons({"Next", [] {}, std::string("Skip"), true, [] {}});
    column->addWidget(flow);
    // The host is made much wider than two buttons need, so a row that stretched or spread its
    // buttons would be seen in the positions and widths below.
    host.resize(700, 200);
    host.show();
    QApplication::processEvents();
    QAbstractButton* main = flow->mainButton();
    QAbstractButton* quiet = flow->quietButton();
    ASSERT_TRUE(quiet);
    EXPECT_EQ(flow->x(), 0);
    EXPECT_EQ(main->x(), 0);
    EXPECT_EQ(main->width(), main->sizeHint().width());
    EXPECT_EQ(quiet->x(), main->width() + 12);
    EXPECT_EQ(quiet->width(), quiet->sizeHint().width());
    // The row ends where its second button ends. Together with the first button at 0 and the gap
    // of 12, this leaves no spare width anywhere in the 700 available.
    EXPECT_EQ(flow->width(), quiet->x() + quiet->width()) << "nothing after the second button";
}

// The words of a sentence with at least `letters` letters.
int wordsOfAtLeast(const std::string& text, std::size_t letters) {
    // Counts unbroken runs of letters, so a hyphen, an apostrophe or a digit ends a word:
    // "well-known" is two runs of 4 and 5. For "An extraordinary introduction" and 10 letters the
    // runs are 2, 13 and 12, and the result is 2.
    int count = 0;
    std::size_t run = 0;
    // The added space closes the last run. Without it, a word standing at the very end of the text
    // would not be counted.
    for (const char c : text + " ") {
        // isalpha is undefined for negative values other than EOF, and bytes above 127 are
        // negative where char is signed, so the cast is required for text in UTF-8.
        if (std::isalpha(static_cast<unsigned char>(c))) {
            ++run;
            continue;
        }
        if (run >= letters) ++count;
        run = 0;
    }
    return count;
}

// The sets file's chapters are the ones the screens name, in their order,
// and each holds what its name says: the questions under "Questions", the
// numbers under "Numbers and dates", the tongue twisters under "Fast
// sentences", two words of ten letters or more in every sentence of "Long
// words".
TEST(VoiceSetsChapters, EachChapterOfTheFileIsTheOneItsNameSays) {
    // Reads the resource from the source tree, through a path that the build defines, so the test
    // checks the file as it stands there. A file that cannot be opened leaves the string empty
    // rather than throwing.
    std::ifstream in(std::filesystem::path(QUILLOTTE_SOURCE_DIR) / "App/Resources/VoiceSets.json");
    const std::string json((std::istreambuf_iterator<char>(in)), {});
    const auto file = VoiceSetsFile::decode(json);
    ASSERT_TRUE(file) << file.error().description;
    ASSERT_EQ(file->chapters.size(), 7u);
    // clang-format off
    const std::map<std::int64_t, std::string> kinds = {{2, "numbers"}, {3, "names"}, {5, "tongueTwister"}, {6, "question"}};
    // clang-format on
    for (const VoiceSetsFile::Chapter& chapter : file->chapters) {
        SCOPED_TRACE(chapter.name);
        // The number is used as an index into the chapter names just below. It is checked with
        // ASSERT, which leaves the test, because a 0 would turn into a huge index after the
        // subtraction and the cast.
        ASSERT_GE(chapter.number, 1);
        ASSERT_LE(chapter.number, 7);
        EXPECT_EQ(chapter.name, teachChapterNames[static_cast<std::size_t>(chapter.number - 1)]);
        for (const VoiceSetsFile::Level& level : chapter.levels)
            for (const VoiceSentence& sentence : level.sentences) {
                // Chapters 1, 4 and 7 are not in the map, so the kind of their sentences is not
                // checked. Chapter 4 is tested by the length of its words instead, and chapter 6
                // by its question marks as well as its kind.
                const auto kind = kinds.find(chapter.number);
                if (kind != kinds.end()) {
                    EXPECT_EQ(sentence.kind, kind->second) << sentence.text;
                }
                if (chapter.number == 6) {
                    EXPECT_TRUE(sentence.text.ends_with("?")) << sentence.text;
                }
                if (chapter.number == 4) {
                    EXPECT_GE(wordsOfAtLeast(sentence.text, 10), 2) << sentence.text;
                }
            }
    }
}

// The splash's big number is the sentences recorded, not a fixed 300.
TEST(AllDoneSplash, TheBigNumberIsTheSentencesRecorded) {
    ensureApplication();
    AllDoneSplash::Content content;
    content.recorded = 1;
    content.sentenceTotal = 220;
    const AllDoneSplash splash(content, nullptr);
    QStringList texts;
    for (QWidget* child : splash.findChildren<QWidget*>())
        if (const auto* block = dynamic_cast<const TextBlock*>(child)) texts << block->text();
    // QStringList::contains compares whole strings, so a longer sentence with a 1 in it does not
    // count. There has to be a block whose entire text is the number.
    EXPECT_TRUE(texts.contains("1")) << texts.join(" | ").toStdString();
    EXPECT_FALSE(texts.contains("300")) << texts.join(" | ").toStdString();
}

// The level card's line in the course's words, with the course's true size:
// the full course (300 sentences, last level 60) and the one this computer
// holds (220 sentences, level 41 to 55 passed over, last level 59).
TEST(TeachScreenCopy, TheLevelLineCountsTheCoursesSentencesAndNamesTheNextLevel) {
    // clang-format off
    struct Row { const char* name; std::int64_t level, done, next, total, last; const char* line; };
    // A `next` of 0 means the level that follows, so level 12 leads to 13. A given one is taken as
    // it is, which lets level 40 lead to 56 over the levels passed over. When the next level is
    // also the last one, as 60 after 59 or 59 after 58 in the shorter course, the line says "One
    // level left."
    const Row rows[] = {
        {"fullLevel12",    12,  60,  0, 300, 60, "60 of 300 sentences. Level 13 is ready when you are."},
        {"fullLevel58",    58, 290,  0, 300, 60, "290 of 300 sentences. Level 59 is ready when you are."},
        {"fullLevel59",    59, 295,  0, 300, 60, "295 of 300 sentences. One level left."},
        {"hereLevel40",    40, 200, 56, 220, 59, "200 of 220 sentences. Level 56 is ready when you are."},
        {"hereLevel58",    58, 210, 59, 220, 59, "210 of 220 sentences. One level left."},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(TeachScreenCopy::levelComplete(row.level, "x", false, row.done, row.next, row.total, row.last).line,
                  row.line);
    }
}

// The footers' quiet lines are text at the default size in the quiet ink,
// at full strength under increased contrast.
TEST(LevelCompleteCard, TheFootersQuietLineIsDefaultSizedInTheQuietInk) {
    ensureApplication();
    LevelCompleteCard::Content content;
    content.coveredSounds = 17;
    LevelCompleteCard card(content, nullptr);
    const QString footer = QString::fromStdString(TeachStrings::format(Key::levelFooter, {17}));
    const TextBlock* line = nullptr;
    for (QWidget* child : card.findChildren<QWidget*>())
        if (const auto* block = dynamic_cast<const TextBlock*>(child); block && block->text() == footer) line = block;
    ASSERT_TRUE(line);
    // Compared with a default TextStyle and not with a number, so the test follows if the default
    // size is changed.
    EXPECT_EQ(line->style().size, TextStyle{}.size);
    EXPECT_EQ(line->style().weight, 400);
    EXPECT_EQ(line->style().ink, TextStyle::Ink::quiet);
    EXPECT_DOUBLE_EQ(line->style().inkOpacity, 0.75);
    ViewEnvironment contrast;
    contrast.increaseContrast = true;
    // The same block is looked at again afterwards through the pointer taken above. The card
    // therefore has to restyle its blocks in place; if it replaced them, that pointer would be
    // left dangling.
    card.setEnvironment(contrast);
    EXPECT_DOUBLE_EQ(line->style().inkOpacity, 1);
}

TEST(TeachScreenCopy, TheCardsAndCarouselsAreWordedByTheirCounts) {
    // The arguments left out fall back to the full course: the line speaks of 300 sentences and
    // goes on to the next level by number. The shorter course has to be passed in, as some calls
    // below do.
    const auto perfect = TeachScreenCopy::levelComplete(12, "Numbers and dates", true, 60);
    EXPECT_EQ(perfect.eyebrow,
              TeachStrings::fill(Key::levelEyebrow, {std::int64_t{12}, std::string("Numbers and dates")}));
    EXPECT_EQ(perfect.title, TeachStrings::text(Key::levelTitlePerfect));
    EXPECT_EQ(perfect.line, "60 of 300 sentences. Level 13 is ready when you are.");
    EXPECT_EQ(TeachScreenCopy::levelComplete(59, "x", false, 295).line, "295 of 300 sentences. One level left.");
    EXPECT_EQ(TeachScreenCopy::levelComplete(58, "x", false, 290).title, TeachStrings::format(Key::levelTitle, {58}));
    // Level 1 with its five sentences skipped, of a course of 220 that ends at level 59.
    const auto skipped = TeachScreenCopy::levelComplete(1, "x", false, 0, 2, 220, 59);
    EXPECT_EQ(skipped.line, "0 of 220 sentences. Level 2 is ready when you are.");
    EXPECT_EQ(TeachScreenCopy::levelComplete(58, "x", false, 210, 59, 220, 59).line,
              "210 of 220 sentences. One level left.");
    EXPECT_EQ(TeachScreenCopy::deepSetHero(2, 1, "x", 1, {220, 44, false}).line,
              "1 of 220 sentences. Stop whenever you like; it keeps your place.");
    EXPECT_EQ(TeachScreenCopy::deepSetHero(2, 1, "x", 1).line,
              "1 of 300 sentences. Stop whenever you like; it keeps your place.");
    // The splash says every sentence is kept only when every one was recorded.
    EXPECT_EQ(TeachScreenCopy::allDone("3 May", 1, 0, false, 220, 220).title, "Every sentence, kept on this computer.");
    EXPECT_EQ(TeachScreenCopy::allDone("3 May", 1, 0, false, 1, 220).title,
              "Of 220 sentences, these are kept on this computer. The others were skipped.");

    // From 39 covered sounds on, the full line is used, and 45 is treated just like 39. At 38 the
    // short line takes over and names both the sounds and the other count.
    EXPECT_EQ(TeachScreenCopy::allDone("3 May", 23, 39, false).line, TeachStrings::format(Key::splashLine, {23}));
    EXPECT_EQ(TeachScreenCopy::allDone("3 May", 23, 45, false).line, TeachStrings::format(Key::splashLine, {23}));
    EXPECT_EQ(TeachScreenCopy::allDone("3 May", 23, 38, false).line,
              TeachStrings::format(Key::splashLineShort, {38, 23}));

    // The course's size is said as it is here: 220 sentences in the 44
    // levels that have any, chapters 9 to 11 passed over.
    const TeachCourseSize here{220, 44, false};
    const auto intro = TeachCarousels::intro(false, here);
    ASSERT_EQ(intro.size(), 4u);
    EXPECT_EQ(intro[0].title, "220 sentences.");
    EXPECT_EQ(intro[0].line,
              "44 small levels, five sentences each. A few minutes whenever you have them, and it keeps your place.");
    EXPECT_EQ(intro[3].line, TeachStrings::text(Key::intro4LineMac));
    // The whole course is said in words, as its texts stand.
    const auto whole = TeachCarousels::intro(false, {300, 60, true});
    EXPECT_EQ(whole[0].title, "Three hundred sentences.");
    EXPECT_EQ(
        whole[0].line,
        "Sixty small levels, five sentences each. A few minutes whenever you have them, and it keeps your place.");
    // With exactly 300 sentences the number is written in words. Other totals, such as the 214
    // further down, are given in digits within the same sentence.
    EXPECT_EQ(TeachCarousels::explanation(false, 17, 4, 2, 0, 300, 39)[0].line,
              "Three hundred sentences, about 17 minutes of your voice, with every English sound heard five times or "
              "more. That is the floor a personal voice model needs.");
    EXPECT_EQ(TeachScreenCopy::deepLine(here),
              "220 sentences in 44 small levels, a few minutes each. Chapters 9 to 11 and the last level, written from "
              "what it hears you miss, have no sentences on this computer yet and are passed over; the rest of chapter "
              "12 is the short set again, so the change is a number.");
    // The whole course is said in words, as its text stands; another full size by its counts.
    EXPECT_EQ(TeachScreenCopy::deepLine({300, 60, true}),
              "Three hundred sentences in sixty small levels, a few minutes each. Chapters 9 to 11 are written from "
              "what it hears you miss in the first eight, and chapter 12 is the short set again, so the change is a "
              "number.");
    // The total decides between words and digits, and the last field decides what is said about
    // the chapters. A full course of another size therefore gets digits along with the full
    // course's sentence on chapters 9 to 12.
    EXPECT_EQ(TeachScreenCopy::deepLine({250, 50, true}),
              "250 sentences in 50 small levels, a few minutes each. Chapters 9 to 11 are written from what it hears "
              "you miss in the first eight, and chapter 12 is the short set again, so the change is a number.");
    // clang-format off
    const std::pair<std::int64_t, std::string> changes[] = {
        {3,  TeachStrings::format(Key::explain3LineFewer, {3})},
        {-3, TeachStrings::format(Key::explain3LineMore, {3})},
        {0,  TeachStrings::text(Key::explain3LineSame)}};
    // clang-format on
    for (const auto& [change, line] : changes)
        EXPECT_EQ(TeachCarousels::explanation(false, 17, 0, 0, change, 220, 39)[2].line, line);
    const auto explanation = TeachCarousels::explanation(false, 17, 4, 2, 0, 214, 39);
    EXPECT_EQ(explanation[0].line, "214 sentences, about 17 minutes of your voice, with every English sound heard five "
                                   "times or more. That is the floor a personal voice model needs.");
    // With 31 sounds of 39 heard often enough, the line gives that share and says what is needed.
    // The claim that every sound is covered appears when the count reaches 39, as in the two texts
    // above.
    EXPECT_EQ(TeachCarousels::explanation(false, 9, 4, 2, 0, 120, 31)[0].line,
              "120 sentences, about 9 minutes of your voice, with 31 of 39 English sounds heard five times or more. A "
              "personal voice model needs all 39.");
    EXPECT_EQ(explanation[1].line, TeachStrings::format(Key::explain2Line, {4, 2}));
}

TEST(VoiceCodeImportView, AFriendsCodeIsReadOrRefusedInOneLine) {
    ensureApplication();
    // Filled by the view's callback when a code has been read. It stays empty on a refusal, which
    // is why it is asserted before it is dereferenced below.
    std::optional<VoiceScore> read;
    VoiceCodeImportView view("   \n", false, {nullptr, [&](const VoiceScore& s) { read = s; }, nullptr});
    EXPECT_FALSE(view.confirmButton()->isEnabled()) << "nothing but spaces";
    EXPECT_FALSE(view.showsScanButton());
    // Calls the reading step directly, since the confirm button is disabled for blank input and
    // cannot start it. The step still has to refuse such input by itself and leave a message.
    view.read();
    EXPECT_EQ(view.message(), TeachStrings::text(Key::codeErrorNotACode));
    view.field()->setText("K");
    EXPECT_FALSE(view.message()) << "typing clears the refusal";

    const std::string code = VoiceCode::encode(VoiceScore::make(12, 5, 100000, 3, "Ana"));
    // The code is wrapped in angle brackets and carries the link prefix, as it may arrive when
    // pasted from a message. Both have to be stripped before decoding, or the code would be
    // refused.
    view.field()->setText(QString::fromStdString("<" + std::string(VoiceCode::linkPrefix) + code + ">"));
    EXPECT_TRUE(view.confirmButton()->isEnabled());
    // click() does nothing on a disabled button, so the check on the line before tells a button
    // that is still disabled apart from a code that could not be read.
    view.confirmButton()->click();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->firstName, "Ana");
    EXPECT_EQ(VoiceCodeMessage::text(VoiceCodeError::newerVersion(7)), TeachStrings::text(Key::codeErrorNewer));
    EXPECT_EQ(VoiceCodeMessage::text(VoiceCodeError::mangled()), TeachStrings::text(Key::codeErrorMangled));

    // One's own score is built from zeros and the friend's is the one just decoded, so the rows
    // also show what survived the round trip: "5 of 60" is the 5 that was encoded. The locale
    // groups the digits, giving "100,000".
    const auto rows = VoiceCompareView::rows(VoiceScore::make(0, 0, 100000, 1, ""), *read, "en_US");
    EXPECT_EQ(rows[0].mine, "0 of 39");
    EXPECT_EQ(rows[1].theirs, "5 of 60");
    EXPECT_EQ(rows[2].mine, "100,000");
    EXPECT_EQ(VoiceCompareView::friendHeading(*read), "Ana");
    EXPECT_EQ(VoiceCompareView::friendHeading(VoiceScore{}), TeachStrings::text(Key::compareFriend));
    // No handler for removing is passed, and so the view offers no button for it.
    const VoiceCompareView without(VoiceScore{}, *read, nullptr);
    EXPECT_FALSE(without.removeButton());
}

TEST(VoicePreflightView, TheLinesShowAtOnceUnderReducedMotionAndTheSwitchStartsNothing) {
    ensureApplication();
    // The second of the lines speaks of the distance to the microphone's device and is the one
    // checked here, as its wording changes with the flag.
    EXPECT_EQ(VoicePreflightCopy::lines(false)[1], TeachStrings::text(Key::preflightDistanceMac));
    EXPECT_EQ(VoicePreflightCopy::lines(true)[1], TeachStrings::text(Key::preflightDistancePhone));
    int starts = 0;
    std::vector<bool> suppressed;
    // The last argument asks for reduced motion. The lines then have full opacity from
    // construction, before the view has been shown at all.
    VoicePreflightView still(
        false, false, [&](bool on) { suppressed.push_back(on); }, [&] { ++starts; }, true);
    EXPECT_DOUBLE_EQ(still.linesOpacity(), 1.0);
    // Ticking the box reports the new state to the first handler and must not reach the second.
    // The start is counted separately, and Return alone raises it to 1.
    still.doNotShowAgain()->setChecked(true);
    EXPECT_EQ(suppressed, std::vector<bool>{true});
    EXPECT_EQ(starts, 0);
    still.findChild<VoiceReturnKey*>()->activate();
    EXPECT_EQ(starts, 1);
    const VoicePreflightView moving(false, false, nullptr, nullptr, false);
    EXPECT_DOUBLE_EQ(moving.linesOpacity(), 0.0) << "it fades in once shown";
}

// Once shown, the three lines fade in together along the 0.25 s ease-out
// and stay; the rest of the screen is there at once.
TEST(VoicePreflightView, TheLinesFadeInOnceAlongAQuarterSecondEaseOut) {
    ensureApplication();
    EXPECT_EQ(VoicePreflightView::linesFade, Animation::easeOut(0.25));
    VoicePreflightView view(false, false, nullptr, nullptr, false);
    view.show();
    EXPECT_TRUE(view.isFadingIn());
    EXPECT_TRUE(view.startButton()->isVisible());
    // Puts the fade at a given second instead of waiting for it, so the result does not depend on
    // how fast the test runs. At 0.125 s the opacity must match the curve's own value for that
    // moment, within 0.01.
    view.seekFadeForTesting(0.125);
    EXPECT_NEAR(view.linesOpacity(), Animation::easeOut(0.25).progress(0.125), 0.01);
    EXPECT_GT(view.linesOpacity(), 0.5) << "an ease-out is past half way at half time";
    view.seekFadeForTesting(0.25);
    EXPECT_NEAR(view.linesOpacity(), 1.0, 0.01);
    view.hide();
    view.show();
    EXPECT_NEAR(view.linesOpacity(), 1.0, 0.01) << "a second showing fades nothing again";
}

// The switch's title is the system font at 13 points, 13 pixels as the other
// views' 13 points are, not the desktop's default size.
TEST(VoicePreflightView, TheSwitchIsTitledInTheSystemFontAtThirteenPoints) {
    ensureApplication();
    const VoicePreflightView view(false, false, nullptr, nullptr, true);
    const QString title = QString::fromStdString(TeachStrings::text(TeachStrings::Key::preflightDoNotShow));
    const TextBlock* shown = nullptr;
    // A text block has no meta-object of its own, so it is told from the
    // other widgets by its type.
    for (const QWidget* child : view.findChildren<QWidget*>())
        if (const auto* block = dynamic_cast<const TextBlock*>(child); block && block->text() == title) shown = block;
    ASSERT_TRUE(shown) << "the switch's title stands beside it";
    // Turns the block's style into the font it is drawn with. QFontInfo then tells the size in
    // pixels that was really resolved, not the one that was asked for.
    const QFont font = Painting::font(shown->style());
    EXPECT_EQ(QFontInfo(font).pixelSize(), 13);
    EXPECT_EQ(font.family(), Fonts::systemFont(13).family());
}

// The carousel's dots: 6-point circles 8 apart, the shown card's darker.
TEST(CarouselDots, TheShownCardsDotIsDarkerThanTheOthers) {
    ensureApplication();
    // Four dots, with the second argument the index of the shown card counted from 0, so the
    // second dot is the dark one.
    CarouselDots dots(4, 1);
    // Four circles of 6 and three gaps of 8 make 24 + 24 = 48 wide, and the height is one circle.
    // The widget adds no margin of its own.
    EXPECT_EQ(dots.size(), QSize(4 * 6 + 3 * 8, 6));
    QImage drawn(dots.size(), QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out the window background that render() draws by default.
    // On the transparent image, the alpha at a dot's centre is then the dot's own opacity and
    // nothing else.
    dots.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    const auto alphaAt = [&](int index) {
        const QPointF centre = dots.dotRect(index).center();
        return qAlpha(drawn.pixel(int(centre.x()), int(centre.y())));
    };
    // An opacity of 0.7 is an alpha of 178.5 and 0.2 is 51. The margin of 3 allows for rounding in
    // 8-bit colour and still keeps the two far apart.
    EXPECT_NEAR(alphaAt(1), 0.7 * 255, 3);
    for (int other : {0, 2, 3}) EXPECT_NEAR(alphaAt(other), 0.2 * 255, 3) << other;
    // The first dot ends at x = 6 and the second starts at 14, so x = 7 falls in the gap, where
    // nothing may be drawn.
    EXPECT_EQ(qAlpha(drawn.pixel(7, 3)), 0) << "the dots stand apart";
    QWidget holder;
    auto* held = new CarouselDots(4, 1, &holder);
    holder.show();
    QApplication::processEvents();
    const std::vector<QObject*> elements = testing::accessibleElements(&holder);
    EXPECT_EQ(std::count(elements.begin(), elements.end(), held), 0) << "the dots are read";
}

// The dots only show where the user is: a screen reader passes them by and
// reads the card beside them.
TEST(CarouselDots, AreKeptFromAssistiveTechnology) {
    ensureApplication();
    QWidget column;
    auto* layout = new QVBoxLayout(&column);
    auto* card = new TextBlock(QStringLiteral("Read a sentence aloud."), EditorialStyles::readingText({}));
    auto* dots = new CarouselDots(4, 1);
    layout->addWidget(card);
    layout->addWidget(dots);
    column.show();
    QApplication::processEvents();
    const std::vector<QObject*> elements = testing::accessibleElements(&column);
    EXPECT_EQ(std::count(elements.begin(), elements.end(), dots), 0);
    // The card is found once by the same walk, so the dots' absence is due to the dots and not to
    // a tree that came out empty.
    EXPECT_EQ(std::count(elements.begin(), elements.end(), card), 1);
    // Asks for the dots' interface directly, past the tree. Even then it exists but has no name
    // and no children, so a tool that reaches it by another way has nothing to read out.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(dots);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->text(QAccessible::Name).isEmpty());
    EXPECT_EQ(read->childCount(), 0);
}

} // namespace
} // namespace quillotte
