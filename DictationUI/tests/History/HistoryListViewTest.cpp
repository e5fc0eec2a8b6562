#include "DictationUI/History/HistoryListView.h"

#include "DictationUI/Kit/Painting.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QMenu>
#include <QScrollBar>
#include <QTest>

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

} // namespace
} // namespace quillotte
