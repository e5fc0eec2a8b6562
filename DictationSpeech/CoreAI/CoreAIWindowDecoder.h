#pragma once

#include "DictationSpeech/CoreAI/CoreAIAttempt.h"
#include "DictationSpeech/CoreAI/CoreAIDecodeOptions.h"
#include "DictationSpeech/CoreAI/CoreAIMelBasis.h"
#include "DictationSpeech/CoreAI/CoreAITranscriptionMetrics.h"
#include "DictationSpeech/CoreAI/CoreAIWhisperPipeline.h"
#include "DictationSpeech/CoreAI/CoreAIWhisperTokens.h"

#include "DictationCore/Concurrency/UptimeClock.h"
#include "DictationCore/Support/AnyError.h"
#include "Platform/CoreAI/InferenceFunction.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <set>
#include <span>
#include <stop_token>
#include <vector>

namespace quillotte {

// One transcription's decoding, one window of audio at a time: the window's
// features, the encoder, then an attempt per rung of the temperature ladder
// until the fallback's judge keeps one. Holds what lives across windows (the
// decoder's cache arrays, cleared for every attempt, the sampling generator
// and the running step index); borrows the pipeline's parts, which must
// outlive it. Neither copied nor moved: the cache views point into it.
// Blocks; one window at a time, off every executor.
class CoreAIWindowDecoder {
public:
    struct Model {
        platform::InferenceFunction& encoder;
        platform::InferenceFunction& decoder;
        const platform::NDArrayDescriptor& melDescriptor;
        const platform::NDArrayDescriptor& encoderOutDescriptor;
        const platform::NDArrayDescriptor& idsDescriptor;
        const platform::NDArrayDescriptor& positionDescriptor;
        const platform::NDArrayDescriptor& logitsDescriptor;
        const std::vector<CoreAIWhisperPipeline::StateDescriptor>& states;
        std::int64_t vocabularySize;
        const CoreAIMelBasis& basis;
        const CoreAIWhisperTokens& tokens;
        const UptimeClock& clock;
    };
    struct Window {
        CoreAIAttempt kept;
        double encoderSeconds = 0;
    };

    CoreAIWindowDecoder(Model model, const CoreAIDecodeOptions& options, std::vector<std::int32_t> initialPrompt,
                        CoreAIWhisperPipeline::StepObserver stepObserver);
    CoreAIWindowDecoder(const CoreAIWindowDecoder&) = delete;
    CoreAIWindowDecoder& operator=(const CoreAIWindowDecoder&) = delete;

    // Decodes `windowLength` samples of `samples` from `seek` on, padded to
    // `windowSamples`, prompted with the tail of `previousTextTokens`; counts
    // decoder steps and fallbacks into `metrics`. Errors: Cancelled when
    // `stop` is requested, an error of an inference run unchanged, or
    // signatureUnexpected when the logits cannot be read as floats.
    tl::expected<Window, AnyError> decode(std::span<const float> samples, std::int64_t seek, std::int64_t windowLength,
                                          std::int64_t windowSamples,
                                          const std::vector<std::int32_t>& previousTextTokens,
                                          CoreAITranscriptionMetrics& metrics, std::stop_token stop);

    // The tokens before the special ones, in order.
    static std::vector<std::int32_t> textTokens(const std::vector<std::int32_t>& tokens, std::int32_t specialBegin);

private:
    Model model_;
    const CoreAIDecodeOptions& options_;
    std::vector<std::int32_t> initialPrompt_;
    CoreAIWhisperPipeline::StepObserver stepObserver_;
    std::vector<platform::NDArray> stateArrays_;
    platform::InferenceViews stateViews_;
    std::set<std::int32_t> suppressed_;
    std::uint64_t generator_;
    std::vector<float> ladder_;
    int promptBudget_;
    int contextCap_;
    long step_ = 0;
};

} // namespace quillotte
