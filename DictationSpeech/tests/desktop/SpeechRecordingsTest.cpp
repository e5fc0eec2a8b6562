// Real recordings played into the test microphone, through the real
// PulseAudio capture, the capture engine and the real recogniser.
#include "DictationSpeech/Support/BlockingWait.h"
#include "DictationSpeech/SystemTranscriber/DictationTranscriberEngine.h"
#include "DictationSpeech/tests/desktop/support/DesktopSpeech.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::pocketsphinxData;

struct Recording {
    const char* name;
    fs::path wav;
    const char* reference;
    // The worst word error rate this recording may come out with whole.
    double bound;
};

class SpeechRecordings : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        if (!fs::exists(pocketsphinxData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    }
};

TEST_F(SpeechRecordings, RealRecordingsComeOutAsTextThroughTheMicrophone) {
    testing::WorkFolder work;
    const auto goforward = work.goForward();
    ASSERT_TRUE(goforward);
    const Recording recordings[] = {
        {"goforward", *goforward, "go forward ten meters", 0.5},
        {"librivox0880", pocketsphinxData / "librivox/sense_and_sensibility_01_austen_64kb-0880.wav",
         "he was not an ill disposed young man", 0.5},
        // The recogniser adapts to what it heard before: a decoder that has
        // heard the recordings before reads "a real boy himself" (0.38), a
        // fresh one, which a session gets when the last one's decoder is not
        // back yet (a busy machine), "a real boy i'm self taught" (0.75),
        // from the same samples.
        {"librivox0930", pocketsphinxData / "librivox/sense_and_sensibility_01_austen_64kb-0930.wav",
         "he might even have been made amiable himself", 0.75},
    };
    const auto microphone = testing::TestMicrophone::fromEnvironment("QUILLOTTE_TEST_MIC_DIR");
    testing::SpeechStack stack;
    AudioCaptureEngine::Options options;
    options.ringWarmWindow = Duration{};
    auto capture = stack.prepareCapture(options);
    ASSERT_TRUE(capture) << capture.error();

    double errors = 0;
    double words = 0;
    for (const Recording& recording : recordings) {
        SCOPED_TRACE(recording.name);
        ASSERT_TRUE(blockingWait(stack.pool, stack.engine->prepare("en_US"))); // a new runner per session
        auto started = blockingWait(stack.pool, testing::beginDictation(*capture, stack.engine));
        ASSERT_TRUE(started) << started.error();
        ASSERT_TRUE(microphone.play(recording.wav));
        std::this_thread::sleep_for(std::chrono::milliseconds(700)); // the tail reaches the tap
        auto result = blockingWait(stack.pool, testing::endDictation(*capture, stack.engine));
        ASSERT_TRUE(result);
        const double wer = testing::wordErrorRate(recording.reference, result->text);
        testing::printWordErrorRate(recording.name, wer, result->text);
        EXPECT_LE(wer, recording.bound) << result->text;
        const double referenceWords = double(testing::wordCount(recording.reference));
        errors += wer * referenceWords;
        words += referenceWords;
    }
    // All the words together: 0.25 as a rule, 0.40 when every recording met
    // a fresh decoder; a lost piece of audio costs more.
    EXPECT_LE(errors / words, 0.5);
    blockingWait(stack.pool, (*capture)->shutDown());
}

// The default recogniser hears a rare name once it is one of the phrases
// the dictionary hands it ("and mister john dashwood had then leisure ..."):
// without them pocketsphinx writes "john guess what".
TEST_F(SpeechRecordings, ADictionaryNameReachesTheDefaultRecogniser) {
    const fs::path wav = pocketsphinxData / "librivox/sense_and_sensibility_01_austen_64kb-0870.wav";
    const auto microphone = testing::TestMicrophone::fromEnvironment("QUILLOTTE_TEST_MIC_DIR");
    testing::SpeechStack stack;
    auto capture = stack.prepareCapture({});
    ASSERT_TRUE(capture) << capture.error();
    auto engine = DictationTranscriberEngine::make({stack.engineActor, stack.blocking, stack.system});
    ASSERT_TRUE(engine->capabilities().supportsContextualStrings);
    SpeechEngineConfiguration configuration;
    configuration.locale = "en_US";
    configuration.contextualStrings = {{"dictionary", {"John Dashwood"}}};
    blockingWait(stack.pool, engine->configure(configuration));
    ASSERT_TRUE(blockingWait(stack.pool, engine->prepare("en_US")));
    auto started = blockingWait(stack.pool, testing::beginDictation(*capture, engine));
    ASSERT_TRUE(started) << started.error();
    ASSERT_TRUE(microphone.play(wav));
    auto result = blockingWait(stack.pool, testing::endDictation(*capture, engine));
    ASSERT_TRUE(result);
    std::string heard = result->text;
    for (char& c : heard) c = char(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(heard.find("dashwood"), std::string::npos) << result->text;
    blockingWait(stack.pool, (*capture)->shutDown());
}

} // namespace
} // namespace quillotte
