#include "DictationUI/History/HistoryListView.h"
#include "DictationUI/History/HistorySplitView.h"

#include "DictationUI/Kit/Painting.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

HistorySectionState day(const std::string& key, const std::string& label, int rows) {
    HistorySectionState s;
    s.dayKey = key;
    s.label = label;
    s.date = "March 14";
    s.wordCount = "12 words";
    for (int i = 0; i < rows; ++i)
        s.rows.push_back({key + "-" + std::to_string(i), "", "9:4" + std::to_string(i) + " AM", "Text Editor",
                          "3 words", "lunch moved to tuesday", "lunch. 9:41"});
    return s;
}

HistoryListState twoDays(int firstRows = 3) {
    HistoryListState state;
    state.sections = {day("2026-03-14", "Today", firstRows), day("2026-03-13", "Yesterday", 1)};
    return state;
}

struct Recorder {
    std::vector<std::string> selected, copied, deleted;
    HistoryListView::Actions actions() {
        return {[this](const std::string& id) { selected.push_back(id); },
                [this](const std::string& id) { copied.push_back(id); },
                [this](const std::string& id) { deleted.push_back(id); }};
    }
};

class HistoryListViewTest : public ::testing::Test {
protected:
    void SetUp() override { testing::ensureApplication(); }
};

TEST_F(HistoryListViewTest, SeparatorsRunBetweenRowsButNotUnderOrAboveTheSelection) {
    Recorder recorder;
    HistoryListView list(recorder.actions());
    list.resize(320, 600);
    list.setState(twoDays());
    // No selection: under the first and the middle row only.
    EXPECT_TRUE(list.drawsSeparator(0, 0));
    EXPECT_TRUE(list.drawsSeparator(0, 1));
    EXPECT_FALSE(list.drawsSeparator(0, 2));
    EXPECT_FALSE(list.drawsSeparator(1, 0));
    auto state = twoDays();
    state.selected = "2026-03-14-1";
    list.setState(state);
    EXPECT_FALSE(list.drawsSeparator(0, 0)) << "above the selection";
    EXPECT_FALSE(list.drawsSeparator(0, 1)) << "under the selection";
    state.selected = "2026-03-14-0";
    list.setState(state);
    EXPECT_FALSE(list.drawsSeparator(0, 0));
    EXPECT_TRUE(list.drawsSeparator(0, 1));
    state.selected = "2026-03-13-0";
    list.setState(state);
    EXPECT_TRUE(list.drawsSeparator(0, 1)) << "a selection in another day changes nothing here";
}

TEST_F(HistoryListViewTest, TheSelectedRowCarriesTheBrandBarAndAClickSelects) {
    Recorder recorder;
    HistoryListView list(recorder.actions());
    list.resize(320, 600);
    auto state = twoDays();
    state.selected = "2026-03-14-1";
    list.setState(state);
    list.show();
    // The mark fades in with the selection.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list.isFadingForTesting(); }, 2000));
    const QImage image = list.viewport()->grab().toImage();
    const QRectF row = *list.rowRect("2026-03-14-1");
    const QColor bar = image.pixelColor(int(row.left()) + 1, int(row.center().y()));
    const QColor brand = Painting::resolve(ColorToken::brandGraphic, ViewEnvironment{});
    EXPECT_LT(std::abs(bar.red() - brand.red()) + std::abs(bar.green() - brand.green()) +
                  std::abs(bar.blue() - brand.blue()),
              30);
    const QColor plain = image.pixelColor(int(row.left()) + 1, int(list.rowRect("2026-03-14-0")->center().y()));
    EXPECT_NE(plain, bar);

    const QRectF other = *list.rowRect("2026-03-13-0");
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, other.center().toPoint());
    ASSERT_EQ(recorder.selected.size(), 1u);
    EXPECT_EQ(recorder.selected[0], "2026-03-13-0");
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(recorder.selected.back(), "2026-03-14-2");
}

TEST_F(HistoryListViewTest, TheCopyButtonShowsOnlyOnTheRowUnderThePointer) {
    Recorder recorder;
    HistoryListView list(recorder.actions());
    list.resize(320, 600);
    list.setState(twoDays());
    list.show();
    const QRectF row = *list.rowRect("2026-03-14-0");
    const QRectF copy = list.copyButtonRect(row);
    // Not hovered: a click there selects.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, copy.center().toPoint());
    EXPECT_TRUE(recorder.copied.empty());
    list.setHovered("2026-03-14-0");
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, copy.center().toPoint());
    ASSERT_EQ(recorder.copied.size(), 1u);
    EXPECT_EQ(recorder.copied[0], "2026-03-14-0");
    // Resting on it tells what it does.
    QHelpEvent help(QEvent::ToolTip, copy.center().toPoint(), list.viewport()->mapToGlobal(copy.center().toPoint()));
    QApplication::sendEvent(list.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), "Copy this text");
    QToolTip::hideText();
}

// A day's card has continuous corners: the selection bar along the leading
// edge is still cut back where a circular corner of 16 points has already
// straightened, and stands whole in the middle of the row.
TEST_F(HistoryListViewTest, TheCardsCornersAreContinuousNotCircular) {
    Recorder recorder;
    HistoryListView list(recorder.actions());
    list.resize(320, 600);
    auto state = twoDays();
    state.selected = "2026-03-13-0";
    list.setState(state);
    list.show();
    list.finishFadesForTesting();
    const QImage image = list.viewport()->grab().toImage();
    const QRectF row = *list.rowRect("2026-03-13-0");
    const int edge = int(row.left());
    const QColor whole = image.pixelColor(edge, int(row.center().y()));
    const QColor background = image.pixelColor(edge - 8, int(row.center().y()));
    auto distance = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    ASSERT_GT(distance(whole, background), 60) << "the bar is drawn";
    // One point below where a circular corner ends, at the top and the bottom.
    for (const int y : {int(row.top()) + int(HistoryListView::cornerRadius) + 1,
                        int(row.bottom()) - int(HistoryListView::cornerRadius) - 2}) {
        SCOPED_TRACE(y);
        EXPECT_GT(distance(image.pixelColor(edge, y), whole), 20) << "the corner still curves there";
    }
}

// The copy button follows the pointer and the selection mark the selection
// with a quick fade: the new row's comes in as the old row's goes; under
// Reduce Motion both change at once.
TEST_F(HistoryListViewTest, TheCopyButtonAndTheSelectionMarkFade) {
    for (const bool reduced : {true, false}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        Recorder recorder;
        HistoryListView list(recorder.actions());
        ViewEnvironment environment;
        environment.reduceMotion = reduced;
        list.setEnvironment(environment);
        list.resize(320, 600);
        auto state = twoDays();
        state.selected = "2026-03-14-0";
        list.setState(state);
        list.setHovered("2026-03-14-0");
        list.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !list.isFadingForTesting(); }, 2000));
        EXPECT_EQ(list.copyButtonOpacity("2026-03-14-0"), 1);
        EXPECT_EQ(list.selectionOpacity("2026-03-14-0"), 1);

        state.selected = "2026-03-14-1";
        list.setState(state);
        list.setHovered("2026-03-14-1");
        if (reduced) {
            EXPECT_FALSE(list.isFadingForTesting());
        } else {
            EXPECT_LT(list.selectionOpacity("2026-03-14-1"), 1);
            EXPECT_GT(list.selectionOpacity("2026-03-14-0"), 0) << "the old mark fades out";
            EXPECT_LT(list.copyButtonOpacity("2026-03-14-1"), 1);
            EXPECT_GT(list.copyButtonOpacity("2026-03-14-0"), 0);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !list.isFadingForTesting(); }, 2000));
        }
        EXPECT_EQ(list.selectionOpacity("2026-03-14-1"), 1);
        EXPECT_EQ(list.selectionOpacity("2026-03-14-0"), 0);
        EXPECT_EQ(list.copyButtonOpacity("2026-03-14-1"), 1);
        EXPECT_EQ(list.copyButtonOpacity("2026-03-14-0"), 0);
        EXPECT_EQ(list.copyButtonOpacity("2026-03-13-0"), 0);
    }
}

TEST_F(HistoryListViewTest, ThePinnedLabelNamesTheDayScrolledAboveTheTop) {
    Recorder recorder;
    HistoryListView list(recorder.actions());
    list.resize(320, 300);
    auto state = twoDays(8);
    state.sections[1] = day("2026-03-13", "Yesterday", 8);
    list.setState(state);
    list.show();
    EXPECT_FALSE(list.tracker().dayID.get());
    list.verticalScrollBar()->setValue(200);
    EXPECT_EQ(list.tracker().dayID.get(), "2026-03-14");
    // The next heading comes within the band: the label goes.
    const auto next = std::find_if(list.items().begin(), list.items().end(), [](const auto& item) {
        return item.kind == HistoryListView::Item::Kind::heading && item.section == 1;
    });
    list.verticalScrollBar()->setValue(int(next->rect.top()) - 10);
    EXPECT_FALSE(list.tracker().dayID.get());
}

// A screen reader reads each day's heading as a heading and each row by its
// label, sees which row is selected, and selects a row by pressing it.
TEST_F(HistoryListViewTest, AScreenReaderReadsTheHeadingsAndRowsAndSelectsARow) {
    Recorder recorder;
    HistoryListView list(recorder.actions());
    list.resize(320, 600);
    auto state = twoDays(2);
    state.sections[0].accessibleLabel = "Today March 14, 12 words";
    state.sections[0].rows[1].accessibleLabel =
        "The caf\u00E9 opens at nine. 9:00 AM \u00B7 Text Editor \u00B7 3 words";
    state.selected = "2026-03-14-1";
    list.setState(state);
    list.show();
    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(&list);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->role(), QAccessible::List);
    ASSERT_EQ(reading->childCount(), 5) << "two headings and three rows";
    const struct {
        int index;
        QAccessible::Role role;
        QString name;
        bool selected;
    } cases[] = {
        {0, QAccessible::Heading, "Today March 14, 12 words", false},
        {1, QAccessible::ListItem, "lunch. 9:41", false},
        {2, QAccessible::ListItem, "The caf\u00E9 opens at nine. 9:00 AM \u00B7 Text Editor \u00B7 3 words", true},
        {3, QAccessible::Heading, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        QAccessibleInterface* child = reading->child(c.index);
        ASSERT_TRUE(child && child->isValid());
        EXPECT_EQ(child->role(), c.role);
        EXPECT_EQ(child->text(QAccessible::Name), c.name);
        EXPECT_EQ(bool(child->state().selected), c.selected);
        EXPECT_EQ(child->parent(), reading);
        EXPECT_EQ(reading->indexOfChild(child), c.index);
    }
    EXPECT_FALSE(reading->child(5)) << "no child past the last";
    const QRect rowOnScreen = reading->child(1)->rect();
    EXPECT_EQ(reading->childAt(rowOnScreen.center().x(), rowOnScreen.center().y()), reading->child(1));

    QAccessibleActionInterface* press = reading->child(1)->actionInterface();
    ASSERT_TRUE(press);
    press->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(recorder.selected.size(), 1u);
    EXPECT_EQ(recorder.selected[0], "2026-03-14-0");
    EXPECT_FALSE(reading->child(0)->actionInterface()) << "a heading is not pressed";
    // The copy button and the context menu are reached from the row.
    EXPECT_EQ(press->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(), "Copy this text",
                                                 "Delete this dictation\u2026"}));
    press->doAction("Copy this text");
    press->doAction("Delete this dictation\u2026");
    EXPECT_EQ(recorder.copied, std::vector<std::string>{"2026-03-14-0"});
    EXPECT_EQ(recorder.deleted, std::vector<std::string>{"2026-03-14-0"});

    // A row that leaves the list is read no more.
    const QAccessible::Id leaving = QAccessible::uniqueId(reading->child(2));
    list.setState(twoDays(1));
    EXPECT_EQ(reading->childCount(), 4);
    EXPECT_EQ(reading->child(2)->role(), QAccessible::Heading);
    EXPECT_FALSE(QAccessible::accessibleInterface(leaving));
}

// A row is as tall as its content: 10 points above the time, 4 between the
// time and the preview, the preview on one line or at most two, 10 below.
TEST_F(HistoryListViewTest, ARowIsAsTallAsItsTimeAndPreviewWithTenPointsAboveAndBelow) {
    Recorder recorder;
    HistoryListView list(recorder.actions());
    list.resize(320, 600);
    HistoryListState state;
    HistorySectionState section = day("2026-03-14", "Today", 0);
    const std::string words = "lunch moved to tuesday at noon and the slides are in the shared folder with the notes ";
    section.rows = {
        {"one", "", "9:00 AM", "Slack", "7 words", "see you next week", "a"},
        {"two", "", "9:01 AM", "Slack", "7 words", words, "b"},
        {"many", "", "9:02 AM", "Slack", "7 words", words + words + words, "c"},
    };
    state.sections = {section};
    list.setState(state);
    list.show();
    const QFontMetricsF time(Painting::font(EditorialStyles::rowTitle({})));
    const QFontMetricsF preview(Painting::font(EditorialStyles::readingText({})));
    const struct {
        const char* id;
        int lines;
    } cases[] = {{"one", 1}, {"two", 2}, {"many", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(list.rowRect(c.id)->height(),
                  std::ceil(10 + time.height() + 4 + c.lines * preview.lineSpacing() + 10));
    }
}

// A day's heading: its label on up to two lines, its date whole on as many
// lines as it needs beside the word count, never cut short. The first
// heading stands at the very top of the list, the later ones 24 points
// below the day before, each 8 points above its first row.
TEST_F(HistoryListViewTest, AHeadingsLabelTakesUpToTwoLinesAndItsDateWraps) {
    const std::string longLabel =
        "Wednesday of the week the whole team moved offices across the river to the old mill by the bridge";
    const std::string longDate = "Wednesday the fourteenth of March in the year two thousand twenty six";
    const QFontMetricsF label(Painting::font(EditorialStyles::label({})));
    const QFontMetricsF date(Painting::font(EditorialStyles::rowTitle({})));
    const double count = QFontMetricsF(Painting::font(EditorialStyles::quietLine({}))).horizontalAdvance("12 words");
    // The list's column at 320 points, less its frame.
    const double textWidth = [] {
        Recorder recorder;
        HistoryListView list(recorder.actions());
        list.resize(320, 600);
        list.show();
        return list.viewport()->width() - 2 * (HistoryListView::horizontalPadding + HistoryListView::rowInset);
    }();
    const int longDateLines = int(std::lround(
        date.boundingRect(QRectF(0, 0, textWidth - count - 8, 1e6), Qt::TextWordWrap, QString::fromStdString(longDate))
            .height() /
        date.lineSpacing()));
    ASSERT_GE(longDateLines, 2);
    ASSERT_GT(label.horizontalAdvance(QString::fromStdString(longLabel)), 2 * textWidth) << "three lines or more";
    // clang-format off
    struct Row { const char* name; std::string label, date; int labelLines, dateLines; };
    const Row rows[] = {
        {"short",     "Today",   "March 14", 1, 1},
        {"longLabel", longLabel, "March 14", 2, 1},
        {"longDate",  "Today",   longDate,   1, longDateLines},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Recorder recorder;
        HistoryListView list(recorder.actions());
        list.resize(320, 600);
        HistoryListState state = twoDays(1);
        state.sections[0].label = row.label;
        state.sections[0].date = row.date;
        state.sections[1].label = row.label;
        state.sections[1].date = row.date;
        list.show();
        list.setState(state);
        const double own = row.labelLines * label.lineSpacing() + 4 + row.dateLines * date.lineSpacing() + 8;
        std::vector<QRectF> headings;
        for (const auto& item : list.items())
            if (item.kind == HistoryListView::Item::Kind::heading) headings.push_back(item.rect);
        ASSERT_EQ(headings.size(), 2u);
        EXPECT_EQ(headings[0].top(), 0) << "the list starts with its first heading";
        EXPECT_NEAR(headings[0].height(), own, 1e-6);
        EXPECT_NEAR(headings[1].height(), 24 + own, 1e-6);
        EXPECT_EQ(list.contentHeight(), list.items().back().rect.bottom()) << "nothing after the last row";
    }
}

TEST_F(HistoryListViewTest, AThousandRowsMakeNoWidgetOfTheirOwn) {
    Recorder recorder;
    HistoryListView list(recorder.actions());
    list.resize(320, 600);
    list.setState(twoDays(1));
    const auto few = list.findChildren<QWidget*>().size();
    list.setState(twoDays(1000));
    EXPECT_EQ(list.findChildren<QWidget*>().size(), few);
    EXPECT_GT(list.contentHeight(), 1000 * HistoryListView::rowHeight);
}

// A row's details are never cut in the list column the History page and
// window give it: what does not fit beside the time takes a line of its own.
TEST_F(HistoryListViewTest, ARowsDetailsAreDrawnWholeInTheListColumn) {
    HistoryListState state;
    HistorySectionState section = day("2026-03-14", "Today", 0);
    section.rows = {
        {"short", "", "9:00 AM", "Slack", "7 words", "The slides are in.", "slides"},
        {"long", "", "10:02 PM", "Thunderbird", "10 words \u00b7 raw \u00b7 fixed", "Thanks for your patience.",
         "thanks"},
        {"longer", "", "12:59 PM", "Quillotte-test-field-window", "1,204 words", "A long one.", "long"},
    };
    state.sections = {section};
    for (const double scale : {1.0, 1.3}) {
        SCOPED_TRACE("text scale " + std::to_string(scale));
        ViewEnvironment environment;
        environment.readingScale = scale;
        environment.dynamicTypeScale = scale;
        Recorder recorder;
        HistoryListView list(recorder.actions());
        list.setEnvironment(environment);
        // The list's width inside the 320-point column.
        list.resize(HistorySplitView::listColumnWidth - 14, 600);
        list.setState(state);
        for (const auto& row : section.rows) {
            SCOPED_TRACE(row.id);
            EXPECT_EQ(list.drawnDetails(row.id).toStdString(), row.app + " \u00b7 " + row.counts);
        }
        // Laid out at the size it is shown at.
        const QImage picture = list.grab().toImage();
        if (const char* dir = std::getenv("QUILLOTTE_SCRATCH"))
            picture.save(QString(dir) + "/list" + QString::number(scale) + ".png");
        const auto heightOf = [&](const std::string& id) { return list.rowRect(id)->height(); };
        EXPECT_GT(heightOf("longer"), heightOf("short")) << "the long details take a line of their own";
    }
}

// A long application name puts the details on lines of their own: the
// name, then the counts, each on up to two lines, without the dot between
// them. They break where a reader expects: never inside a count ("4" /
// "words") and never after a dot; a name too long for two lines is cut, not
// the counts.
TEST_F(HistoryListViewTest, ARowsCountsStayWholeWhereItsDetailsWrap) {
    HistoryListState state;
    HistorySectionState section = day("2026-03-14", "Today", 0);
    section.rows = {
        {"field", "", "9:21 PM", "Quillotte-test-field-window", "4 words", "Go forward ten meters.", "go"},
        {"marked", "", "10:02 PM", "Quillotte-test-field-window", "12 words \u00b7 raw \u00b7 fixed", "Thanks.", "t"},
        {"endless", "", "12:59 PM",
         "org.example.a-very-long-application-identifier-that-no-name-was-found-for-on-this-computer", "1,204 words",
         "A long one.", "long"},
    };
    state.sections = {section};
    for (const double scale : {1.0, 1.3}) {
        SCOPED_TRACE("text scale " + std::to_string(scale));
        ViewEnvironment environment;
        environment.readingScale = scale;
        environment.dynamicTypeScale = scale;
        Recorder recorder;
        HistoryListView list(recorder.actions());
        list.setEnvironment(environment);
        list.resize(HistorySplitView::listColumnWidth - 14, 600);
        list.setState(state);
        // Laid out at the size it is shown at.
        list.show();
        QApplication::processEvents();
        for (const auto& row : section.rows) {
            SCOPED_TRACE(row.id);
            const std::vector<QString> lines = list.drawnDetailLines(row.id);
            ASSERT_FALSE(lines.empty()) << "the details fit beside the time: the case is not shown";
            EXPECT_LE(lines.size(), 4u);
            // The counts stand whole on the last line, or the last two.
            const QString counts = QString::fromStdString(row.counts);
            const QString lastTwo = lines.size() > 1 ? lines[lines.size() - 2] + " " + lines.back() : lines.back();
            EXPECT_TRUE(lines.back() == counts || lastTwo == counts)
                << "the counts are cut or split: " << lastTwo.toStdString();
            for (const QString& line : lines) {
                EXPECT_FALSE(line.endsWith(QChar(0x00B7))) << "a line ends on the dot: " << line.toStdString();
                EXPECT_FALSE(line.startsWith(QChar(0x00B7))) << "a line starts with the dot: " << line.toStdString();
            }
            if (row.id == "field") {
                // The name on a line (or two) of its own, the count on the next.
                QString name;
                for (std::size_t i = 0; i + 1 < lines.size(); ++i) name += lines[i];
                EXPECT_EQ(name, "Quillotte-test-field-window");
                EXPECT_EQ(lines.back(), "4 words");
            }
        }
    }
}

} // namespace
} // namespace quillotte
