#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/TaskField.h"
#include "DictationCore/Pill/WaveformSampleBuffer.h"
#include "DictationCore/Session/SessionError.h"
#include "DictationCore/Speech/SpeechEngine.h"
#include "ZudavavozIze/Session/AudioCaptureFailure.h"
#include "ZudavavozIze/Session/AudioCapturing.h"
#include "ZudavavozIze/Session/AudioDucking.h"
#include "ZudavavozIze/Session/CaptureStageListener.h"
#include "ZudavavozIze/Session/MicrophoneSilenceWatch.h"
#include "ZudavavozIze/Session/PersonalizationReading.h"
#include "ZudavavozIze/Session/PillPresenting.h"
#include "ZudavavozIze/Session/SessionHost.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

class AppSettings;

// The microphone's side of a dictation: preparing capture for the engine's
// format, warming it up while the trigger is held and winding it down after,
// the capture itself with its levels, the speech model and the live preview,
// and stopping or discarding it. While the capture runs it tells the pill
// whether the microphone sends nothing at all (MicrophoneSilenceWatch). Owned by the coordinator; its tasks hold it
// through the handle given to attach(), which keeps the owner alive while
// they run. Main executor only.
class CaptureStage {
public:
    struct Collaborators {
        MainExecutor& main;
        ContinuousClock& clock;
        AppSettings& settings;
        std::shared_ptr<AudioCapturing> capture;
        std::shared_ptr<PersonalizationReading> personalization; // none without a store
        std::shared_ptr<PillPresenting> pill;
        std::shared_ptr<AudioDucking> ducker;
        std::shared_ptr<SessionHost> host;
    };

    CaptureStage(Collaborators collaborators, CaptureStageListener& listener);
    CaptureStage(const CaptureStage&) = delete;
    CaptureStage& operator=(const CaptureStage&) = delete;
    void attach(std::weak_ptr<CaptureStage> self) { self_ = std::move(self); }

    // Starts capturing for the session, into the application named.
    void begin(std::string bundleIdentifier, std::uint64_t session);
    // The trigger came up: the capture ends and keeps what it heard.
    void stop();
    // The capture ends and what it heard goes.
    void discard();
    // Prepares capture, if need be, and keeps the microphone warm.
    void warmUp();
    void windDown();
    void applySettings();
    // The capture graph converts to the format of the engine it was prepared
    // for; a new engine may want another one.
    void forgetPreparation() { isPrepared_.set(false); }
    // The peak level of the current or last capture.
    Task<float> sessionPeak() const { return capture_->sessionPeak(); }

    // What a failed capture or speech engine step ends the session with.
    static SessionError sessionErrorOf(const AudioCaptureFailure& failure);
    static SessionError sessionErrorOf(const SpeechEngineError& error);

    bool isPrepared() const { return isPrepared_.get(); }
    // The held microphone has sent nothing at all for a while.
    bool microphoneIsSilent() const { return microphoneIsSilent_.get(); }
    const WaveformSampleBuffer& waveform() const { return waveform_.get(); }
    void resetWaveform() {
        waveform_.mutate([](WaveformSampleBuffer& w) { w.reset(); });
    }

private:
    using Weak = std::weak_ptr<CaptureStage>;

    void enqueueOnWarmUpLane(Task<void> job);
    Task<tl::expected<void, AudioCaptureFailure>> prepare();
    static Task<void> laneJob(std::optional<TaskHandle<void>> previous, Task<void> job);
    static Task<void> warmUpJob(Weak weak);
    static Task<void> windDownJob(std::shared_ptr<AudioCapturing> capture);
    static Task<tl::expected<void, AudioCaptureFailure>> runPreparation(Weak weak,
                                                                        std::shared_ptr<AudioCapturing> capture);
    static Task<std::optional<AudioFormat>> askPreferredFormat(std::shared_ptr<SpeechEngine> engine,
                                                               std::shared_ptr<SessionHost> host);
    static Task<void> runCapture(Weak weak, std::string bundleIdentifier, std::uint64_t session);
    static Task<void> levelLoop(Weak weak, AsyncStream<AudioLevel> levels);

    MainExecutor& main_;
    AppSettings& settings_;
    const std::shared_ptr<AudioCapturing> capture_;
    const std::shared_ptr<PersonalizationReading> personalization_;
    const std::shared_ptr<PillPresenting> pill_;
    const std::shared_ptr<AudioDucking> ducker_;
    const std::shared_ptr<SessionHost> host_;
    CaptureStageListener& listener_;
    Weak self_;

    Observable<bool> microphoneIsSilent_{false};
    const std::shared_ptr<MicrophoneSilenceWatch> silence_;
    Observable<WaveformSampleBuffer> waveform_{WaveformSampleBuffer(14)};
    Observable<bool> isPrepared_{false};
    TaskField<void> warmUpLane_;
    TaskField<tl::expected<void, AudioCaptureFailure>> preparation_;
    TaskField<void> captureTask_;
};

} // namespace quillotte
