// Real recordings played into the test microphone, through the real
// PulseAudio capture, the capture engine and the real recogniser.
#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/SharedPool.h"
#include "DictationCore/Concurrency/Strand.h"
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationCore/Text/Words/WordTokenizer.h"
#include "DictationCore/Text/Fuzzy/EditDistance.h"
#include "DictationSpeech/Apple/SpeechTranscriberEngine.h"
#include "DictationSpeech/Capture/AudioCaptureEngine.h"
#include "DictationSpeech/Support/BlockingWait.h"
#include "Platform/Audio/PulseAudioCapture.h"
#include "Platform/Audio/PulseAudioDeviceCatalogue.h"
#include "Platform/Speech/PocketsphinxRecognitionSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
const fs::path kData = "/usr/share/pocketsphinx/test/data";

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(WordTokenizer::foldedWords(text));
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

double wordErrorRate(const std::string& reference, const std::string& hypothesis) {
    const auto r = words(reference), h = words(hypothesis);
    std::vector<std::vector<std::size_t>> d(r.size() + 1, std::vector<std::size_t>(h.size() + 1));
    for (std::size_t i = 0; i <= r.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= h.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= r.size(); ++i)
        for (std::size_t j = 1; j <= h.size(); ++j)
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (r[i - 1] == h[j - 1] ? 0 : 1)});
    return r.empty() ? 0 : double(d[r.size()][h.size()]) / double(r.size());
}

struct Recording {
    const char* name;
    fs::path wav;
    const char* reference;
};

class SpeechRecordings : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
        if (!fs::exists(kData)) GTEST_SKIP() << "needs pocketsphinx-testdata";
        micDir = std::getenv("QUILLOTTE_TEST_MIC_DIR");
    }

    // Plays the file into the test microphone and waits (bounded) until the
    // feeder has played it.
    bool play(const fs::path& wav) {
        const fs::path queued = micDir / "queue" / wav.filename();
        fs::copy_file(wav, micDir / (wav.filename().string() + ".part"), fs::copy_options::overwrite_existing);
        fs::rename(micDir / (wav.filename().string() + ".part"), queued);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (std::chrono::steady_clock::now() < deadline) {
            if (fs::exists(micDir / "played" / wav.filename())) {
                fs::remove(micDir / "played" / wav.filename());
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    fs::path micDir;
};

Task<tl::expected<AudioCaptureEngine::Session, AudioCaptureError>> beginDictation(
    std::shared_ptr<AudioCaptureEngine> capture, std::shared_ptr<SpeechTranscriberEngine> engine,
    std::shared_ptr<std::optional<AsyncStream<TranscriptSegment>>> segments) {
    co_await capture->keyDownBeforeSession();
    auto session = co_await capture->startSession();
    if (!session) co_return session;
    auto started = co_await engine->start(session->audio);
    if (started) *segments = std::move(*started);
    co_return session;
}

Task<tl::expected<TranscriptResult, SpeechEngineError>> endDictation(std::shared_ptr<AudioCaptureEngine> capture,
                                                                     std::shared_ptr<SpeechTranscriberEngine> engine) {
    co_await capture->markKeyUp();
    co_await capture->stopSession();
    auto result = co_await engine->finish();
    co_return result;
}

TEST_F(SpeechRecordings, RealRecordingsComeOutAsTextThroughTheMicrophone) {
    const fs::path work = fs::temp_directory_path() / ("quillotte-speech-" + std::to_string(getpid()));
    fs::create_directories(work);
    const fs::path goforward = work / "goforward.wav";
    ASSERT_EQ(std::system(("sox -t raw -r 16000 -e signed-integer -b 16 -c 1 " + (kData / "goforward.raw").string() +
                           " " + goforward.string())
                              .c_str()),
              0);
    const Recording recordings[] = {
        {"goforward", goforward, "go forward ten meters"},
        {"librivox0880", kData / "librivox/sense_and_sensibility_01_austen_64kb-0880.wav", "he was not an ill disposed young man"},
        {"librivox0930", kData / "librivox/sense_and_sensibility_01_austen_64kb-0930.wav",
         "he might even have been made amiable himself"},
    };

    SharedPool pool;
    DefaultPoolScope poolScope(pool);
    BlockingPool blocking("recogniser");
    Strand captureActor(pool), engineActor(pool);
    SystemContinuousClock clock;
    SystemUptimeClock uptime;
    auto connection = platform::PulseAudioCaptureConnection::create("quillotte-tests");
    ASSERT_TRUE(connection) << connection.error().description;
    auto input = platform::PulseAudioCapture::create(*connection);
    ASSERT_TRUE(input);
    auto catalogue = std::make_shared<platform::PulseAudioDeviceCatalogue>(*connection);
    auto system = platform::PocketsphinxRecognitionSystem::make();
    auto engine = SpeechTranscriberEngine::make({engineActor, blocking, system});
    AudioCaptureEngine::Options options;
    options.ringWarmWindow = Duration{};
    auto capture = AudioCaptureEngine::make(
        {captureActor, clock, uptime, std::shared_ptr<platform::AudioInputEngine>(std::move(*input)), catalogue, nullptr},
        options);

    for (const Recording& recording : recordings) {
        SCOPED_TRACE(recording.name);
        auto prepared = blockingWait(pool, engine->prepare("en_US"));
        ASSERT_TRUE(prepared);
        auto format = blockingWait(pool, engine->preferredFormat());
        ASSERT_TRUE(blockingWait(pool, capture->prepare(*format)));
        auto segments = std::make_shared<std::optional<AsyncStream<TranscriptSegment>>>();
        auto session = blockingWait(pool, beginDictation(capture, engine, segments));
        ASSERT_TRUE(session) << session.error().text();
        ASSERT_TRUE(play(recording.wav));
        std::this_thread::sleep_for(std::chrono::milliseconds(700)); // the tail reaches the tap
        auto result = blockingWait(pool, endDictation(capture, engine));
        ASSERT_TRUE(result);
        const double wer = wordErrorRate(recording.reference, result->text);
        std::printf("[ WER      ] %s: %.2f  heard \"%s\"\n", recording.name, wer, result->text.c_str());
        EXPECT_LE(wer, 0.5) << result->text;
    }
    blockingWait(pool, capture->shutDown());
    fs::remove_all(work);
}

} // namespace
} // namespace quillotte
