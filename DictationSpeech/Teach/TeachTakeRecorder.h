#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationCore/Speech/SpeechEngine.h"
#include "DictationCore/Teach/TeachTaking.h"
#include "DictationSpeech/Capture/AudioCaptureEngine.h"
#include "DictationSpeech/Teach/TeachAudioSink.h"
#include "DictationSpeech/Teach/TeachSpeaker.h"
#include "Platform/Audio/AudioFormat.h"
#include "Platform/Log/Logger.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

namespace quillotte {

// Runs one training take: opens a capture session on the shared microphone
// engine, writes every chunk to the sink, passes it on to the speech engine
// and keeps the peak, until the take's stop signal, stop() or the 45-second
// ceiling stops the session; then gives the engine's final text with the
// measurements. An actor on its own serial executor (the per-chunk pass, the
// ceiling and the stop signal's watch run there); the transcription and the
// level forwarding run on the default pool, so onLevel is called from there.
// One take at a time: a record while one runs is refused. Made with make().
class TeachTakeRecorder : public std::enable_shared_from_this<TeachTakeRecorder> {
public:
    struct Environment {
        SerialExecutor& executor;
        ContinuousClock& clock;
        WallClock& wall;
        std::shared_ptr<AudioCaptureEngine> capture;
        std::shared_ptr<TeachSpeaker> speaker;
    };

    static constexpr Duration takeCeiling = seconds(45);
    static constexpr Duration afterVoicePause = milliseconds(450) + milliseconds(150);

    static std::shared_ptr<TeachTakeRecorder> make(Environment environment);

    // With hearFirst: speaks the text, then pauses afterVoicePause (a
    // cancelled pause just ends). Never fails.
    Task<void> hear(std::string text, bool hearFirst);

    // The capture is prepared for `captureFormat` (the speech engine's) first.
    // Fails with the capture engine's error when it cannot be prepared, and
    // with microphoneUnavailable when no session opens (one is open already,
    // or this recorder is recording).
    [[nodiscard]] Task<tl::expected<TeachTakeResult, AnyError>> record(
        VoiceSentence sentence, std::shared_ptr<SpeechEngine> engine, std::shared_ptr<TeachAudioSink> sink,
        std::optional<std::filesystem::path> audioURL, TeachTaking::LevelCallback onLevel,
        TeachTaking::StopSignal stopSignal, std::optional<platform::AudioFormat> captureFormat);

    // Ends the take in progress, if any.
    Task<void> stop();

    Task<bool> isRecording();
    // The largest sample of the take in progress, or of the last one.
    Task<double> peak();

private:
    explicit TeachTakeRecorder(Environment environment);

    static Task<void> watchCeiling(std::weak_ptr<TeachTakeRecorder> weak, ContinuousClock& clock, std::int64_t take);
    static Task<void> watchStopSignal(std::weak_ptr<TeachTakeRecorder> weak, TeachTaking::StopSignal stopSignal,
                                      std::int64_t take);
    // Stops this take's capture session while it is still open.
    Task<void> stopSessionOf(std::int64_t take);

    Environment env_;
    platform::Logger log_{"Teach"};
    bool isRecording_ = false;
    double peak_ = 0;
    std::int64_t takeNumber_ = 0;
    // The current take's capture session is open: only then may it be stopped,
    // so a late stop never ends a session opened after the take (a dictation's).
    bool sessionOpen_ = false;
};

} // namespace quillotte
