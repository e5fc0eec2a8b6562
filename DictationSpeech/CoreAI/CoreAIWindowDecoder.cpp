/*
 * Turns one window of samples into a kept attempt: it pads the samples, computes features, runs
 * the encoder once, then feeds the decoder one token at a time for each temperature tried. Prompt
 * and generated tokens share one sequence and one loop: steps inside the prompt just fill the
 * cache arrays, and from the last prompt token on each step picks the token that the next step
 * feeds. The cache arrays restart from zero for each temperature, while the encoder's output is
 * shared by them all.
 */
#include "DictationSpeech/CoreAI/CoreAIWindowDecoder.h"

#include "DictationSpeech/CoreAI/CoreAIDecoding.h"
#include "DictationSpeech/CoreAI/CoreAIEngineFault.h"

#include "DictationCore/Support/Cancelled.h"

#include <algorithm>

namespace quillotte {

namespace {

using platform::InferenceInputs;
using platform::InferenceViews;
using platform::NDArray;
using platform::NDArrayScalarType;

double secondsSince(const UptimeClock& clock, MonotonicTime start) {
    return double(clock.now().nanoseconds - start.nanoseconds) / 1e9;
}

} // namespace

// Without the fallback ladder there is a single rung at temperature 0. With a contextLength of
// 448, promptBudget_ is at most 448 / 2 - 1 = 223 and contextCap_ is 447, so positions 0 to 446
// can be fed. The options are held by reference and must outlive the decoder.
CoreAIWindowDecoder::CoreAIWindowDecoder(Model model, const CoreAIDecodeOptions& options,
                                         std::vector<std::int32_t> initialPrompt,
                                         CoreAIWhisperPipeline::StepObserver stepObserver)
    : model_(model), options_(options), initialPrompt_(std::move(initialPrompt)),
      stepObserver_(std::move(stepObserver)), suppressed_(model.tokens.suppressed()), generator_(options.seed),
      ladder_(options.useFallbackLadder ? options.fallback.temperatureLadder() : std::vector<float>{0.0f}),
      promptBudget_(std::min(options.maxPromptTokens, options.contextLength / 2 - 1)),
      contextCap_(std::max(options.contextLength - 1, 0)) {
    stateArrays_.reserve(model_.states.size());
    for (const auto& state : model_.states) {
        stateArrays_.emplace_back(state.descriptor);
        CoreAIWhisperPipeline::zeroFill(stateArrays_.back());
    }
    // The views hold pointers to the vector's elements, so they are taken once it has its final
    // size; adding an array later could move the elements and leave the pointers dangling.
    for (std::size_t i = 0; i < stateArrays_.size(); ++i) stateViews_.emplace(model_.states[i].name, &stateArrays_[i]);
}

std::vector<std::int32_t> CoreAIWindowDecoder::textTokens(const std::vector<std::int32_t>& tokens,
                                                          std::int32_t specialBegin) {
    std::vector<std::int32_t> out;
    // Timestamp ids lie above specialBegin too, so they go with the special ones: with 50257,
    // {50365, 400, 50400} gives {400}.
    for (std::int32_t t : tokens)
        if (t < specialBegin) out.push_back(t);
    return out;
}

tl::expected<CoreAIWindowDecoder::Window, AnyError>
CoreAIWindowDecoder::decode(std::span<const float> samples, std::int64_t seek, std::int64_t windowLength,
                            std::int64_t windowSamples, const std::vector<std::int32_t>& previousTextTokens,
                            CoreAITranscriptionMetrics& metrics, std::stop_token stop) {
    const CoreAIWhisperTokens& t = model_.tokens;
    if (stop.stop_requested()) return tl::unexpected(AnyError(Cancelled{}));
    Window window;
    std::vector<float> padded(std::size_t(windowSamples), 0.0f);
    // The caller must keep seek + windowLength within samples and windowLength within
    // windowSamples. What the copy does not reach stays zero, which is silence.
    std::copy_n(samples.begin() + std::ptrdiff_t(seek), std::size_t(windowLength), padded.begin());
    const std::vector<float> features = model_.basis.logMel(padded);
    NDArray mel(model_.melDescriptor.resolvingDynamicDimensions({1, CoreAIMelBasis::melBins, CoreAIMelBasis::frames}));
    if (mel.scalarType() == NDArrayScalarType::float32) {
        auto out = mel.elements<float>();
        std::copy_n(features.begin(), std::min(out.size(), features.size()), out.begin());
    }
    NDArray encoded(model_.encoderOutDescriptor.resolvingDynamicDimensions(model_.encoderOutDescriptor.shape));
    InferenceViews noStates;
    InferenceViews encoderOutputs{{"encoder_hidden_states", &encoded}};
    const MonotonicTime encodeStart = model_.clock.now();
    if (auto ran = model_.encoder.run({{"input_features", &mel}}, noStates, encoderOutputs, stop); !ran)
        return tl::unexpected(ran.error());
    window.encoderSeconds = secondsSince(model_.clock, encodeStart);

    for (std::size_t rung = 0; rung < ladder_.size(); ++rung) {
        const float temperature = ladder_[rung];
        // Each rung feeds its sequence from position 0 again, so entries cached by the rejected
        // attempt must not remain.
        for (auto& state : stateArrays_) CoreAIWhisperPipeline::zeroFill(state);
        std::optional<std::int32_t> lastTimestamp;
        bool firstChoice = true;
        CoreAIAttempt attempt;
        attempt.temperature = temperature;

        std::vector<std::int32_t> history = initialPrompt_;
        if (promptBudget_ > 0) {
            // Takes the newest tokens: of 300 previous ones with a budget of 223, the last 223.
            // The budget limits just these; initialPrompt_ goes in whole before them.
            const std::size_t carried = std::min(previousTextTokens.size(), std::size_t(promptBudget_));
            history.insert(history.end(), previousTextTokens.end() - std::ptrdiff_t(carried), previousTextTokens.end());
        }
        std::vector<std::int32_t> sequence;
        // startOfPrev is there to introduce earlier text, so without any history the prompt is
        // just the three ids below.
        if (!history.empty()) {
            sequence.push_back(t.startOfPrev);
            sequence.insert(sequence.end(), history.begin(), history.end());
        }
        sequence.insert(sequence.end(), {t.startOfTranscript, t.language, t.transcribe});

        std::size_t position = 0;
        // With a three-token prompt, positions 0 and 1 fill the cache, position 2 yields the first
        // choice, and that choice is fed at position 3. Reaching either limit ends the attempt
        // without an endOfText.
        while (long(attempt.tokens.size()) < long(options_.maxNewTokens) && long(position) != long(contextCap_)) {
            if (stop.stop_requested()) return tl::unexpected(AnyError(Cancelled{}));
            NDArray ids(model_.idsDescriptor.resolvingDynamicDimensions({1, 1}));
            const std::int64_t fed = sequence[position];
            CoreAIWhisperPipeline::writeIntegers(std::span(&fed, 1), ids);
            NDArray at(model_.positionDescriptor.resolvingDynamicDimensions(model_.positionDescriptor.shape));
            const std::int64_t where = std::int64_t(position);
            CoreAIWhisperPipeline::writeIntegers(std::span(&where, 1), at);
            NDArray logits(model_.logitsDescriptor.resolvingDynamicDimensions({1, 1, model_.vocabularySize}));
            InferenceViews outputs{{"logits", &logits}};
            const InferenceInputs inputs{
                {"decoder_input_ids", &ids}, {"encoder_hidden_states", &encoded}, {"cache_position", &at}};
            if (auto ran = model_.decoder.run(inputs, stateViews_, outputs, stop); !ran)
                return tl::unexpected(ran.error());
            ++metrics.decoderSteps;
            // More of the prompt is waiting, so these logits are ignored: the next token is
            // already known.
            if (position + 1 < sequence.size()) {
                ++position;
                continue;
            }

            const std::optional<std::vector<float>> scores = CoreAIWhisperPipeline::lastLogits(logits);
            if (!scores)
                return tl::unexpected(
                    AnyError(CoreAIEngineFault::signatureUnexpected("the decoder's logits are not 32-bit floats")));
            // Nothing to choose from fails the run, as a plainly wrong result: sampling would pick token 0 every step.
            if (scores->empty())
                return tl::unexpected(AnyError(CoreAIEngineFault::signatureUnexpected("the decoder gave no logits")));
            std::optional<float> noSpeech;
            // The no-speech probability is asked for at the first choice of an attempt alone,
            // before any generated token has been fed.
            const std::optional<std::int32_t> probe = firstChoice ? std::optional(t.noSpeech) : std::nullopt;
            const CoreAIDecoding::SampledToken choice =
                CoreAIDecoding::sampleToken(*scores, suppressed_, t.timeBegin, lastTimestamp, options_.fallback.topK,
                                            generator_, temperature, probe, &noSpeech);
            // step_ counts choices and runs on across rungs and windows, whereas
            // metrics.decoderSteps also counts the steps inside the prompt.
            if (stepObserver_) stepObserver_(step_, *scores, choice.token);
            ++step_;
            if (firstChoice) {
                attempt.noSpeechProb = noSpeech.value_or(0.0f);
                attempt.firstTokenLogProbTooLow = options_.fallback.firstTokenLogProbThreshold &&
                                                  choice.logProb < *options_.fallback.firstTokenLogProbThreshold;
                firstChoice = false;
            }
            if (choice.token == t.endOfText) {
                // The end token's log probability joins the average though the token itself is not
                // kept, so logProbs can be one longer than tokens. Tokens at -0.2 and -0.4 with an
                // end at -0.6 average -0.4.
                attempt.logProbs.push_back(choice.logProb);
                break;
            }
            sequence.push_back(choice.token);
            attempt.tokens.push_back(choice.token);
            attempt.logProbs.push_back(choice.logProb);
            if (choice.token >= t.timeBegin) lastTimestamp = choice.token;
            // Looks at text tokens alone, so timestamps between the repeats do not hide a loop.
            // The token that completes the repeat has already been kept.
            if (CoreAIDecoding::endsInRepeat(textTokens(attempt.tokens, t.specialBegin), 2, 8, 3)) {
                attempt.stoppedByLoop = true;
                break;
            }
            ++position;
        }

        float sum = 0;
        for (float lp : attempt.logProbs) sum += lp;
        attempt.avgLogProb = attempt.logProbs.empty() ? 0.0f : sum / float(attempt.logProbs.size());
        attempt.compressionRatio = CoreAIDecoding::compressionRatio(textTokens(attempt.tokens, t.specialBegin));
        const CoreAIVerdict verdict = options_.fallback.judge(attempt);
        // Stored before the verdict is acted on, so when the last rung also asks for a retry, its
        // attempt is the one returned. The judge must run first, as the move empties the attempt.
        window.kept = std::move(attempt);
        if (verdict.decision != CoreAIDecision::retry) break;
        ++metrics.temperatureFallbacks;
    }
    return window;
}

} // namespace quillotte
