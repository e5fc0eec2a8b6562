#pragma once

// Shared by the desktop speech tests: the test microphones of
// scripts/with-desktop.sh, word error rates, and the real capture and
// recogniser stack they drive.
#include "DictationCore/Audio/AudioChunk.h"
#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/SharedPool.h"
#include "DictationCore/Concurrency/Strand.h"
#include "DictationCore/Concurrency/SystemClocks.h"
#include "DictationSpeech/Capture/AudioCaptureEngine.h"
#include "DictationSpeech/SystemTranscriber/SpeechTranscriberEngine.h"
#include "Platform/Audio/PulseAudioCaptureConnection.h"
#include "Platform/Audio/PulseAudioDeviceCatalog.h"
#include "Platform/Speech/PocketsphinxRecognitionSystem.h"

#include <tl/expected.hpp>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte::testing {

inline const std::filesystem::path pocketsphinxData = "/usr/share/pocketsphinx/test/data";

// Word error rate of `hypothesis` against `reference`, over folded words.
double wordErrorRate(const std::string& reference, const std::string& hypothesis);
// The number of folded words in `text`.
std::size_t wordCount(const std::string& text);
// The "[ WER      ]" line the recording tests print for each recording.
void printWordErrorRate(const char* name, double wer, const std::string& heard);

// A pipe-source microphone of the test desktop, fed by its feeder script: a
// WAV moved into "<dir>/queue/" is played at real time, then moved to
// "<dir>/played/".
class TestMicrophone {
public:
    // QUILLOTTE_TEST_MIC_DIR (16 kHz mono, the default source) or
    // QUILLOTTE_TEST_MIC48_DIR (48 kHz stereo, "test_mic48").
    static TestMicrophone fromEnvironment(const char* variable);

    // Queues the file and returns at once; playback starts within about one
    // feeder block (100 ms).
    void queue(const std::filesystem::path& wav) const;
    // Waits (bounded) until the feeder has played the file.
    bool waitUntilPlayed(const std::filesystem::path& wav,
                         std::chrono::seconds limit = std::chrono::seconds(120)) const;
    bool play(const std::filesystem::path& wav) const { return queue(wav), waitUntilPlayed(wav); }

private:
    explicit TestMicrophone(std::filesystem::path dir) : dir_(std::move(dir)) {}
    std::filesystem::path dir_;
};

// A session's audio collected as it comes (on `pool`), so that a test waits
// for what must have been heard instead of for a time.
class LiveAudio {
public:
    LiveAudio(Executor& pool, AsyncStream<AudioChunk> audio);

    // Seconds of audio so far.
    double seconds() const;
    // Waits (bounded, real time) until at least `s` seconds have come.
    bool waitForSeconds(double s, std::chrono::seconds limit = std::chrono::seconds(30)) const;
    // Waits until a sound above `level` has come and, after it, at least
    // `quiet` seconds below it: the sound has passed through whole.
    bool waitForSoundThenQuiet(float level, double quiet, std::chrono::seconds limit = std::chrono::seconds(30)) const;
    // After the stream has ended (key-up): every chunk; empty when it does
    // not end within the limit.
    std::vector<AudioChunk> finish(std::chrono::seconds limit = std::chrono::seconds(30)) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// A private folder for converted recordings, removed with the object.
struct WorkFolder {
    std::filesystem::path path;
    WorkFolder();
    ~WorkFolder();
    // goforward.raw ("go forward ten meters", 16 kHz mono raw) as a WAV.
    std::optional<std::filesystem::path> goForward() const;
};

// The real road from a PulseAudio source to text: the capture engine over
// libpulse, and the speech transcriber over pocketsphinx, on real executors
// and clocks. Make one per test.
struct SpeechStack {
    SharedPool pool;
    DefaultPoolScope poolScope{pool};
    BlockingPool blocking{"recogniser"};
    Strand captureActor{pool};
    Strand engineActor{pool};
    SystemContinuousClock clock;
    SystemUptimeClock uptime;
    std::shared_ptr<platform::PocketsphinxRecognitionSystem> system = platform::PocketsphinxRecognitionSystem::make();
    std::shared_ptr<SpeechTranscriberEngine> engine = SpeechTranscriberEngine::make({engineActor, blocking, system});
    std::shared_ptr<platform::PulseAudioCaptureConnection> connection;
    std::shared_ptr<platform::PulseAudioDeviceCatalog> catalogue;
    std::unique_ptr<platform::AudioInputEngine> reader;

    // A capture engine on its own record stream, prepared for the
    // recogniser's format.
    tl::expected<std::shared_ptr<AudioCaptureEngine>, std::string> prepareCapture(AudioCaptureEngine::Options options);

    // Keeps a record stream of our own open on the source, so it is read at
    // real time as a real microphone is. A new stream on a pipe source that
    // nobody was recording from first gets a burst of older audio (what
    // waited in its FIFO), so without this a microphone that opens late
    // still hears what came before.
    tl::expected<void, std::string> keepReading(const std::string& sourceName);

private:
    tl::expected<void, std::string> connect();
};

// A running dictation: the capture session, and the recogniser's segments
// (held so the recognition keeps running).
struct StartedDictation {
    AudioCaptureEngine::Session session;
    AsyncStream<TranscriptSegment> segments;
};

// startSession, then the recogniser starts on the session's audio.
Task<tl::expected<StartedDictation, std::string>> startDictation(std::shared_ptr<AudioCaptureEngine> capture,
                                                                 std::shared_ptr<AppleTranscriberEngine> engine);
// The trigger's road: keyDownBeforeSession, then startDictation.
Task<tl::expected<StartedDictation, std::string>> beginDictation(std::shared_ptr<AudioCaptureEngine> capture,
                                                                 std::shared_ptr<AppleTranscriberEngine> engine);
// The trigger's road for the capture engine alone: keyDownBeforeSession,
// then startSession; and markKeyUp, then stopSession.
Task<tl::expected<AudioCaptureEngine::Session, AudioCaptureError>> keyDown(std::shared_ptr<AudioCaptureEngine> capture);
Task<void> keyUp(std::shared_ptr<AudioCaptureEngine> capture);
// markKeyUp, stopSession, and the recogniser's final text.
Task<tl::expected<TranscriptResult, SpeechEngineError>> endDictation(std::shared_ptr<AudioCaptureEngine> capture,
                                                                     std::shared_ptr<AppleTranscriberEngine> engine);

} // namespace quillotte::testing
