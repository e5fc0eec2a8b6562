/*
 * Checks when a spoken sentence counts as over, using a fake synthesizer that reports an end when
 * told to and a clock moved by hand. speak() waits for the end of its own utterance or for a
 * ceiling, whichever comes first, and then stops the voice if it is still speaking. The tests
 * watch the number of stops and of ends still awaited.
 */
#include "DictationSpeech/Teach/SystemVoiceSpeaker.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationSpeech/Teach/SynthesizerVoice.h"
#include "Platform/SpeechSynthesis/FakeSpeechSynthesizer.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using End = platform::SpeechSynthesizer::UtteranceEnd;

struct VoiceFixture {
    ManualScheduler scheduler;
    // Points into the synthesizer that voice owns once the constructor has run, so it must not be
    // used after the last owner of the voice is gone.
    platform::FakeSpeechSynthesizer* synthesizer = nullptr;
    std::shared_ptr<SynthesizerVoice> voice;

    explicit VoiceFixture() {
        auto fake = std::make_unique<platform::FakeSpeechSynthesizer>();
        synthesizer = fake.get();
        voice = std::make_shared<SynthesizerVoice>(std::move(fake));
    }
    SystemVoiceSpeaker speaker(Duration ceiling = SystemVoiceSpeaker::defaultCeiling) {
        return SystemVoiceSpeaker(voice, scheduler.continuousClock(), scheduler.pool(), ceiling);
    }
};

TEST(SystemVoiceSpeaker, ReturnsWhenTheVoiceEnds) {
    VoiceFixture f;
    auto speaker = f.speaker();
    auto spoken = spawn(f.scheduler.main(), speaker.speak("Read this aloud."));
    f.scheduler.runUntilIdle();
    ASSERT_EQ(f.synthesizer->spoken().size(), 1u);
    EXPECT_EQ(f.synthesizer->spoken()[0].text, "Read this aloud.");
    // The rate is 0.92 of a base of 175, that is 161.
    EXPECT_FLOAT_EQ(f.synthesizer->spoken()[0].rate, 0.92f * 175.0f);
    // The caller's cancellation does not end the wait.
    spoken.cancel();
    // Five seconds stay below the default ceiling, so a return here could only come from the
    // cancellation.
    f.scheduler.advance(seconds(5));
    EXPECT_FALSE(spoken.isFinished());
    ASSERT_TRUE(f.synthesizer->finishNext());
    f.scheduler.runUntilIdle();
    EXPECT_TRUE(spoken.isFinished());
    EXPECT_EQ(f.synthesizer->stopCount(), 0);
    EXPECT_EQ(f.voice->pendingEndsForTesting(), 0u);
}

TEST(SystemVoiceSpeaker, AVoiceThatEndsAtOnceIsNotStopped) {
    VoiceFixture f;
    // The end may be reported while the sentence is still being handed over. It has to count all
    // the same, as the clock is not moved here.
    f.synthesizer->finishAtOnce(true);
    auto speaker = f.speaker();
    auto spoken = spawn(f.scheduler.main(), speaker.speak(""));
    f.scheduler.runUntilIdle();
    EXPECT_TRUE(spoken.isFinished());
    EXPECT_EQ(f.synthesizer->stopCount(), 0);
}

TEST(SystemVoiceSpeaker, TheCeilingSilencesALongSentence) {
    VoiceFixture f;
    auto speaker = f.speaker(seconds(2));
    auto spoken = spawn(f.scheduler.main(), speaker.speak("A very long sentence."));
    f.scheduler.runUntilIdle();
    // The limit is exact: still waiting at 1999 ms, ended at 2000.
    f.scheduler.advance(milliseconds(1999));
    EXPECT_FALSE(spoken.isFinished());
    f.scheduler.advance(milliseconds(1));
    EXPECT_TRUE(spoken.isFinished());
    EXPECT_EQ(f.synthesizer->stopCount(), 1);
    EXPECT_TRUE(f.synthesizer->pending().empty()); // the stop cancelled it; that late report was ignored
    EXPECT_EQ(f.voice->pendingEndsForTesting(), 0u);
    // A report for an utterance the voice no longer knows changes nothing.
    f.synthesizer->reportForTesting(1, End::finished);
    f.synthesizer->reportForTesting(77, End::cancelled);
    f.scheduler.runUntilIdle();
}

TEST(SystemVoiceSpeaker, AVoiceStillSpeakingAnotherSentenceIsStoppedAtTheEnd) {
    VoiceFixture f;
    auto speaker = f.speaker();
    auto first = spawn(f.scheduler.main(), speaker.speak("One."));
    auto second = spawn(f.scheduler.main(), speaker.speak("Two."));
    f.scheduler.runUntilIdle();
    // Only one utterance is reported as finished, yet both callers return: the stop cancels the
    // other, and that report ends its wait.
    ASSERT_TRUE(f.synthesizer->finishNext());
    f.scheduler.runUntilIdle();
    // The first to end finds the voice still speaking and stops it all.
    EXPECT_TRUE(first.isFinished());
    EXPECT_TRUE(second.isFinished());
    EXPECT_EQ(f.synthesizer->stopCount(), 1);
}

} // namespace
} // namespace quillotte
