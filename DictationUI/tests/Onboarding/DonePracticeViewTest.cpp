#include "DictationUI/Onboarding/DonePracticeView.h"

#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QCoreApplication>
#include <QPlainTextEdit>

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

} // namespace
} // namespace quillotte
