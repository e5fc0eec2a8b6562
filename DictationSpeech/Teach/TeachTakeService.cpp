/*
 * Wraps the recorder with the choice of engine and the handling of the audio file. The steps of
 * record depend on each other: the engine gives the capture format, the prepared capture gives the
 * rate, and the rate is needed to open the file. After the take, the sink is released first, and
 * then the partial file is either renamed into place or removed.
 */
#include "DictationSpeech/Teach/TeachTakeService.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationSpeech/Teach/TeachAudioFileSink.h"

#include <system_error>

namespace quillotte {

namespace fs = std::filesystem;

std::shared_ptr<TeachTakeService> TeachTakeService::make(Environment environment) {
    return std::shared_ptr<TeachTakeService>(new TeachTakeService(environment));
}

TeachTakeService::TeachTakeService(Environment environment)
    : env_(environment),
      recorder_(TeachTakeRecorder::make(
          {environment.recorderExecutor, environment.clock, environment.wall, environment.capture, environment.speaker})) {}

// For example, takes/a1.ogg becomes takes/a1.recording.ogg. Staying in the same directory keeps
// the later rename within one file system.
fs::path TeachTakeService::recordingPath(const fs::path& audioURL) {
    // Take stems hold no full stop, so this never names another take's file.
    return audioURL.parent_path() / (audioURL.stem().string() + ".recording" + audioURL.extension().string());
}

Task<void> TeachTakeService::hear(std::string text, bool hearFirst) {
    co_await hop(env_.executor);
    std::shared_ptr<TeachTakeRecorder> recorder = recorder_;
    co_await recorder->hear(std::move(text), hearFirst);
}

Task<tl::expected<TeachTakeResult, AnyError>> TeachTakeService::record(VoiceSentence sentence,
                                                                       std::optional<fs::path> audioURL,
                                                                       LevelCallback onLevel, StopSignal stopSignal) {
    co_await hop(env_.executor);
    std::optional<TeachTakeEngine> provided;
    // An empty provider leaves `provided` empty and so ends in engineUnavailable too.
    if (env_.engine) {
        std::optional<TeachTakeEngine> given = co_await env_.engine();
        provided = std::move(given);
    }
    if (!provided || !provided->engine) co_return tl::unexpected(AnyError(TeachRecorderError::engineUnavailable));
    std::shared_ptr<AudioCaptureEngine> capture = env_.capture;
    // The recorder prepares again and decides; this one only gives the rate.
    tl::expected<void, AudioCaptureError> prepared = co_await capture->prepare(provided->captureFormat);
    (void)prepared;
    const double rate = co_await capture->targetSampleRate();

    std::shared_ptr<TeachAudioSink> sink;
    std::optional<fs::path> partial;
    std::optional<fs::path> location;
    if (audioURL && rate > 0) {
        partial = recordingPath(*audioURL);
        auto made = TeachAudioFileSink::make(*partial, rate);
        if (made) {
            sink = std::move(*made);
            // Set only once a sink exists, so the result can name a file only if one was being
            // written.
            location = audioURL;
        } else {
            partial.reset();
        }
    }
    std::shared_ptr<TeachTakeRecorder> recorder = recorder_;
    tl::expected<TeachTakeResult, AnyError> result =
        co_await recorder->record(std::move(sentence), provided->engine, sink, location, std::move(onLevel),
                                  std::move(stopSignal), provided->captureFormat);
    // Has to come before the rename, since the file is complete only when its sink is destroyed.
    sink.reset(); // completes the file
    if (partial) {
        std::error_code ec;
        if (result && result->audioURL) {
            // Replaces the earlier take's file if there is one. If it fails, the take is still
            // returned with its text, only without a location.
            fs::rename(*partial, *audioURL, ec);
            if (ec) {
                fs::remove(*partial, ec);
                result->audioURL.reset();
            }
        } else {
            fs::remove(*partial, ec);
        }
    }
    co_return result;
}

} // namespace quillotte
