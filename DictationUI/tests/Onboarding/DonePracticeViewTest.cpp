/*
 * Checks the practice view through its public accessors, real key events and rendered pixels. Each
 * test makes its own view, shows it and processes events before it measures anything. The first
 * follows prompt, waveform and editor size through a run of state changes, so the order of its
 * steps matters. The second checks paragraph spacing at three reading scales. The last draws the
 * field's corner and two reference corners the same way and asks which reference it is nearer to.
 */
#include "DictationUI/Onboarding/DonePracticeView.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QPainter>
#include <QPainterPath>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace quillotte {
namespace {

TEST(DonePracticeView, ShowsThePromptWhileEmptyAndTheWaveformWhileListening) {
    // Qt needs its application object before the first widget is constructed, so this call comes
    // first.
    testing::ensureApplication();
    DonePracticeView practice({"Hold right Alt and speak. The words land here.", "Practice text"});
    practice.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(practice.editor()->size(), QSize(460, 132));
    EXPECT_EQ(practice.editor()->accessibleName().toStdString(), "Practice text");
    EXPECT_TRUE(practice.showsPrompt());
    EXPECT_FALSE(practice.showsWaveform());
    practice.setWaveform(WaveformSampleBuffer(14));
    EXPECT_FALSE(practice.showsWaveform()) << "a waveform alone shows nothing";
    practice.setListening(true);
    EXPECT_TRUE(practice.showsWaveform());
    practice.setListening(false);
    EXPECT_FALSE(practice.showsWaveform());
    practice.editor()->setPlainText("go forward ten meters");
    EXPECT_FALSE(practice.showsPrompt());
    practice.editor()->clear();
    EXPECT_TRUE(practice.showsPrompt());
    ViewEnvironment large;
    // The body size of 14 doubles to 28, while the editor's frame must not grow with it.
    large.readingScale = 2.0;
    practice.setEnvironment(large);
    EXPECT_EQ(practice.editor()->font().pointSizeF(), Painting::font(EditorialStyles::system(28)).pointSizeF());
    EXPECT_EQ(practice.editor()->size(), QSize(460, 132));
}

// The editor sets its text at the body size with half that between lines, on
// every paragraph, those typed, pasted or set anew too, and stays 460 x 132
// points at any size (it scrolls).
TEST(DonePracticeView, TheEditorKeepsHalfItsTextSizeBetweenLines) {
    testing::ensureApplication();
    // Spacing is half of the pixel size: 28 gives 14. Scale 0.5 would give 7 pixels, but 11 is
    // expected, so small scales stop at a minimum and the spacing follows that, 5.5, not the
    // scaled 7.
    struct Row {
        double readingScale;
        int pixels;
        double spacing;
    };
    // clang-format off
    for (const Row& row : {Row{1.0, 14,  7},
                           Row{2.0, 28, 14},
                           Row{0.5, 11, 5.5}}) {
        // clang-format on
        SCOPED_TRACE(row.readingScale);
        DonePracticeView practice({"Hold right Alt and speak. The words land here.", "Practice text"});
        ViewEnvironment environment;
        environment.readingScale = row.readingScale;
        practice.setEnvironment(environment);
        practice.show();
        QCoreApplication::processEvents();
        QTextEdit* editor = practice.editor();
        // QFontInfo reports the font actually in use, which can differ from the one asked for.
        EXPECT_EQ(QFontInfo(editor->font()).pixelSize(), row.pixels);
        QTest::keyClicks(editor, "go forward ten meters");
        // Return starts a second paragraph, which must carry the spacing as well.
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, "then turn left");
        const auto expectSpaced = [&](const char* when) {
            SCOPED_TRACE(when);
            int blocks = 0;
            for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next(), ++blocks) {
                // LineDistanceHeight adds its value to the line's own height, so the value
                // compared below is the gap alone.
                EXPECT_EQ(block.blockFormat().lineHeightType(), int(QTextBlockFormat::LineDistanceHeight));
                EXPECT_DOUBLE_EQ(block.blockFormat().lineHeight(), row.spacing);
            }
            // Without this, a loop that met no blocks would pass unnoticed. An emptied document
            // still holds one block.
            EXPECT_GT(blocks, 0);
        };
        expectSpaced("typed");
        EXPECT_EQ(editor->toPlainText(), "go forward ten meters\nthen turn left");
        editor->setPlainText("set anew\nin two lines");
        expectSpaced("set anew");
        editor->clear();
        expectSpaced("emptied");
        EXPECT_TRUE(practice.showsPrompt());
        EXPECT_EQ(editor->size(), QSize(460, 132));
    }
}

// The field's ground has 10-point continuous corners, not circular arcs.
TEST(DonePracticeView, TheFieldHasContinuousCorners) {
    testing::ensureApplication();
    DonePracticeView practice({"Hold right Alt and speak. The words land here.", "Practice text"});
    practice.show();
    QCoreApplication::processEvents();
    QWidget* field = practice.findChild<QWidget*>(QStringLiteral("practiceField"));
    // The next line dereferences the field, so the test has to stop here if the name is not found.
    ASSERT_NE(field, nullptr);
    const QRectF bounds(field->rect());
    // The shape as the ground draws it: filled, and stroked 1 point inside its edge.
    const auto ground = [&](QPainter& painter, const std::function<QPainterPath(QRectF, double)>& shape) {
        painter.fillPath(shape(bounds, 10), Painting::primary({}, 0.05));
        painter.setPen(QPen(Painting::resolve(ColorToken::separator, {}), 1));
        // A pen 1 wide reaches half a point to each side of its path. Insetting by 0.5 keeps the
        // stroke within the bounds, and the radius shrinks equally, from 10 to 9.5.
        painter.drawPath(shape(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 9.5));
    };
    const auto onWhite = [&](const std::function<void(QPainter&)>& paint) {
        QImage image(field->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
        return image;
    };
    // Where the ground reaches into the corner, whatever its colours: a pixel
    // counts when it is at least half as dark as the corner's darkest. The
    // corner ends before the editor's inset, where the caret may stand.
    const auto corner = [](const QImage& image) {
        QImage cut = image.copy(0, 0, 8, 8);
        int darkest = 0;
        for (int y = 0; y < cut.height(); ++y)
            for (int x = 0; x < cut.width(); ++x) darkest = std::max(darkest, 255 - qGray(cut.pixel(x, y)));
        for (int y = 0; y < cut.height(); ++y)
            for (int x = 0; x < cut.width(); ++x)
                cut.setPixelColor(x, y, 2 * (255 - qGray(cut.pixel(x, y))) >= darkest ? Qt::black : Qt::white);
        return cut;
    };
    const QImage shown = corner(onWhite([&](QPainter& painter) { field->render(&painter); }));
    const QImage continuous = corner(onWhite([&](QPainter& painter) {
        ground(painter, [](QRectF r, double radius) { return RoundedShapes::continuous(r, radius); });
    }));
    const QImage circular = corner(onWhite([&](QPainter& painter) {
        ground(painter, [](QRectF r, double radius) {
            QPainterPath path;
            path.addRoundedRect(r, radius, radius);
            return path;
        });
    }));
    const auto differences = [](const QImage& a, const QImage& b) {
        int count = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) count += a.pixel(x, y) != b.pixel(x, y);
        return count;
    };
    // With equal references the two counts below would be the same, and the comparison could not
    // tell the shapes apart.
    ASSERT_GT(differences(continuous, circular), 0) << "the two corners must be told apart";
    // Only nearness is asked for, so a few pixels may differ from the continuous corner, but a tie
    // fails.
    EXPECT_LT(differences(shown, continuous), differences(shown, circular));
}

} // namespace
} // namespace quillotte
