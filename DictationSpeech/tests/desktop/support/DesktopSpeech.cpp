/*
 * Test support that plays recordings into a microphone, runs real capture and recognition over
 * them, and scores the text that comes back. A SpeechStack prepares a capture engine and the
 * recogniser; the coroutines at the end then drive one dictation from key-down to final text. Test
 * and feeder script share only files: a recording goes into one folder and turns up in another
 * once it has been played. Collected audio sits behind one mutex, filled by a detached task and
 * read by the waiting test. Each wait has a time limit, so a stalled stream gives false or an
 * empty result instead of a hang.
 */
#include "DictationSpeech/tests/desktop/support/DesktopSpeech.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Text/Words/WordTokenizer.h"
#include "DictationSpeech/Support/BlockingWait.h"
#include "Platform/Audio/PulseAudioCapture.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace quillotte::testing {

namespace fs = std::filesystem;

namespace {

// Folded text is split on whitespace, so runs of spaces add no empty words and empty text gives an
// empty list. The error rate and the word count both go through here, which keeps their idea of a
// word the same.
std::vector<std::string> foldedWordList(const std::string& text) {
    std::istringstream in(WordTokenizer::foldedWords(text));
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

} // namespace

// Edit distance over words: d[i][j] is the fewest insertions, deletions and substitutions that
// turn the first i reference words into the first j heard ones. Reference "a b c d" heard as "a x
// c" needs one substitution and one deletion, so 2 / 4 = 0.5. Many extra words can push the rate
// above 1.
double wordErrorRate(const std::string& reference, const std::string& hypothesis) {
    const auto r = foldedWordList(reference), h = foldedWordList(hypothesis);
    std::vector<std::vector<std::size_t>> d(r.size() + 1, std::vector<std::size_t>(h.size() + 1));
    for (std::size_t i = 0; i <= r.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= h.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= r.size(); ++i)
        for (std::size_t j = 1; j <= h.size(); ++j)
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (r[i - 1] == h[j - 1] ? 0 : 1)});
    // An empty reference gives 0 whatever was heard, because there is no length to divide by.
    return r.empty() ? 0 : double(d[r.size()][h.size()]) / double(r.size());
}

std::size_t wordCount(const std::string& text) { return foldedWordList(text).size(); }

void printWordErrorRate(const char* name, double wer, const std::string& heard) {
    std::printf("[ WER      ] %s: %.2f  heard \"%s\"\n", name, wer, heard.c_str());
    // Flushed at once, so the line is not left in the buffer if the test process dies later.
    std::fflush(stdout);
}

TestMicrophone TestMicrophone::fromEnvironment(const char* variable) {
    // getenv returns null for an unset variable, and a path must not be built from null, so that
    // case becomes an empty path.
    const char* dir = std::getenv(variable);
    return TestMicrophone(dir ? fs::path(dir) : fs::path());
}

void TestMicrophone::queue(const fs::path& wav) const {
    // Copied beside the queue and moved in, so the feeder never sees half a file.
    const fs::path part = dir_ / (wav.filename().string() + ".part");
    fs::copy_file(wav, part, fs::copy_options::overwrite_existing);
    // The name is kept because waitUntilPlayed looks for the same name among the played files. The
    // rename needs both places on one file system, which is why the copy is made inside dir_
    // first.
    fs::rename(part, dir_ / "queue" / wav.filename());
}

bool TestMicrophone::waitUntilPlayed(const fs::path& wav, std::chrono::seconds limit) const {
    const fs::path played = dir_ / "played" / wav.filename();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (fs::exists(played)) {
            // The played file is removed once seen; otherwise a second wait for the same recording
            // would succeed before it had been played again.
            fs::remove(played);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

// Owned jointly by the LiveAudio object and its collecting task, so the task can go on storing
// chunks after the object is gone. The mutex guards both other fields.
struct LiveAudio::State {
    mutable std::mutex mutex;
    std::vector<AudioChunk> chunks;
    bool ended = false;
};

LiveAudio::LiveAudio(Executor& pool, AsyncStream<AudioChunk> audio) : state_(std::make_shared<State>()) {
    // State and stream are passed as parameters, not captured: parameters live in the coroutine's
    // own frame, while captures would die with this temporary lambda at the end of the statement.
    spawnDetached(pool, [](std::shared_ptr<State> state, AsyncStream<AudioChunk> stream) -> Task<void> {
        while (true) {
            std::optional<AudioChunk> chunk = co_await stream.next();
            // Locked only after the await, and released at the end of each turn, so the mutex is
            // not held while the task is suspended.
            std::lock_guard lock(state->mutex);
            if (!chunk) {
                state->ended = true;
                co_return;
            }
            state->chunks.push_back(std::move(*chunk));
        }
    }(state_, std::move(audio)));
}

double LiveAudio::seconds() const {
    std::lock_guard lock(state_->mutex);
    double total = 0;
    // Each chunk counts at its own rate: 1600 samples at 16000 Hz add 0.1 s.
    for (const auto& c : state_->chunks) total += double(c.samples.size()) / c.sampleRate;
    return total;
}

bool LiveAudio::waitForSeconds(double s, std::chrono::seconds limit) const {
    return eventually([&] { return seconds() >= s; }, limit);
}

// Each evaluation rescans all chunks from the start, so nothing carries over between them. Silence
// before the first loud sample does not count, and every later loud sample sets the quiet time
// back to 0. With quiet = 0.5 at 16000 Hz, about 8000 samples in a row after the last loud one are
// needed.
bool LiveAudio::waitForSoundThenQuiet(float level, double quiet, std::chrono::seconds limit) const {
    return eventually(
        [&] {
            std::lock_guard lock(state_->mutex);
            bool heard = false;
            double quietAfter = 0;
            for (const auto& c : state_->chunks) {
                for (float sample : c.samples) {
                    if (std::abs(sample) > level) {
                        heard = true;
                        quietAfter = 0;
                    } else if (heard) {
                        quietAfter += 1.0 / c.sampleRate;
                    }
                }
            }
            return heard && quietAfter >= quiet;
        },
        limit);
}

std::vector<AudioChunk> LiveAudio::finish(std::chrono::seconds limit) const {
    if (!eventually(
            [&] {
                std::lock_guard lock(state_->mutex);
                return state_->ended;
            },
            limit))
        return {};
    // The lock can be taken afresh here because the task sets ended only after its last chunk is
    // stored, and then returns. An empty list can also mean a stream that ended without a chunk.
    std::lock_guard lock(state_->mutex);
    return state_->chunks;
}

// Process id and test name keep test processes running side by side apart. current_test_info() is
// null outside a running test, so create the object inside one, and only one at a time per test.
WorkFolder::WorkFolder()
    : path(fs::temp_directory_path() / ("quillotte-speech-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::create_directories(path);
}

WorkFolder::~WorkFolder() {
    // With an error code, a failed removal is ignored instead of throwing from the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
}

std::optional<fs::path> WorkFolder::goForward() const {
    const fs::path wav = path / "goforward.wav";
    // Raw audio has no header, so rate, encoding, width and channel count are spelled out. Any
    // non-zero status from sox, such as a missing recording, gives nullopt.
    const std::string command = "sox -t raw -r 16000 -e signed-integer -b 16 -c 1 " +
                                (pocketsphinxData / "goforward.raw").string() + " " + wav.string();
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return wav;
}

tl::expected<void, std::string> SpeechStack::connect() {
    // Later calls reuse the first connection, so the reader and every capture share it. The
    // catalogue is set together with it.
    if (connection) return {};
    auto made = platform::PulseAudioCaptureConnection::create("quillotte-tests");
    if (!made) return tl::unexpected(made.error().description);
    connection = *made;
    catalogue = std::make_shared<platform::PulseAudioDeviceCatalog>(connection);
    return {};
}

tl::expected<void, std::string> SpeechStack::keepReading(const std::string& sourceName) {
    if (auto connected = connect(); !connected) return connected;
    auto input = platform::PulseAudioCapture::create(connection);
    if (!input) return tl::unexpected(input.error().description);
    (*input)->pinDevice(sourceName);
    const platform::AudioFormat format = (*input)->inputFormat();
    // The tap throws its audio away; it is there only so that the stream runs.
    auto tapped = (*input)->installTap(AudioCaptureEngine::tapBufferSize, format,
                                       [](const platform::AudioPcmBuffer&, std::optional<MonotonicTime>) {});
    if (!tapped) return tl::unexpected(tapped.error().description);
    auto started = (*input)->start();
    if (!started) return tl::unexpected(started.error().description);
    // Kept only once started, so a failure on the way leaves the earlier reader in place. There is
    // one slot: a second successful call replaces the first reader.
    reader = std::move(*input);
    return {};
}

tl::expected<std::shared_ptr<AudioCaptureEngine>, std::string>
SpeechStack::prepareCapture(AudioCaptureEngine::Options options) {
    if (auto connected = connect(); !connected) return tl::unexpected(connected.error());
    auto input = platform::PulseAudioCapture::create(connection);
    if (!input) return tl::unexpected(input.error().description);
    auto capture =
        AudioCaptureEngine::make({captureActor, clock, uptime,
                                  std::shared_ptr<platform::AudioInputEngine>(std::move(*input)), catalogue, nullptr},
                                 options);
    // The order matters: the recogniser is prepared first, then asked for its format, and the
    // capture is prepared for that format.
    auto prepared = blockingWait(pool, engine->prepare("en_US"));
    if (!prepared) return tl::unexpected(std::string("the recogniser could not be prepared"));
    auto format = blockingWait(pool, engine->preferredFormat());
    auto ready = blockingWait(pool, capture->prepare(*format));
    if (!ready) return tl::unexpected(ready.error().text());
    return capture;
}

// Both failures, of the session or of the recogniser, become plain text, so a test can print
// either one the same way.
Task<tl::expected<StartedDictation, std::string>> startDictation(std::shared_ptr<AudioCaptureEngine> capture,
                                                                 std::shared_ptr<AppleTranscriberEngine> engine) {
    auto session = co_await capture->startSession();
    if (!session) co_return tl::unexpected(session.error().text());
    auto segments = co_await engine->start(session->audio);
    if (!segments) co_return tl::unexpected(std::string(caseName(segments.error())));
    co_return StartedDictation{std::move(*session), std::move(*segments)};
}

// The engines are taken by value, so the coroutine holds its own references while it is suspended.
Task<tl::expected<StartedDictation, std::string>> beginDictation(std::shared_ptr<AudioCaptureEngine> capture,
                                                                 std::shared_ptr<AppleTranscriberEngine> engine) {
    co_await capture->keyDownBeforeSession();
    auto started = co_await startDictation(std::move(capture), std::move(engine));
    co_return started;
}

Task<tl::expected<AudioCaptureEngine::Session, AudioCaptureError>>
keyDown(std::shared_ptr<AudioCaptureEngine> capture) {
    co_await capture->keyDownBeforeSession();
    co_return co_await capture->startSession();
}

Task<void> keyUp(std::shared_ptr<AudioCaptureEngine> capture) {
    co_await capture->markKeyUp();
    co_await capture->stopSession();
}

// The capture is stopped before the recogniser is asked to finish, so the final text is requested
// only after the session's audio is over.
Task<tl::expected<TranscriptResult, SpeechEngineError>> endDictation(std::shared_ptr<AudioCaptureEngine> capture,
                                                                     std::shared_ptr<AppleTranscriberEngine> engine) {
    co_await capture->markKeyUp();
    co_await capture->stopSession();
    auto result = co_await engine->finish();
    co_return result;
}

} // namespace quillotte::testing
