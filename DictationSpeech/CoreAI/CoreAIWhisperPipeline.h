#pragma once

#include "DictationSpeech/CoreAI/CoreAIAssetLocation.h"
#include "DictationSpeech/CoreAI/CoreAIDecodeOptions.h"
#include "DictationSpeech/CoreAI/CoreAIMelBasis.h"
#include "DictationSpeech/CoreAI/CoreAITranscriptionMetrics.h"
#include "DictationSpeech/CoreAI/CoreAIVocabulary.h"
#include "DictationSpeech/CoreAI/CoreAIWhisperTokens.h"

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/UptimeClock.h"
#include "DictationCore/Support/AnyError.h"
#include "Platform/Audio/AudioFormat.h"
#include "Platform/CoreAI/CoreAIRuntime.h"
#include "Platform/Log/Logger.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace quillotte {

// A loaded Whisper encoder and decoder pair with everything a transcription
// needs besides the audio: the two functions and the descriptors of their
// arrays, the vocabulary and special tokens, the mel tables and what the
// two loads cost. Made by `load` (or `make` from two loaded models, which
// checks the pair's signature); read-only afterwards, so transcriptions may
// run from any task at once. Inference runs on the blocking pool.
class CoreAIWhisperPipeline {
public:
    struct Environment {
        std::shared_ptr<platform::CoreAIRuntime> runtime;
        BlockingPool& blocking;
        const UptimeClock& clock;
    };
    struct StateDescriptor {
        std::string name;
        platform::NDArrayDescriptor descriptor;
    };
    // Called between decoder runs with the running step index, the logits as
    // read and the token chosen.
    using StepObserver = std::function<void(long step, std::span<const float> logits, std::int32_t token)>;
    struct Transcription {
        std::string text;
        CoreAITranscriptionMetrics metrics;
    };

    // Binds the pair's functions. Errors: an error of loadFunction unchanged,
    // or CoreAIEngineFault::signatureUnexpected naming what is missing.
    [[nodiscard]] static tl::expected<std::shared_ptr<CoreAIWhisperPipeline>, AnyError> make(
        Environment environment, std::string variant, std::shared_ptr<platform::AIModel> encoder,
        std::shared_ptr<platform::AIModel> decoder, CoreAIVocabulary vocabulary, CoreAIMelBasis basis,
        std::vector<CoreAILoadMetric> loadMetrics);

    // Specialises the encoder, then the decoder, through the model cache (the
    // app group's when it has one, else the process's), then makes the
    // pipeline. Errors: the runtime's, or those of make.
    [[nodiscard]] static Task<tl::expected<std::shared_ptr<CoreAIWhisperPipeline>, AnyError>> load(
        Environment environment, CoreAIAssetLocation location, CoreAIVocabulary vocabulary, CoreAIMelBasis basis,
        std::optional<std::string> appGroup);

    // Removes the cached specialisations of both models; logs what fails.
    static void clearModelCache(platform::CoreAIRuntime& runtime, const CoreAIAssetLocation& location,
                                const std::optional<std::string>& appGroup);

    // Zeros every element, whatever its type.
    static void zeroFill(platform::NDArray& array);
    // Into an int32 or int64 array from the first element on; other types are left alone.
    static void writeIntegers(std::span<const std::int64_t> values, platform::NDArray& array);
    // The last position's scores of a logits array of shape (..., T, V); none
    // for an array that is not float32 or has fewer than two dimensions.
    static std::optional<std::vector<float>> lastLogits(const platform::NDArray& array);

    // 32-bit float, 16 kHz, mono: what the engine resamples to.
    static const platform::AudioFormat& audioFormat();

    // One whole transcription of 16 kHz mono samples, window by window.
    // Errors: Cancelled, an error of an inference run unchanged, or
    // signatureUnexpected when the decoder's logits cannot be read as floats.
    Task<tl::expected<Transcription, AnyError>> transcribe(std::vector<float> samples,
                                                           std::vector<std::string> contextualStrings,
                                                           CoreAIDecodeOptions options, StepObserver stepObserver = {}) const;

    const std::string& variant() const { return variant_; }
    const CoreAIVocabulary& vocabulary() const { return vocabulary_; }
    const CoreAIWhisperTokens& tokens() const { return tokens_; }
    const CoreAIMelBasis& basis() const { return basis_; }
    const std::vector<CoreAILoadMetric>& loadMetrics() const { return loadMetrics_; }
    const std::vector<StateDescriptor>& stateDescriptors() const { return stateDescriptors_; }
    std::int64_t vocabularySize() const { return vocabularySize_; }

private:
    CoreAIWhisperPipeline(Environment environment, std::string variant, CoreAIVocabulary vocabulary, CoreAIMelBasis basis,
                          std::vector<CoreAILoadMetric> loadMetrics);

    static Task<tl::expected<std::shared_ptr<platform::AIModel>, AnyError>> loadModel(
        Environment environment, std::string name, std::filesystem::path url, CoreAIComputePreference preference,
        std::shared_ptr<platform::AIModelCache> cache, std::vector<CoreAILoadMetric>* metrics, platform::Logger log);

    Environment environment_;
    platform::Logger log_;
    std::string variant_;
    std::shared_ptr<platform::InferenceFunction> encoderFunction_;
    std::shared_ptr<platform::InferenceFunction> decoderFunction_;
    platform::NDArrayDescriptor melDescriptor_;
    platform::NDArrayDescriptor encoderOutDescriptor_;
    platform::NDArrayDescriptor idsDescriptor_;
    platform::NDArrayDescriptor positionDescriptor_;
    platform::NDArrayDescriptor logitsDescriptor_;
    std::vector<StateDescriptor> stateDescriptors_;
    std::int64_t vocabularySize_ = 0;
    CoreAIMelBasis basis_;
    CoreAIVocabulary vocabulary_;
    CoreAIWhisperTokens tokens_;
    std::vector<CoreAILoadMetric> loadMetrics_;
};

} // namespace quillotte
