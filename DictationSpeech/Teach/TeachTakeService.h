#pragma once

#include "DictationCore/Teach/TeachTaking.h"
#include "DictationSpeech/Teach/TeachTakeRecorder.h"

#include <functional>
#include <memory>
#include <optional>

namespace quillotte {

// The speech engine a take is transcribed by, with the format the capture is
// to deliver to it (none: the device's own).
struct TeachTakeEngine {
    std::shared_ptr<SpeechEngine> engine;
    std::optional<platform::AudioFormat> captureFormat;
};

// Records and hears training takes for the recording controller: chooses the
// speech engine, opens the take's audio file (mono Ogg Opus at the capture's
// rate) and hands both to its recorder. The audio is written under a
// temporary name beside the take's file and renamed over it only once the
// take has succeeded with its audio whole, so a failed re-take leaves the
// earlier take's audio in place. An actor on its own serial executor.
class TeachTakeService final : public TeachTaking {
public:
    using EngineProvider = std::function<Task<std::optional<TeachTakeEngine>>()>;

    struct Environment {
        SerialExecutor& executor;
        SerialExecutor& recorderExecutor;
        ContinuousClock& clock;
        WallClock& wall;
        std::shared_ptr<AudioCaptureEngine> capture;
        EngineProvider engine;
        std::shared_ptr<TeachSpeaker> speaker;
    };

    static std::shared_ptr<TeachTakeService> make(Environment environment);

    Task<void> hear(std::string text, bool hearFirst) override;
    // Fails with engineUnavailable when the provider gives no engine. Without
    // a location, or when the file cannot be made, the take still records
    // and transcribes, only without a file (no audioURL in the result).
    [[nodiscard]] Task<tl::expected<TeachTakeResult, AnyError>> record(VoiceSentence sentence,
                                                                     std::optional<std::filesystem::path> audioURL,
                                                                     LevelCallback onLevel,
                                                                     StopSignal stopSignal) override;

    // Where a take's audio is written while it records.
    static std::filesystem::path recordingPath(const std::filesystem::path& audioURL);

    const std::shared_ptr<TeachTakeRecorder>& recorder() const { return recorder_; }

private:
    explicit TeachTakeService(Environment environment);

    Environment env_;
    std::shared_ptr<TeachTakeRecorder> recorder_;
};

} // namespace quillotte
