/*
 * Transcribes samples window by window with the decoder loop written out in place: each window is
 * padded, turned into mel features and encoded once, then decoded token by token at one
 * temperature after another until the verdict is no longer a retry. The decoder's state arrays
 * serve all attempts, while the generator, the step index and the metrics run on across windows.
 * Inference happens inside one blocking callable per window; the coroutine reads its results only
 * after awaiting it. The kept tokens settle where the next window starts and which text precedes
 * it.
 */
#include "DictationSpeech/CoreAI/CoreAIWhisperPipeline.h"

#include "DictationSpeech/CoreAI/CoreAIDecoding.h"
#include "DictationSpeech/CoreAI/CoreAIEngineFault.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillotte {

namespace {

using platform::InferenceInputs;
using platform::InferenceViews;
using platform::NDArray;
using platform::NDArrayScalarType;

constexpr int sampleRate = 16000;
constexpr std::int64_t shortestAudio = 1600; // 0.1 s

double secondsSince(const UptimeClock& clock, MonotonicTime start) {
    return double(clock.now().nanoseconds - start.nanoseconds) / 1e9;
}

// Keeps the order and drops specialBegin itself along with everything above it: with specialBegin
// 100, {7, 100, 9} becomes {7, 9}.
std::vector<std::int32_t> textTokens(const std::vector<std::int32_t>& tokens, std::int32_t specialBegin) {
    std::vector<std::int32_t> out;
    for (std::int32_t t : tokens)
        if (t < specialBegin) out.push_back(t);
    return out;
}

// Cleaning runs on the joined string rather than on each piece, so a double space at a seam is
// merged too: "b" followed by " a" gives "b a".
std::string joinedTexts(const std::vector<std::string>& texts) {
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) joined += (i ? " " : "") + texts[i];
    std::string single;
    for (std::size_t i = 0; i < joined.size(); ++i) {
        if (joined[i] == ' ' && i + 1 < joined.size() && joined[i + 1] == ' ') {
            single += ' ';
            ++i;
            continue;
        }
        single += joined[i];
    }
    return trimmingWhiteSpaceAndNewlines(single);
}

} // namespace

Task<tl::expected<CoreAIWhisperPipeline::Transcription, AnyError>> CoreAIWhisperPipeline::transcribe(
    std::vector<float> samples, std::vector<std::string> contextualStrings, CoreAIDecodeOptions options,
    StepObserver stepObserver) const {
    // Not bound to the caller's executor: the front end's work runs on the pool.
    co_await hop(defaultPool());
    const CoreAIWhisperTokens& t = tokens_;

    // The decoder's cache, made once and cleared for every attempt.
    std::vector<NDArray> stateArrays;
    stateArrays.reserve(stateDescriptors_.size());
    for (const auto& state : stateDescriptors_) {
        stateArrays.emplace_back(state.descriptor);
        zeroFill(stateArrays.back());
    }
    InferenceViews stateViews;
    // The views hold raw pointers into stateArrays, so they are made only after the vector has its
    // final size. Adding an array later could move the elements and leave these pointers dangling.
    for (std::size_t i = 0; i < stateArrays.size(); ++i) stateViews.emplace(stateDescriptors_[i].name, &stateArrays[i]);

    // The range is tested before the cast, because converting NaN or a double too large for the
    // integer type is undefined behaviour.
    const double windowProduct = options.windowSeconds * sampleRate;
    // A window that is not a positive, finite length falls back to 30 s.
    const std::int64_t windowSamples =
        std::isfinite(windowProduct) && windowProduct >= 1 && windowProduct < double(std::numeric_limits<std::int32_t>::max())
            ? std::int64_t(windowProduct)
            : std::int64_t(CoreAIMelBasis::windowSamples);
    // Limits the text carried over from the previous window. A contextLength of 448 allows at most
    // 223 tokens; one of 2 gives 0 and smaller ones go negative, which the test on promptBudget
    // below treats as nothing to carry.
    const int promptBudget = std::min(options.maxPromptTokens, options.contextLength / 2 - 1);

    std::vector<std::int32_t> initialPrompt;
    if (!contextualStrings.empty() && double(samples.size()) / sampleRate <= options.maxPromptedSeconds) {
        std::vector<std::string> chosen;
        for (const auto& term : contextualStrings) {
            if (characterCount(term) < 4) continue;
            if (long(chosen.size()) >= long(options.maxPromptTerms)) break;
            std::vector<std::string> candidate = chosen;
            candidate.push_back(term);
            std::string text = " ";
            for (std::size_t i = 0; i < candidate.size(); ++i) text += (i ? ", " : "") + candidate[i];
            // The whole list is encoded again for each added term, since the token count of the
            // joined text need not be the sum of its parts. chosen and initialPrompt change
            // together and only after the limit is met, so a term that does not fit leaves the
            // previous prompt intact.
            auto ids = vocabulary_.encode(text);
            if (long(ids.size()) > long(options.maxInitialPromptTokens)) break;
            chosen = std::move(candidate);
            initialPrompt = std::move(ids);
        }
    }

    const std::set<std::int32_t> suppressed = t.suppressed();
    // Seeded once per call and not reset between attempts or windows.
    std::uint64_t generator = options.seed;
    // Timing starts here, so decodeSeconds leaves out the building of the prompt.
    const MonotonicTime started = environment_.clock.now();
    CoreAITranscriptionMetrics metrics;
    const std::int64_t total = std::int64_t(samples.size());
    if (total <= shortestAudio) {
        metrics.decodeSeconds = secondsSince(environment_.clock, started);
        co_return Transcription{"", metrics};
    }

    // Positions fed to the decoder stay below this: a contextLength of 448 gives 447, so the last
    // one run is 446. The floor of 0 matters because the loop tests for inequality, and a negative
    // cap would never be met.
    const int contextCap = std::max(options.contextLength - 1, 0);
    std::int64_t seek = 0;
    long step = 0;
    std::vector<std::string> texts;
    std::vector<std::int32_t> previousTextTokens;
    // Without the ladder there is one attempt at temperature 0, and its result is kept whatever
    // the verdict.
    const std::vector<float> ladder =
        options.useFallbackLadder ? options.fallback.temperatureLadder() : std::vector<float>{0.0f};

    while (true) {
        if (isCancelled()) co_return tl::unexpected(AnyError(Cancelled{}));
        const std::int64_t windowLength = std::min(windowSamples, total - seek);
        // One window (its features, the encoder and every attempt) runs as one
        // piece of blocking work: a hop per decoder run would cost more than
        // the run on a busy machine. A cancellation reaches it through the
        // stop token, checked before each decoder run.
        CoreAIAttempt kept;
        double encoderTime = 0;
        // Captures by reference, including kept and encoderTime, which carry the results out. That
        // holds only because the coroutine awaits this callable before those locals go out of
        // scope.
        auto decodeWindow = [&](std::stop_token stop) -> tl::expected<void, AnyError> {
            if (stop.stop_requested()) return tl::unexpected(AnyError(Cancelled{}));
            // The buffer has the full window length whatever audio is left, so a last stretch of
            // 20000 samples is followed by zeros up to windowSamples.
            std::vector<float> window(std::size_t(windowSamples), 0.0f);
            std::copy_n(samples.begin() + std::ptrdiff_t(seek), std::size_t(windowLength), window.begin());
            const std::vector<float> features = basis_.logMel(window);
            NDArray mel(melDescriptor_.resolvingDynamicDimensions({1, CoreAIMelBasis::melBins, CoreAIMelBasis::frames}));
            if (mel.scalarType() == NDArrayScalarType::float32) {
                auto out = mel.elements<float>();
                std::copy_n(features.begin(), std::min(out.size(), features.size()), out.begin());
            }
            NDArray encoded(encoderOutDescriptor_.resolvingDynamicDimensions(encoderOutDescriptor_.shape));
            InferenceViews noStates;
            InferenceViews encoderOutputs{{"encoder_hidden_states", &encoded}};
            const MonotonicTime encodeStart = environment_.clock.now();
            // Run once per window, outside the temperature loop: all attempts read the same
            // encoded array.
            if (auto ran = encoderFunction_->run({{"input_features", &mel}}, noStates, encoderOutputs, stop); !ran)
                return tl::unexpected(ran.error());
            encoderTime = secondsSince(environment_.clock, encodeStart);

            for (std::size_t rung = 0; rung < ladder.size(); ++rung) {
                const float temperature = ladder[rung];
                for (auto& state : stateArrays) zeroFill(state);
                // Declared inside the rung, so timestamps and the first-token checks of a rejected
                // attempt do not reach the next one.
                std::optional<std::int32_t> lastTimestamp;
                bool firstChoice = true;
                CoreAIAttempt attempt;
                attempt.temperature = temperature;

                // The initial prompt opens the history of every window and is not counted against
                // promptBudget. Of the previous text the end is taken: 300 tokens with a budget of
                // 223 leave the last 223.
                std::vector<std::int32_t> history = initialPrompt;
                if (promptBudget > 0) {
                    const std::size_t carried = std::min(previousTextTokens.size(), std::size_t(promptBudget));
                    history.insert(history.end(), previousTextTokens.end() - std::ptrdiff_t(carried), previousTextTokens.end());
                }
                std::vector<std::int32_t> sequence;
                // startOfPrev is sent only when there is history to introduce. Five history tokens
                // make a sequence of 1 + 5 + 3 = 9; with none, it is just the three opening
                // tokens.
                if (!history.empty()) {
                    sequence.push_back(t.startOfPrev);
                    sequence.insert(sequence.end(), history.begin(), history.end());
                }
                sequence.insert(sequence.end(), {t.startOfTranscript, t.language, t.transcribe});

                std::size_t position = 0;
                // position is the index of the token fed in this run, and sequence always reaches
                // at least that far. The token limit counts chosen tokens only, while the context
                // cap counts the prompt as well.
                while (long(attempt.tokens.size()) < long(options.maxNewTokens) && long(position) != long(contextCap)) {
                    if (stop.stop_requested()) return tl::unexpected(AnyError(Cancelled{}));
                    NDArray ids(idsDescriptor_.resolvingDynamicDimensions({1, 1}));
                    const std::int64_t fed = sequence[position];
                    writeIntegers(std::span(&fed, 1), ids);
                    NDArray at(positionDescriptor_.resolvingDynamicDimensions(positionDescriptor_.shape));
                    const std::int64_t where = std::int64_t(position);
                    writeIntegers(std::span(&where, 1), at);
                    NDArray logits(logitsDescriptor_.resolvingDynamicDimensions({1, 1, vocabularySize_}));
                    InferenceViews outputs{{"logits", &logits}};
                    const InferenceInputs inputs{
                        {"decoder_input_ids", &ids}, {"encoder_hidden_states", &encoded}, {"cache_position", &at}};
                    if (auto ran = decoderFunction_->run(inputs, stateViews, outputs, stop); !ran)
                        return tl::unexpected(ran.error());
                    ++metrics.decoderSteps;
                    // While prompt tokens remain, a run only fills the states and its scores are
                    // ignored. With nine tokens, positions 0 to 7 pass through here and the first
                    // token is chosen from the scores at position 8. decoderSteps counts these
                    // runs; step does not.
                    if (position + 1 < sequence.size()) {
                        ++position;
                        continue;
                    }

                    const std::optional<std::vector<float>> scores = lastLogits(logits);
                    if (!scores)
                        return tl::unexpected(AnyError(
                            CoreAIEngineFault::signatureUnexpected("the decoder's logits are not 32-bit floats")));
                    std::optional<float> noSpeech;
                    // The no-speech probability is asked for at the first choice of an attempt
                    // only; later calls pass no probe.
                    const std::optional<std::int32_t> probe = firstChoice ? std::optional(t.noSpeech) : std::nullopt;
                    const CoreAIDecoding::SampledToken choice =
                        CoreAIDecoding::sampleToken(*scores, suppressed, t.timeBegin, lastTimestamp, options.fallback.topK,
                                                    generator, temperature, probe, &noSpeech);
                    if (stepObserver) stepObserver(step, *scores, choice.token);
                    ++step;
                    if (firstChoice) {
                        attempt.noSpeechProb = noSpeech.value_or(0.0f);
                        // Stays false when no threshold is set, so the check is optional.
                        attempt.firstTokenLogProbTooLow = options.fallback.firstTokenLogProbThreshold &&
                                                          choice.logProb < *options.fallback.firstTokenLogProbThreshold;
                        firstChoice = false;
                    }
                    if (choice.token == t.endOfText) {
                        // The end token's log probability joins the average although the token
                        // itself is not kept. Four tokens and an end token are therefore averaged
                        // over five values.
                        attempt.logProbs.push_back(choice.logProb);
                        break;
                    }
                    sequence.push_back(choice.token);
                    attempt.tokens.push_back(choice.token);
                    attempt.logProbs.push_back(choice.logProb);
                    if (choice.token >= t.timeBegin) lastTimestamp = choice.token;
                    // Tested after each added token, on text tokens only, so special tokens
                    // between two repeats do not hide them. The repeated tokens stay in the
                    // attempt here; cutting them is decided after the window.
                    if (CoreAIDecoding::endsInRepeat(textTokens(attempt.tokens, t.specialBegin), 2, 8, 3)) {
                        attempt.stoppedByLoop = true;
                        break;
                    }
                    // Moves to the token just appended, which the next run feeds.
                    ++position;
                }

                float sum = 0;
                for (float lp : attempt.logProbs) sum += lp;
                // An attempt can end without a single choice, for instance when the cap is met
                // within the prompt; the test avoids dividing by zero.
                attempt.avgLogProb = attempt.logProbs.empty() ? 0.0f : sum / float(attempt.logProbs.size());
                attempt.compressionRatio = CoreAIDecoding::compressionRatio(textTokens(attempt.tokens, t.specialBegin));
                const CoreAIVerdict verdict = options.fallback.judge(attempt);
                // Stored before the verdict is acted on, so if every rung asks for a retry the
                // last attempt still stands. judge has to come first, as the move empties attempt.
                kept = std::move(attempt);
                if (verdict.decision != CoreAIDecision::retry) break;
                ++metrics.temperatureFallbacks;
            }
            return {};
        };
        tl::expected<void, AnyError> decoded = co_await runBlocking(environment_.blocking, std::move(decodeWindow));
        if (!decoded) co_return tl::unexpected(decoded.error());

        ++metrics.windows;
        // Looks at the kept attempt alone, so a loop in an attempt that was then retried is not
        // counted.
        if (kept.stoppedByLoop) {
            ++metrics.loopGuardStops;
            if (options.cutRepeatedTail) kept.tokens = CoreAIDecoding::cutRepeatedTail(std::move(kept.tokens));
        }
        // windowLength is the real audio length, not the padded one, so the segmentation is not
        // given the zeros as audio.
        const CoreAIDecoding::Segmentation segmentation =
            CoreAIDecoding::segmentsAndSeek(kept.tokens, seek, windowLength, t.timeBegin, double(sampleRate));
        for (const auto& range : segmentation.segments) {
            const std::span<const std::int32_t> slice(kept.tokens.data() + range.start, range.end - range.start);
            std::string text = vocabulary_.decode(slice, t.specialBegin);
            if (!text.empty()) texts.push_back(std::move(text));
        }
        previousTextTokens = textTokens(kept.tokens, t.specialBegin);
        metrics.encoderSeconds += encoderTime;
        // Tested before seek is updated, which guarantees that more than 1600 samples remain for
        // each further window and that the copy above starts inside samples.
        if (segmentation.nextSeek >= total - shortestAudio) break;
        seek = segmentation.nextSeek;
    }

    metrics.decodeSeconds = secondsSince(environment_.clock, started);
    co_return Transcription{joinedTexts(texts), metrics};
}

} // namespace quillotte
