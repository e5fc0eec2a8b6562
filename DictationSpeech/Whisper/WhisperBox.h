#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationSpeech/Whisper/SpeechModelPayload.h"
#include "DictationSpeech/Whisper/SpeechModelStage.h"
#include "DictationSpeech/Whisper/WhisperDecode.h"
#include "DictationSpeech/Whisper/WhisperDecodingSettings.h"
#include "Platform/Whisper/WhisperFacility.h"

#include <tl/expected.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// One loaded Whisper pipeline and the stage it was built for: the model
// slot's payload. Immutable once made and shared by the slot, the sessions
// and the preview loops; loads, decodes and unloads run on the blocking
// pool, and a decode's cancellation reaches whisper.cpp's abort hook.
class WhisperBox final : public SpeechModelPayload {
public:
    using Progress = std::function<void(const std::string& text)>;

    static constexpr int maximumPromptStrings = 20;
    static constexpr int maximumPromptTokens = 64;
    static constexpr double maximumPromptAudioSeconds = 90.0;

    // The facility's configuration for a stage: graphics runs every part on
    // cpuAndGPU; the neural engine stage moves the encoder and decoder to
    // cpuAndNeuralEngine.
    static platform::WhisperPipelineConfiguration servingConfiguration(const std::filesystem::path& folder, SpeechModelStage stage);
    static platform::WhisperPipelineConfiguration compileConfiguration(const std::filesystem::path& folder);

    // Errors: the facility's (platform::WhisperFailure).
    static Task<tl::expected<std::shared_ptr<WhisperBox>, AnyError>> make(
        std::shared_ptr<platform::WhisperFacility> facility, BlockingPool& blocking, std::filesystem::path folder,
        SpeechModelStage stage);
    // Builds the neural engine copy and lets it go. Errors: the facility's.
    static Task<tl::expected<void, AnyError>> compileNeuralEngineCopy(std::shared_ptr<platform::WhisperFacility> facility,
                                                                      BlockingPool& blocking, std::filesystem::path folder);

    SpeechModelStage stage() const { return stage_; }
    const std::shared_ptr<platform::WhisperPipeline>& pipeline() const { return pipeline_; }

    Task<void> unload() override;

    // The whole recording, with the prompt from the contextual strings and,
    // when the settings say so, the lost-window repair. Progress hears the
    // text so far from the decoding thread. Errors: the facility's.
    Task<tl::expected<WhisperDecode, AnyError>> decode(std::vector<float> samples, std::vector<std::string> contextualStrings,
                                                       std::string language, WhisperDecodingSettings settings,
                                                       Progress progress);
    // The newest window, without fallbacks or prompt; none for no text or a failure.
    Task<std::optional<std::string>> previewDecode(std::vector<float> window, std::string language,
                                                   WhisperDecodingSettings settings);

    // The decode options of the three decodes.
    static platform::WhisperDecodingOptions wholeRecordingOptions(const std::string& language,
                                                                  const WhisperDecodingSettings& settings,
                                                                  std::vector<int> promptTokens);
    static platform::WhisperDecodingOptions previewOptions(const std::string& language, const WhisperDecodingSettings& settings);
    static platform::WhisperDecodingOptions repairOptions(platform::WhisperDecodingOptions wholeRecording);
    // The warm-up's fixed options.
    static platform::WhisperDecodingOptions warmUpOptions();

    // The prompt tokens for the strings: strings of 4 or more characters in
    // order, at most 20 and 64 tokens, none for audio over 90 s or without a
    // tokenizer. Blocking.
    static std::vector<int> promptTokens(const platform::WhisperPipeline& pipeline, const std::vector<std::string>& strings,
                                         std::size_t sampleCount);
    // The re-decode of the lost windows, blocking. Errors: the facility's.
    static tl::expected<std::vector<TranscriptSegment>, platform::WhisperFailure> repairLostWindows(
        platform::WhisperPipeline& pipeline, const std::vector<TranscriptSegment>& segments, const std::vector<float>& samples,
        const platform::WhisperDecodingOptions& options, std::stop_token stop);

    WhisperBox(std::shared_ptr<platform::WhisperPipeline> pipeline, SpeechModelStage stage, BlockingPool& blocking)
        : pipeline_(std::move(pipeline)), stage_(stage), blocking_(blocking) {}

private:
    std::shared_ptr<platform::WhisperPipeline> pipeline_;
    SpeechModelStage stage_;
    BlockingPool& blocking_;
};

} // namespace quillotte
