#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Concurrency/UptimeClock.h"
#include "DictationCore/Speech/ConfigurableSpeechEngine.h"
#include "DictationCore/Speech/PreviewingSpeechEngine.h"
#include "DictationSpeech/Whisper/LiveTextPreviewLoop.h"
#include "DictationSpeech/Whisper/SpeechModelSlot.h"
#include "DictationSpeech/Whisper/SpeechModelStaging.h"
#include "DictationSpeech/Whisper/WhisperBox.h"
#include "DictationSpeech/Whisper/WhisperDecodingSettings.h"
#include "Platform/Audio/AudioFormat.h"
#include "Platform/Defaults/UserDefaults.h"
#include "Platform/Log/Logger.h"
#include "Platform/Whisper/WhisperFacility.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace quillotte {

// Where the engine stands: ready with a model folder, or without one.
// notCompiledIn is never reported by this engine.
struct WhisperEngineStatus {
    enum class Kind { ready, notCompiledIn, noModelFolder };
    Kind kind = Kind::noModelFolder;
    std::filesystem::path modelFolder;
    friend bool operator==(const WhisperEngineStatus&, const WhisperEngineStatus&) = default;
};

// The speech engine that runs a Whisper model through the Whisper facility
// (whisper.cpp). It loads the model into its slot on the graphics stage,
// warms it with one short decode, and, where the machine has a neural engine
// placement, builds that copy in the background and swaps it in while no
// transcription runs; on a machine without one (these ones) it stays on the
// graphics stage, which runs on the CPU, and its plans say so. Each
// dictation is one start, then finish or cancel: the audio is collected at
// 16 kHz, shown while speaking through the live preview when that is on,
// and decoded once when the audio ends.
//
// An actor on its executor; decodes run on the blocking pool. Made with
// `make`; its background tasks hold it weakly.
class WhisperEngine final : public ConfigurableSpeechEngine,
                            public PreviewingSpeechEngine,
                            public std::enable_shared_from_this<WhisperEngine> {
public:
    struct Environment {
        SerialExecutor& executor;
        SerialExecutor& slotExecutor;
        SerialExecutor& previewExecutor;
        BlockingPool& blocking;
        ContinuousClock& clock;
        std::shared_ptr<platform::WhisperFacility> facility;
        // Where the ledger of prepared stages lives (the standard defaults).
        std::shared_ptr<platform::UserDefaults> defaults;
        // The preview loop's clock; none: the uptime.
        LiveTextPreviewLoop::Reading previewReading;
        // Whether a load is followed by a short decode of a tone, so that the
        // first real decode finds its buffers made and the weights read; a
        // run that decodes once, right after the load, gains nothing by it.
        bool warmsUp = true;
        // The clock of the load, warm-up, specialisation and swap seconds,
        // which leave out time the machine slept; none: the system's uptime.
        const UptimeClock* uptime = nullptr;
    };

    static constexpr int maximumPromptStrings = WhisperBox::maximumPromptStrings;
    static constexpr int maximumPromptTokens = WhisperBox::maximumPromptTokens;
    static constexpr double maximumPromptAudioSeconds = WhisperBox::maximumPromptAudioSeconds;

    static std::shared_ptr<WhisperEngine> make(Environment environment, std::optional<std::filesystem::path> modelFolder);

    std::string identifier() const override;
    SpeechEngineCapabilities capabilities() const override;
    WhisperEngineStatus status() const;
    // 32-bit float, 16 kHz, one channel, not interleaved; one object for every call.
    static const platform::AudioFormat& preferredFormat();

    Task<void> configure(SpeechEngineConfiguration configuration) override;
    Task<void> setDecoding(WhisperDecodingSettings settings);
    Task<WhisperDecodingSettings> decodingSettings();
    Task<SpeechEngineSessionDescriptor> sessionDescriptor() override;
    Task<std::string> modelBuild() override;

    Task<SpeechEngineAvailability> availability() override;
    Task<SpeechModelPreparationPlan> preparationPlan() override;
    // Loads or reuses the model and warms a fresh graphics copy. Errors:
    // modelUnavailable without a folder; a failed load as failed("domain.code").
    Task<tl::expected<void, SpeechEngineError>> prepare(std::string locale) override;
    // The detail of the last failed load, for tools that show it.
    Task<std::optional<std::string>> lastLoadFailure();

    Task<void> specialiseInBackground() override;
    Task<bool> needsSpecialisation() override;
    Task<SpeechServingPlan> servingPlan() override;
    Task<void> observeServingPlan(ServingPlanObserver observer) override;
    Task<std::optional<SpeechModelStage>> servingStage();

    // Fails with notPrepared when no model is loaded. A start while another
    // session runs cancels that session first.
    Task<tl::expected<AsyncStream<TranscriptSegment>, SpeechEngineError>> start(AsyncStream<AudioChunk> audio) override;
    // Waits for the audio to end and the decode; notPrepared without a session.
    Task<tl::expected<TranscriptResult, SpeechEngineError>> finish() override;
    // Ends the session without its final decode.
    Task<void> cancel() override;
    Task<void> setShowsWordsWhileSpeaking(bool isOn) override;

private:
    WhisperEngine(Environment environment, std::optional<std::filesystem::path> modelFolder);

    SpeechModelSlot::Loader boxLoader() const;
    std::set<SpeechModelStage> preparedStages() const;
    bool hasNeuralEngine() const;
    SpeechModelStaging::Step step(std::optional<SpeechModelStage> serving) const;
    Task<tl::expected<void, AnyError>> loadModel(SpeechModelStage stage);
    Task<void> warmUp(std::shared_ptr<WhisperBox> box);
    void beginSpecialisation();
    Task<void> specialise();
    // Builds the folder's pipeline on the Neural Engine placement without
    // loading it and lets it go: what stays is the prepared copy.
    Task<tl::expected<void, AnyError>> compileNeuralEngineCopy(std::filesystem::path folder);
    Task<void> swapToNeuralEngine();
    void scheduleSwap();
    Task<void> publishPlan(bool force);
    SpeechServingPlan computePlan(std::optional<SpeechModelStage> serving) const;
    std::shared_ptr<LiveTextPreviewLoop> makePreviewLoop(std::shared_ptr<WhisperBox> box, const std::string& language,
                                                         LiveTextPreviewLoop::Emit emit);
    Task<void> cancelOnActor();

    static Task<SpeechModelSlot::LoadResult> loadBox(std::shared_ptr<platform::WhisperFacility> facility, BlockingPool* blocking,
                                                     std::filesystem::path folder, SpeechModelStage stage);
    static Task<void> specialisationTask(std::weak_ptr<WhisperEngine> weak);
    static Task<void> swapTask(std::weak_ptr<WhisperEngine> weak);
    static Task<void> publishTask(std::weak_ptr<WhisperEngine> weak);
    static Task<WhisperDecode> sessionTask(std::shared_ptr<WhisperEngine> self, std::shared_ptr<WhisperBox> box,
                                           std::string language, AsyncStream<TranscriptSegment>::Continuation continuation,
                                           AsyncStream<AudioChunk> audio, std::vector<std::string> strings,
                                           WhisperDecodingSettings settings);

    Environment env_;
    const std::string identifier_;
    const SpeechEngineCapabilities capabilities_;
    const platform::Logger log_;
    const std::optional<std::filesystem::path> modelFolder_;
    const std::string variantName_;
    SpeechEngineConfiguration configuration_;
    WhisperDecodingSettings decoding_ = WhisperDecodingSettings::dictationDefault;
    const std::shared_ptr<SpeechModelSlot> slot_;
    bool showsWordsWhileSpeaking_ = false;
    std::shared_ptr<LiveTextPreviewLoop> preview_;
    std::optional<TaskHandle<void>> specialisation_;
    ServingPlanObserver planObserver_;
    std::optional<SpeechServingPlan> lastPublishedPlan_;
    std::optional<TaskHandle<WhisperDecode>> work_;
    SpeechEngineSessionDescriptor descriptor_;
    std::optional<std::string> lastLoadFailure_;
};

} // namespace quillotte
