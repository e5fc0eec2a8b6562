#include "DictationUI/Onboarding/DonePracticeView.h"

#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QCoreApplication>
#include <QFontInfo>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(DonePracticeView, ShowsThePromptWhileEmptyAndTheWaveformWhileListening) {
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
        EXPECT_EQ(QFontInfo(editor->font()).pixelSize(), row.pixels);
        QTest::keyClicks(editor, "go forward ten meters");
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, "then turn left");
        const auto expectSpaced = [&](const char* when) {
            SCOPED_TRACE(when);
            int blocks = 0;
            for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next(), ++blocks) {
                EXPECT_EQ(block.blockFormat().lineHeightType(), int(QTextBlockFormat::LineDistanceHeight));
                EXPECT_DOUBLE_EQ(block.blockFormat().lineHeight(), row.spacing);
            }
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

} // namespace
} // namespace quillotte
