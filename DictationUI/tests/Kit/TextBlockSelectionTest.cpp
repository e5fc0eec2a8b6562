#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

void drag(QWidget& widget, QPointF from, QPointF to) {
    QMouseEvent press(QEvent::MouseButtonPress, from, widget.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
    QMouseEvent move(QEvent::MouseMove, to, widget.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&widget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, widget.mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&widget, &release);
}

TextStyle wrapped() {
    TextStyle style = EditorialStyles::system(13);
    style.lineLimit = 0;
    return style;
}

// Dragging over a text that wraps selects the words as the user wrote them,
// across the line break, and the copy keys put exactly those on the clipboard.
TEST(TextBlockSelection, ADragAcrossWrappedLinesCopiesTheWordsAsWritten) {
    testing::ensureApplication();
    const QString words = QStringLiteral("send the notes to the team before lunch tomorrow");
    TextBlock block(words, wrapped());
    block.setSelectable(true);
    block.resize(120, block.heightForWidth(120));
    block.show();
    const TextBlock::Layout layout = block.layoutFor(120);
    ASSERT_GE(layout.lines.size(), 3u) << "the fixture must wrap";

    drag(block, QPointF(0, 1), QPointF(block.width() - 1, block.height() - 1));
    EXPECT_EQ(block.selectedText(), words);
    QTest::keyClick(&block, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), words);

    // From the start of the second line to the end of the block.
    const double secondLine = layout.lineHeight * 1.5;
    drag(block, QPointF(0, secondLine), QPointF(block.width() - 1, block.height() - 1));
    EXPECT_EQ(block.selectedText(), words.mid(layout.starts[1]));
}

// A block that is not selectable takes no selection and leaves the clipboard alone.
TEST(TextBlockSelection, APlainBlockSelectsNothing) {
    testing::ensureApplication();
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    TextBlock block(QStringLiteral("not for copying"), wrapped());
    block.resize(200, 40);
    block.show();
    drag(block, QPointF(0, 1), QPointF(199, 20));
    QTest::keyClick(&block, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(block.selectedText().isEmpty());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "kept");
}

} // namespace
} // namespace quillotte
