/*
 * Loads a Whisper encoder and decoder through the model cache, checks that their signatures offer
 * what decoding needs, and turns 16 kHz samples into text one window at a time. Loading takes the
 * encoder first, then the decoder, and ends in make, which fills the pipeline before any caller
 * holds it; transcribe is const and keeps its changing state in locals. Its loop hands each window
 * to a CoreAIWindowDecoder on the blocking pool, cuts the returned tokens into segments, and lets
 * the segmentation decide where the next window starts.
 */
#include "DictationSpeech/CoreAI/CoreAIWhisperPipeline.h"

#include "DictationSpeech/CoreAI/CoreAIDecoding.h"
#include "DictationSpeech/CoreAI/CoreAIEngineFault.h"
#include "DictationSpeech/CoreAI/CoreAIWindowDecoder.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace quillotte {

namespace {

using platform::NDArray;
using platform::NDArrayDescriptor;
using platform::NDArrayScalarType;

platform::ComputeUnitKind computeUnit(CoreAIComputePreference preference) {
    switch (preference) {
    case CoreAIComputePreference::cpu: return platform::ComputeUnitKind::cpu;
    case CoreAIComputePreference::gpu: return platform::ComputeUnitKind::gpu;
    case CoreAIComputePreference::neuralEngine: return platform::ComputeUnitKind::neuralEngine;
    }
    // Reached only by a value outside the three enumerators. The switch has no default, so a
    // compiler can warn when an enumerator is added without a case.
    return platform::ComputeUnitKind::cpu;
}

// Folds two kinds of absence, no such value and a value that is not an array, into one nullopt, so
// make needs a single test per name.
std::optional<NDArrayDescriptor> arrayOf(const std::optional<platform::ValueDescriptor>& value) {
    if (!value || !value->ndArray) return std::nullopt;
    return value->ndArray;
}

// The subtraction happens on the nanosecond counts, before the conversion to double: a difference
// of 1,500,000,000 gives 1.5.
double secondsSince(const UptimeClock& clock, MonotonicTime start) {
    return double(clock.now().nanoseconds - start.nanoseconds) / 1e9;
}

// The cache by the app-group rule: the group's when it yields one, else the process's.
std::shared_ptr<platform::AIModelCache> chooseCache(platform::CoreAIRuntime& runtime,
                                                    const std::optional<std::string>& appGroup, bool* fellBack) {
    // fellBack is written only when a group was given and yielded no cache, so the caller must
    // start it at false. It may be null when the caller has no use for the answer.
    if (appGroup) {
        if (auto cache = runtime.cache(*appGroup)) return cache;
        if (fellBack) *fellBack = true;
    }
    return runtime.defaultCache();
}

constexpr int sampleRate = 16000;
// Used at both ends of transcribe: input of at most this many samples gives empty text, and the
// window loop stops once no more than this is left.
constexpr std::int64_t shortestAudio = 1600; // 0.1 s

// Decoded pieces may bring their own leading space, so joining can double it: " Hello" and "
// world" join to " Hello  world", which comes out as "Hello world" after the pair is merged and
// the ends are trimmed.
std::string joinedTexts(const std::vector<std::string>& texts) {
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) joined += (i ? " " : "") + texts[i];
    std::string single;
    for (std::size_t i = 0; i < joined.size(); ++i) {
        if (joined[i] == ' ' && i + 1 < joined.size() && joined[i + 1] == ' ') {
            single += ' ';
            // Steps over the second space of the pair; the loop's own increment steps over the
            // first.
            ++i;
            continue;
        }
        single += joined[i];
    }
    return trimmingWhiteSpaceAndNewlines(single);
}

} // namespace

// tokens_ is built from the member vocabulary_, since the parameter has been moved from by then.
// This relies on vocabulary_ being declared before tokens_ in the class, because members are
// initialised in declaration order whatever the order written here.
CoreAIWhisperPipeline::CoreAIWhisperPipeline(Environment environment, std::string variant, CoreAIVocabulary vocabulary,
                                             CoreAIMelBasis basis, std::vector<CoreAILoadMetric> loadMetrics)
    : environment_(std::move(environment)), log_("CoreAI"), variant_(std::move(variant)), basis_(std::move(basis)),
      vocabulary_(std::move(vocabulary)), tokens_(vocabulary_), loadMetrics_(std::move(loadMetrics)) {}

tl::expected<std::shared_ptr<CoreAIWhisperPipeline>, AnyError> CoreAIWhisperPipeline::make(
    Environment environment, std::string variant, std::shared_ptr<platform::AIModel> encoder,
    std::shared_ptr<platform::AIModel> decoder, CoreAIVocabulary vocabulary, CoreAIMelBasis basis,
    std::vector<CoreAILoadMetric> loadMetrics) {
    // The constructor is private, so std::make_shared cannot reach it. The object stays local
    // until every check has passed; an early error return destroys it half filled, and no caller
    // ever sees a pipeline without its functions.
    std::shared_ptr<CoreAIWhisperPipeline> p(new CoreAIWhisperPipeline(std::move(environment), std::move(variant),
                                                                       std::move(vocabulary), std::move(basis),
                                                                       std::move(loadMetrics)));
    const auto fault = [](std::string reason) {
        return tl::unexpected(AnyError(CoreAIEngineFault::signatureUnexpected(std::move(reason))));
    };
    const std::string encoderMessage = "the encoder has no input_features/encoder_hidden_states";
    const std::string decoderMessage = "the decoder has no decoder_input_ids/cache_position/logits";

    auto encoderFunction = encoder->loadFunction("main");
    // An error from loadFunction goes back unchanged, while a null function or a missing
    // descriptor becomes a signature fault. Both encoder and decoder follow this order, so the
    // pointer is tested before it is stored.
    if (!encoderFunction) return tl::unexpected(encoderFunction.error());
    const auto encoderSignature = encoder->functionDescriptor("main");
    if (!*encoderFunction || !encoderSignature) return fault(encoderMessage);
    const auto mel = arrayOf(encoderSignature->input("input_features"));
    const auto encoded = arrayOf(encoderSignature->output("encoder_hidden_states"));
    if (!mel || !encoded) return fault(encoderMessage);

    auto decoderFunction = decoder->loadFunction("main");
    if (!decoderFunction) return tl::unexpected(decoderFunction.error());
    const auto decoderSignature = decoder->functionDescriptor("main");
    if (!*decoderFunction || !decoderSignature) return fault(decoderMessage);
    const auto ids = arrayOf(decoderSignature->input("decoder_input_ids"));
    const auto position = arrayOf(decoderSignature->input("cache_position"));
    const auto logits = arrayOf(decoderSignature->output("logits"));
    if (!ids || !position || !logits) return fault(decoderMessage);

    const auto names = decoderSignature->stateNames();
    // Any other count is refused, with the number found in the message. The order of the names is
    // kept in stateDescriptors_.
    if (names.size() != 8) return fault(fmt::format("expected 8 Float16 states, found {}", names.size()));
    for (const auto& name : names) {
        const auto state = arrayOf(decoderSignature->state(name));
        if (!state) return fault("state " + name + " is not an NDArray");
        p->stateDescriptors_.push_back({name, *state});
    }

    p->encoderFunction_ = *encoderFunction;
    p->decoderFunction_ = *decoderFunction;
    p->melDescriptor_ = *mel;
    p->encoderOutDescriptor_ = *encoded;
    p->idsDescriptor_ = *ids;
    p->positionDescriptor_ = *position;
    p->logitsDescriptor_ = *logits;
    // The last dimension of the logits is the number of scores per position, so a shape of (1, 1,
    // 100) gives 100 whatever the vocabulary holds. Only a descriptor with no dimensions at all
    // falls back to the vocabulary's own count.
    p->vocabularySize_ = logits->shape.empty() ? std::int64_t(p->vocabulary_.tokens.size()) : logits->shape.back();
    return p;
}

// Parameters come by value because a coroutine's frame must own what it reads after a suspension.
// metrics is the exception: the caller must keep the vector alive until the task has finished, as
// load does by awaiting it at once.
Task<tl::expected<std::shared_ptr<platform::AIModel>, AnyError>> CoreAIWhisperPipeline::loadModel(
    Environment environment, std::string name, std::filesystem::path url, CoreAIComputePreference preference,
    std::shared_ptr<platform::AIModelCache> cache, std::vector<CoreAILoadMetric>* metrics, platform::Logger log) {
    const platform::SpecializationOptions options{computeUnit(preference)};
    // Asked first, so it tells whether the specialisation comes from the cache.
    const bool cached = cache->contains(url, options).value_or(false);
    const MonotonicTime start = environment.clock.now();
    std::shared_ptr<platform::CoreAIRuntime> runtime = environment.runtime;
    // The runtime here (ggml) blocks while it loads where Core AI's specialisation suspends: the blocking pool.
    auto specialise = [runtime, url, options, cache](std::stop_token) {
        return runtime->specialize(url, options, *cache, platform::ModelCachePolicy::persistent);
    };
    tl::expected<std::shared_ptr<platform::AIModel>, AnyError> model =
        co_await runBlocking(environment.blocking, std::move(specialise));
    // A failed load returns before its metric is added, so the list holds successful loads only.
    if (!model) co_return tl::unexpected(model.error());
    const double seconds = secondsSince(environment.clock, start);
    metrics->push_back(CoreAILoadMetric{name, seconds, cached});
    log.info("loaded %{public}s prefer=%{public}s cached=%{bool,public}d seconds=%{public}f", name,
             std::string(caseName(preference)), cached, seconds);
    co_return *model;
}

Task<tl::expected<std::shared_ptr<CoreAIWhisperPipeline>, AnyError>> CoreAIWhisperPipeline::load(
    Environment environment, CoreAIAssetLocation location, CoreAIVocabulary vocabulary, CoreAIMelBasis basis,
    std::optional<std::string> appGroup) {
    const platform::Logger log("CoreAI");
    bool fellBack = false;
    // Chosen once, so both models go through the same cache.
    std::shared_ptr<platform::AIModelCache> cache = chooseCache(*environment.runtime, appGroup, &fellBack);
    if (fellBack) log.info("no App Group model cache; using the process cache");
    std::vector<CoreAILoadMetric> metrics;
    // The two loads run one after the other, which fixes the order of the metrics as encoder,
    // decoder. An encoder failure returns before the decoder is touched.
    tl::expected<std::shared_ptr<platform::AIModel>, AnyError> encoder = co_await loadModel(
        environment, "encoder", location.encoder, location.encoderCompute, cache, &metrics, log);
    if (!encoder) co_return tl::unexpected(encoder.error());
    tl::expected<std::shared_ptr<platform::AIModel>, AnyError> decoder = co_await loadModel(
        environment, "decoder", location.decoder, location.decoderCompute, cache, &metrics, log);
    if (!decoder) co_return tl::unexpected(decoder.error());
    co_return make(environment, location.variant, std::move(*encoder), std::move(*decoder), std::move(vocabulary),
                   std::move(basis), std::move(metrics));
}

void CoreAIWhisperPipeline::clearModelCache(platform::CoreAIRuntime& runtime, const CoreAIAssetLocation& location,
                                            const std::optional<std::string>& appGroup) {
    const platform::Logger log("CoreAI");
    std::shared_ptr<platform::AIModelCache> cache = chooseCache(runtime, appGroup, nullptr);
    // Holds pointers to the paths inside location, so nothing is copied; the table must not
    // outlive the call.
    const std::pair<const char*, std::pair<const std::filesystem::path*, CoreAIComputePreference>> models[] = {
        {"encoder", {&location.encoder, location.encoderCompute}},
        {"decoder", {&location.decoder, location.decoderCompute}},
    };
    for (const auto& [name, model] : models) {
        const auto [url, preference] = model;
        // First the entry for the compute unit the location names, then every entry for the same
        // path, which also covers specialisations made under another preference. A failure is
        // logged and the loop goes on, so trouble with the encoder does not keep the decoder's
        // entries in place.
        if (auto removed = cache->deleteEntry(*url, {computeUnit(preference)}); !removed)
            log.error("could not clear the %{public}s entry for %{public}s: %{public}s", std::string(name),
                      std::string(caseName(preference)), removed.error().description());
        if (auto removed = cache->deleteEntries(*url); !removed)
            log.error("could not clear every %{public}s entry: %{public}s", std::string(name), removed.error().description());
    }
    log.notice("cleared the model cache for variant %{public}s", location.variant);
}

void CoreAIWhisperPipeline::zeroFill(NDArray& array) {
    // Every element type is zeroed, as a plainly wrong result otherwise: the decoder's states are float16, and left
    // as they were they would carry one attempt's keys and values into the next. Zero bits are zero in every type.
    auto bytes = array.bytes();
    std::fill(bytes.begin(), bytes.end(), std::byte{0});
}

void CoreAIWhisperPipeline::writeIntegers(std::span<const std::int64_t> values, NDArray& array) {
    // The shorter side sets the count: extra values are dropped, and elements past the last value
    // keep what they held.
    const std::size_t n = std::min(values.size(), array.count());
    if (array.scalarType() == NDArrayScalarType::int32) {
        auto out = array.elements<std::int32_t>();
        // The cast narrows, so values must fit in 32 bits. Token ids and positions are what
        // transcription writes.
        for (std::size_t i = 0; i < n; ++i) out[i] = std::int32_t(values[i]);
    } else if (array.scalarType() == NDArrayScalarType::int64) {
        auto out = array.elements<std::int64_t>();
        std::copy_n(values.begin(), n, out.begin());
    }
}

std::optional<std::vector<float>> CoreAIWhisperPipeline::lastLogits(const NDArray& array) {
    const auto& shape = array.shape();
    // None rather than an empty list, as a plainly wrong result: sampling from no scores picks token 0 every step.
    if (array.scalarType() != NDArrayScalarType::float32 || shape.size() < 2) return std::nullopt;
    const std::int64_t t = shape[shape.size() - 2];
    const std::int64_t v = shape.back();
    // No position gives an empty list, which stays distinct from nullopt: the type was readable,
    // there was just nothing to read.
    if (t <= 0 || v < 0) return std::vector<float>{};
    const auto& strides = array.strides();
    const std::int64_t st = strides[strides.size() - 2];
    const std::int64_t sv = strides.back();
    const auto elements = array.elements<float>();
    std::vector<float> out(static_cast<std::size_t>(v));
    // Strides are counted in elements, and going through them keeps the read right when rows are
    // padded. With shape (1, 3, 5) and strides (15, 5, 1), score 2 of the last position is element
    // 2 * 5 + 2 * 1 = 12. Leading dimensions are read at index 0.
    for (std::int64_t i = 0; i < v; ++i) out[std::size_t(i)] = elements[std::size_t((t - 1) * st + i * sv)];
    return out;
}

const platform::AudioFormat& CoreAIWhisperPipeline::audioFormat() {
    // A function-local static is built once, on first use and thread-safely, so the returned
    // reference stays valid for later callers.
    static const platform::AudioFormat format = platform::AudioFormat::monoFloat(16000);
    return format;
}

// samples is taken by value so that it lives in the coroutine frame; the spans handed to the
// blocking pool point into it across every suspension.
Task<tl::expected<CoreAIWhisperPipeline::Transcription, AnyError>>
CoreAIWhisperPipeline::transcribe(std::vector<float> samples, std::vector<std::string> contextualStrings,
                                  CoreAIDecodeOptions options, StepObserver stepObserver) const {
    // Not bound to the caller's executor: the front end's work runs on the pool.
    co_await hop(defaultPool());
    const CoreAIWhisperTokens& t = tokens_;

    // 30 seconds give 480000 samples. A product below 1, such as 0.00005 s giving 0.8, would
    // truncate to an empty window and so takes the fallback.
    const double windowProduct = options.windowSeconds * sampleRate;
    // A window that is not a positive, finite length falls back to 30 s.
    const std::int64_t windowSamples = std::isfinite(windowProduct) && windowProduct >= 1 &&
                                               windowProduct < double(std::numeric_limits<std::int32_t>::max())
                                           ? std::int64_t(windowProduct)
                                           : std::int64_t(CoreAIMelBasis::windowSamples);

    std::vector<std::int32_t> initialPrompt;
    // Terms are used only for short clips: 160000 samples count as 10 seconds and are compared
    // with maxPromptedSeconds.
    if (!contextualStrings.empty() && double(samples.size()) / sampleRate <= options.maxPromptedSeconds) {
        std::vector<std::string> chosen;
        for (const auto& term : contextualStrings) {
            // A short term is skipped and the search goes on, whereas reaching a limit ends it, so
            // earlier terms take precedence. "Ada", "Quillotte", "Brest" lead to " Quillotte,
            // Brest" if both limits allow it.
            if (characterCount(term) < 4) continue;
            if (long(chosen.size()) >= long(options.maxPromptTerms)) break;
            std::vector<std::string> candidate = chosen;
            candidate.push_back(term);
            std::string text = " ";
            for (std::size_t i = 0; i < candidate.size(); ++i) text += (i ? ", " : "") + candidate[i];
            auto ids = vocabulary_.encode(text);
            if (long(ids.size()) > long(options.maxInitialPromptTokens)) break;
            chosen = std::move(candidate);
            initialPrompt = std::move(ids);
        }
    }

    const MonotonicTime started = environment_.clock.now();
    CoreAITranscriptionMetrics metrics;
    const std::int64_t total = std::int64_t(samples.size());
    // Too little audio is not an error: the result is empty text, and neither model is run.
    if (total <= shortestAudio) {
        metrics.decodeSeconds = secondsSince(environment_.clock, started);
        co_return Transcription{"", metrics};
    }

    std::int64_t seek = 0;
    std::vector<std::string> texts;
    std::vector<std::int32_t> previousTextTokens;
    // Built once, outside the loop, and used for all windows of this call. initialPrompt and
    // stepObserver are moved from here and must not be read below.
    CoreAIWindowDecoder decoder({*encoderFunction_, *decoderFunction_, melDescriptor_, encoderOutDescriptor_,
                                 idsDescriptor_, positionDescriptor_, logitsDescriptor_, stateDescriptors_,
                                 vocabularySize_, basis_, tokens_, environment_.clock},
                                options, std::move(initialPrompt), std::move(stepObserver));

    while (true) {
        if (isCancelled()) co_return tl::unexpected(AnyError(Cancelled{}));
        // More than 1600 samples remain at the top of each round, so the length is positive. With
        // 500000 samples in all and seek at 480000, the last window is 20000 long.
        const std::int64_t windowLength = std::min(windowSamples, total - seek);
        // The runtime here (ggml) blocks where Core AI's runs suspend, so its runs go to the blocking pool.
        // One window (its features, the encoder and every attempt) runs as one
        // piece of blocking work: a hop per decoder run would cost more than
        // the run on a busy machine. A cancellation reaches it through the
        // stop token, checked before each decoder run.
        std::span<const float> audio(samples);
        // Capturing locals by reference works because the coroutine is suspended in its frame
        // until the work is done, and it touches neither metrics nor previousTextTokens in the
        // meantime.
        auto decodeWindow = [&decoder, audio, seek, windowLength, windowSamples, &previousTextTokens,
                             &metrics](std::stop_token stop) {
            return decoder.decode(audio, seek, windowLength, windowSamples, previousTextTokens, metrics, stop);
        };
        tl::expected<CoreAIWindowDecoder::Window, AnyError> decoded =
            co_await runBlocking(environment_.blocking, std::move(decodeWindow));
        // An error ends the whole transcription; text from earlier windows is dropped with it.
        if (!decoded) co_return tl::unexpected(decoded.error());
        CoreAIAttempt kept = std::move(decoded->kept);

        ++metrics.windows;
        if (kept.stoppedByLoop) {
            ++metrics.loopGuardStops;
            // The cut comes before segmentation because the segment ranges index into kept.tokens.
            // Shortening the list afterwards would leave them pointing past its end.
            if (options.cutRepeatedTail) kept.tokens = CoreAIDecoding::cutRepeatedTail(std::move(kept.tokens));
        }
        const CoreAIDecoding::Segmentation segmentation =
            CoreAIDecoding::segmentsAndSeek(kept.tokens, seek, windowLength, t.timeBegin, double(sampleRate));
        for (const auto& range : segmentation.segments) {
            const std::span<const std::int32_t> slice(kept.tokens.data() + range.start, range.end - range.start);
            std::string text = vocabulary_.decode(slice, t.specialBegin);
            // Empty pieces are left out, as each would add a stray separator when the texts are
            // joined.
            if (!text.empty()) texts.push_back(std::move(text));
        }
        // Replaced, not appended, so only the window just decoded is passed on as context. Taken
        // after the cut, so a removed repetition is not fed to the next window.
        previousTextTokens = CoreAIWindowDecoder::textTokens(kept.tokens, t.specialBegin);
        metrics.encoderSeconds += decoded->encoderSeconds;
        // With 500000 samples the limit is 498400: a next seek of 480000 goes on, 498400 ends the
        // loop. Termination rests on segmentsAndSeek moving the position forward.
        if (segmentation.nextSeek >= total - shortestAudio) break;
        seek = segmentation.nextSeek;
    }

    metrics.decodeSeconds = secondsSince(environment_.clock, started);
    co_return Transcription{joinedTexts(texts), metrics};
}

} // namespace quillotte
