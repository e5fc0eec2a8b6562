// A button that opens its menu at once keeps its label clear of the menu's
// arrow: "Change" and "Re-clean with" are read whole.
#include "DictationUI/Kit/MenuButton.h"
#include "DictationUI/Kit/BorderedButton.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace quillotte {
namespace {

// Which columns of the button's picture hold ink, against the colour of its
// top-left corner.
std::vector<bool> inkedColumns(QToolButton& button) {
    QImage image(button.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    button.render(&image);
    const QColor ground = image.pixelColor(0, 0);
    std::vector<bool> columns(std::size_t(image.width()), false);
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                    std::abs(c.blue() - ground.blue()) >
                60)
                columns[std::size_t(x)] = true;
        }
    return columns;
}

TEST(MenuButton, TheArrowStandsApartFromTheLabel) {
    testing::ensureApplication();
    for (const char* text : {"Change", "Re-clean with"}) {
        SCOPED_TRACE(text);
        MenuButton button(QString::fromLatin1(text));
        // Without its frame, whose edges would ink every column.
        button.setAutoRaise(true);
        QMenu menu;
        menu.addAction(QStringLiteral("One"));
        button.setMenu(&menu);
        button.resize(button.sizeHint());
        const std::vector<bool> ink = inkedColumns(button);
        // From the right: the arrow, then a gap, then the label's last letter.
        int x = int(ink.size()) - 1;
        while (x >= 0 && !ink[std::size_t(x)]) --x;
        ASSERT_GE(x, 0) << "nothing drawn";
        while (x >= 0 && ink[std::size_t(x)]) --x;
        const int arrowLeft = x + 1;
        int gap = 0;
        while (x >= 0 && !ink[std::size_t(x)]) --x, ++gap;
        ASSERT_GE(x, 0) << "only the arrow is drawn";
        EXPECT_GE(gap, 3) << "the arrow at column " << arrowLeft << " touches the label";
        // The label is not cut: the button is at least as wide as a plain one
        // with the same text, and the arrow's room on top.
        QToolButton plain;
        plain.setText(QString::fromLatin1(text));
        EXPECT_GT(button.sizeHint().width(), plain.sizeHint().width());
    }
}

// Framed, the button stands beside a push button as its equal: as tall,
// its label as far in from the frame as a bordered button's, and the arrow
// right after the label, not in the corner far from it.
TEST(MenuButton, FramedTheArrowFollowsTheLabelInsideThePadding) {
    testing::ensureApplication();
    for (const char* text : {"Change", "Re-clean with"}) {
        SCOPED_TRACE(text);
        MenuButton button(QString::fromLatin1(text));
        QMenu menu;
        menu.addAction(QStringLiteral("One"));
        button.setMenu(&menu);
        button.resize(button.sizeHint());
        QPushButton push(QStringLiteral("Copy again"));
        EXPECT_EQ(button.height(), push.sizeHint().height());

        QImage image(button.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        button.render(&image);
        // Inside the frame, against the bevel's own colour.
        const int inset = 3;
        const QColor ground = image.pixelColor(inset, image.height() / 2);
        std::vector<bool> ink(std::size_t(image.width()), false);
        for (int x = inset; x < image.width() - inset; ++x)
            for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                        std::abs(c.blue() - ground.blue()) >
                    90)
                    ink[std::size_t(x)] = true;
            }
        int right = int(ink.size()) - 1;
        while (right >= 0 && !ink[std::size_t(right)]) --right;
        ASSERT_GE(right, 0) << "nothing drawn";
        int left = 0;
        while (!ink[std::size_t(left)]) ++left;
        EXPECT_GE(left, ButtonMetrics::labelPadding - 3) << "the label touches the frame";
        EXPECT_GE(image.width() - 1 - right, ButtonMetrics::labelPadding - 3) << "the arrow touches the frame";
        int x = right;
        while (x >= 0 && ink[std::size_t(x)]) --x;
        int gap = 0;
        while (x >= 0 && !ink[std::size_t(x)]) --x, ++gap;
        EXPECT_GE(gap, 2) << "the arrow touches the label";
        EXPECT_LE(gap, MenuButton::arrowGap + 3) << "the arrow stands away from the label";
    }
}

} // namespace
} // namespace quillotte
