// The History page's split, as laid out offscreen: what a change of
// selection does to the detail column.
#include "DictationUI/History/HistorySplitView.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/tests/support/AccessibleTree.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

HistorySplitState selecting(std::optional<std::string> identifier) {
    HistorySplitState state;
    state.countLine = "2 dictations";
    if (identifier) {
        HistoryDetailState detail;
        detail.identifier = *identifier;
        detail.shownText = "Dictation " + *identifier;
        state.detail = detail;
    }
    return state;
}

// Every change of selection replaces the detail, and the replaced content
// fades out over the new one fading in: ease-out over 0.18 s, or ease-in-out
// over 0.2 s under Reduce Motion. The same selection drawn again does not.
TEST(HistorySplitView, AChangeOfSelectionFadesTheReplacedDetail) {
    testing::ensureApplication();
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "reduce motion" : "motion");
        HistorySplitView view({});
        ViewEnvironment environment;
        environment.reduceMotion = reduceMotion;
        view.setEnvironment(environment);
        view.setState(selecting("a"));
        view.resize(1000, 700);
        view.show();
        QApplication::processEvents();

        HistorySplitState again = selecting("a");
        again.countLine = "3 dictations";
        view.setState(again);
        EXPECT_TRUE(!view.replacedDetailForTesting() || view.replacedDetailForTesting()->isHidden());
        EXPECT_EQ(view.detailOpacityForTesting(), 1.0);

        for (const std::optional<std::string>& next : {std::optional<std::string>("b"), std::optional<std::string>()}) {
            view.setState(selecting(next));
            ASSERT_TRUE(view.replacedDetailForTesting());
            EXPECT_TRUE(view.replacedDetailForTesting()->isVisible());
            EXPECT_EQ(view.detailOpacityForTesting(), 0.0);
            view.seekDetailFadeForTesting(0.09);
            const double halfway = view.detailOpacityForTesting();
            // Ease-out is past half at half its time; ease-in-out is at half.
            if (reduceMotion)
                EXPECT_NEAR(halfway, 0.45, 0.15);
            else
                EXPECT_GT(halfway, 0.6);
            view.seekDetailFadeForTesting(0.185);
            EXPECT_EQ(view.replacedDetailForTesting()->isVisible(), reduceMotion) << "0.18 s, or 0.2 s";
            view.seekDetailFadeForTesting(0.2);
            EXPECT_FALSE(view.replacedDetailForTesting()->isVisible());
            EXPECT_EQ(view.detailOpacityForTesting(), 1.0);
        }
    }
}

// The count line's digits roll counting up when the count changes, also
// when dictations were deleted; the first count shows without a roll.
TEST(HistorySplitView, TheCountLineRollsUpWhateverWayTheCountGoes) {
    testing::ensureApplication();
    HistorySplitView view({});
    view.setState(selecting(std::nullopt));
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    const auto* line = view.findChild<TextBlock*>("countLine");
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->isChanging());
    for (const char* count : {"3 dictations", "1 dictation"}) {
        SCOPED_TRACE(count);
        HistorySplitState next = selecting(std::nullopt);
        next.countLine = count;
        view.setState(next);
        EXPECT_TRUE(line->isChanging());
        EXPECT_FALSE(line->isCountingDown());
        EXPECT_EQ(line->text().toStdString(), count);
    }
}

// The column's heading, the first-run page's header and the pick state are
// each read as one element, not text by text; the column's count line is
// read after its heading, on its own, and follows the state.
TEST(HistorySplitView, TheHeadingsAndThePickStateAreReadAsOneElementEach) {
    testing::ensureApplication();
    HistorySplitView view({});
    view.setState(selecting(std::nullopt));
    view.resize(1000, 700);
    view.show();
    QApplication::processEvents();
    QAccessibleInterface* pick = QAccessible::queryAccessibleInterface(view.findChild<QWidget*>("pickState"));
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->role(), QAccessible::StaticText);
    EXPECT_EQ(pick->text(QAccessible::Name), "Pick a dictation. Its text, and how it was made, appear here.");
    EXPECT_EQ(pick->childCount(), 0);
    // Its texts stand in a column of up to 360 points, leading-aligned, with
    // 20 points around it, the whole centred in the detail column.
    QWidget* box = view.findChild<QWidget*>("pickBox");
    ASSERT_TRUE(box);
    TextBlock* title = nullptr;
    for (TextBlock* block : box->findChildren<TextBlock*>())
        if (block->text() == "Pick a dictation.") title = block;
    ASSERT_TRUE(title);
    EXPECT_EQ(title->width(), 360);
    EXPECT_EQ(title->x(), 20);
    const QWidget* column = box->parentWidget();
    EXPECT_NEAR(box->geometry().center().x(), column->rect().center().x(), 1);

    // The column's heading block, its count line with it, is one heading.
    QWidget* block = view.findChild<QWidget*>("historyColumnHeading");
    ASSERT_TRUE(block);
    QAccessibleInterface* heading = QAccessible::queryAccessibleInterface(block);
    ASSERT_TRUE(heading);
    EXPECT_EQ(heading->role(), QAccessible::Heading);
    EXPECT_EQ(heading->text(QAccessible::Name), "History, History, 2 dictations");
    EXPECT_EQ(heading->childCount(), 0);
    HistorySplitState one = selecting(std::nullopt);
    one.countLine = "1 dictation";
    view.setState(one);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(block)->text(QAccessible::Name), "History, History, 1 dictation");

    HistorySplitState empty;
    empty.showsFirstRun = true;
    view.setState(empty);
    QWidget* firstRunHeader = nullptr;
    for (QWidget* header : view.findChildren<QWidget*>("historyHeader"))
        if (header->isVisibleTo(&view)) firstRunHeader = header;
    ASSERT_TRUE(firstRunHeader);
    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(firstRunHeader);
    EXPECT_EQ(reading->role(), QAccessible::Heading);
    EXPECT_EQ(reading->text(QAccessible::Name), "History, History");
    EXPECT_EQ(reading->childCount(), 0);
}

// A window of its own has the platform's grey ground: the column's heading
// and search stand on the same ground as the list under them, with no seam
// where the list begins.
TEST(HistorySplitView, TheListColumnHasOneGroundInAWindowOfItsOwn) {
    testing::ensureApplication();
    QWidget window;
    QPalette grey = window.palette();
    grey.setColor(QPalette::Window, QColor(200, 200, 200));
    window.setPalette(grey);
    window.setAutoFillBackground(true);
    auto* split = new HistorySplitView({}, &window);
    HistorySplitState state = selecting("a");
    HistorySectionState day;
    day.dayKey = "2026-03-14";
    day.label = "Today";
    day.rows = {{"a", "", "9:00 AM", "Mail", "4 words", "Thanks.", "thanks"}};
    state.list.sections = {day};
    split->setState(state);
    split->setGeometry(0, 0, 980, 620);
    window.resize(980, 620);
    window.show();
    QApplication::processEvents();
    const QImage picture = window.grab().toImage();
    const QColor ground = Painting::resolve(ColorToken::windowBackground, ViewEnvironment{});
    auto* search = split->findChild<QLineEdit*>("historySearch");
    ASSERT_TRUE(search);
    const int x = 4;
    const int searchTop = search->mapTo(&window, QPoint(0, 0)).y();
    const int listTop = split->list()->mapTo(&window, QPoint(0, 0)).y();
    for (const int y : {searchTop - 30, searchTop + 10, listTop - 2, listTop + 2, listTop + 100}) {
        SCOPED_TRACE("y " + std::to_string(y));
        EXPECT_EQ(picture.pixelColor(x, y).rgb(), ground.rgb());
    }
}

} // namespace
} // namespace quillotte
