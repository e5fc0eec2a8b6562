// A screen reader asks a scroll area for its children by index; a scroll
// bar that hides between its count and its request must not take the
// program down.
#include "DictationUI/Kit/ScrollAreaAccessible.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAccessible>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(ScrollAreaAccessible, AChildPastTheOnesShowingIsNoChild) {
    testing::ensureApplication();
    ScrollAreaAccessible::install();
    QScrollArea area;
    area.resize(200, 100);
    auto* content = new QWidget;
    content->resize(180, 600);
    area.setWidget(content);
    area.show();
    ASSERT_TRUE(area.verticalScrollBar()->isVisible());

    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(&area);
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->role(), QAccessible::Client);
    ASSERT_EQ(reading->childCount(), 2); // the viewport, the vertical bar's container
    EXPECT_EQ(reading->child(0)->object(), area.viewport());
    QAccessibleInterface* bar = reading->child(1);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->object(), area.verticalScrollBar()->parentWidget());
    EXPECT_EQ(reading->indexOfChild(bar), 1);

    // The content shrinks: the bar hides, and the reader still asks for the second child.
    content->resize(180, 50);
    area.verticalScrollBar()->hide();
    EXPECT_EQ(reading->childCount(), 1);
    EXPECT_EQ(reading->child(1), nullptr);
    EXPECT_EQ(reading->child(7), nullptr);
    EXPECT_EQ(reading->child(-1), nullptr);
}

TEST(ScrollAreaAccessible, TextEditsKeepTheirOwnReading) {
    testing::ensureApplication();
    ScrollAreaAccessible::install();
    QTextEdit edit;
    edit.setPlainText("what was said");
    QAccessibleInterface* reading = QAccessible::queryAccessibleInterface(&edit);
    ASSERT_NE(reading, nullptr);
    EXPECT_NE(reading->textInterface(), nullptr);
    EXPECT_EQ(reading->textInterface()->text(0, 4), "what");
}

} // namespace
} // namespace quillotte
