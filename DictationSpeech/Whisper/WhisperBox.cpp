/*
 * Builds Whisper pipelines and runs their blocking calls on the pool, so that the awaiting
 * coroutine's thread stays free. Each operation packs what it needs into a local Body that owns
 * its data and hands it to runBlocking; a pipeline failure comes back as an AnyError, or as no
 * text from a preview. A whole-recording decode builds its prompt first, transcribes, and then may
 * decode silent stretches again with options derived from the same set. Sample counts are turned
 * into seconds at a fixed 16000 samples per second, so audio has to arrive at that rate.
 */
#include "DictationSpeech/Whisper/WhisperBox.h"

#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationSpeech/Whisper/WhisperWindowRepair.h"

namespace quillotte {

using platform::WhisperComputeUnits;
using platform::WhisperDecodingOptions;
using platform::WhisperFailure;

platform::WhisperPipelineConfiguration WhisperBox::servingConfiguration(const std::filesystem::path& folder,
                                                                        SpeechModelStage stage) {
    platform::WhisperPipelineConfiguration c;
    c.modelFolder = folder.string();
    const auto units = stage == SpeechModelStage::neuralEngine ? WhisperComputeUnits::cpuAndNeuralEngine : WhisperComputeUnits::cpuAndGPU;
    // The first entry stays on cpuAndGPU in both stages; the second and third follow the stage, so
    // the two configurations differ in those alone.
    c.compute = {WhisperComputeUnits::cpuAndGPU, units, units};
    c.load = true;
    return c;
}

// Starts from the neural engine's serving configuration so that the copy is compiled for the same
// folder and compute units a later load asks for. The two flags alone differ: prewarm is on and
// load is off.
platform::WhisperPipelineConfiguration WhisperBox::compileConfiguration(const std::filesystem::path& folder) {
    platform::WhisperPipelineConfiguration c = servingConfiguration(folder, SpeechModelStage::neuralEngine);
    c.prewarm = true;
    c.load = false;
    return c;
}

Task<tl::expected<std::shared_ptr<WhisperBox>, AnyError>> WhisperBox::make(std::shared_ptr<platform::WhisperFacility> facility,
                                                                           BlockingPool& blocking, std::filesystem::path folder,
                                                                           SpeechModelStage stage) {
    // Body owns the facility and the configuration, so the job on the pool thread refers to
    // nothing in the caller.
    struct Body {
        std::shared_ptr<platform::WhisperFacility> facility;
        platform::WhisperPipelineConfiguration configuration;
        tl::expected<std::shared_ptr<platform::WhisperPipeline>, WhisperFailure> operator()(std::stop_token) const {
            return facility->createPipeline(configuration);
        }
    };
    Body body{std::move(facility), servingConfiguration(folder, stage)};
    auto pipeline = co_await runBlocking(blocking, std::move(body));
    if (!pipeline) co_return tl::unexpected(AnyError(pipeline.error()));
    co_return std::make_shared<WhisperBox>(std::move(*pipeline), stage, blocking);
}

Task<tl::expected<void, AnyError>> WhisperBox::compileNeuralEngineCopy(std::shared_ptr<platform::WhisperFacility> facility,
                                                                       BlockingPool& blocking, std::filesystem::path folder) {
    struct Body {
        std::shared_ptr<platform::WhisperFacility> facility;
        platform::WhisperPipelineConfiguration configuration;
        tl::expected<void, WhisperFailure> operator()(std::stop_token) const {
            // The pipeline is a local of the job, so this reference to it is dropped on the pool
            // thread and success or failure is the only thing that goes back.
            auto pipeline = facility->createPipeline(configuration);
            if (!pipeline) return tl::unexpected(pipeline.error());
            return {};
        }
    };
    Body body{std::move(facility), compileConfiguration(folder)};
    auto built = co_await runBlocking(blocking, std::move(body));
    if (!built) co_return tl::unexpected(AnyError(built.error()));
    co_return tl::expected<void, AnyError>{};
}

// The job holds its own reference, which keeps the pipeline object alive during the call.
// pipeline_ is not cleared, so other holders of the box still point to the same object, now told
// to unload its models.
Task<void> WhisperBox::unload() {
    struct Body {
        std::shared_ptr<platform::WhisperPipeline> pipeline;
        void operator()(std::stop_token) const { pipeline->unloadModels(); }
    };
    Body body{pipeline_};
    co_await runBlocking(blocking_, std::move(body));
}

// The base for the preview and repair options too: a setting added here reaches those decodes
// unless they override it.
WhisperDecodingOptions WhisperBox::wholeRecordingOptions(const std::string& language, const WhisperDecodingSettings& s,
                                                         std::vector<int> promptTokens) {
    WhisperDecodingOptions o;
    o.language = language;
    o.temperature = s.temperature;
    o.temperatureIncrementOnFallback = s.temperatureIncrementOnFallback;
    o.temperatureFallbackCount = s.temperatureFallbackCount;
    o.windowClipTime = s.windowClipTime;
    o.promptTokens = std::move(promptTokens);
    o.compressionRatioThreshold = s.compressionRatioThreshold;
    o.logProbThreshold = s.logProbThreshold;
    o.firstTokenLogProbThreshold = s.firstTokenLogProbThreshold;
    o.noSpeechThreshold = s.noSpeechThreshold;
    o.chunkingByVoiceActivity = s.chunking == WhisperChunking::vad;
    return o;
}

// Shares language, thresholds, temperature and clip time with the whole-recording decode, so
// preview text comes from similar rules. The prompt is empty, the fallback count is zero and the
// increment is fixed at 0.2, whatever the settings hold.
WhisperDecodingOptions WhisperBox::previewOptions(const std::string& language, const WhisperDecodingSettings& s) {
    WhisperDecodingOptions o = wholeRecordingOptions(language, s, {});
    o.temperatureIncrementOnFallback = 0.2f;
    o.temperatureFallbackCount = 0;
    o.chunkingByVoiceActivity = false;
    return o;
}

// Takes its argument by value, so the caller's options keep their prompt and threshold. Language,
// temperature, fallbacks and the other thresholds stay as they were in the first decode.
WhisperDecodingOptions WhisperBox::repairOptions(WhisperDecodingOptions whole) {
    whole.promptTokens.clear();
    whole.firstTokenLogProbThreshold.reset();
    return whole;
}

WhisperDecodingOptions WhisperBox::warmUpOptions() {
    WhisperDecodingOptions o;
    o.skipSpecialTokens = false;
    // The warm-up's second of tone fills 50 encoder positions: running those
    // alone (not the whole 30 s window) and a few tokens of one decoder at
    // one temperature still goes through every weight and sets up the
    // buffers, for a fraction of a real decode's time.
    o.audioContext = 64;
    o.maximumTokensPerSegment = 4;
    o.topK = 1;
    o.temperatureFallbackCount = 0;
    return o;
}

// Grows the list one string at a time and encodes the whole joined text on each try, because the
// token counts of separate strings need not add up to the count of the joined text. Earlier
// strings take priority over later ones.
std::vector<int> WhisperBox::promptTokens(const platform::WhisperPipeline& pipeline, const std::vector<std::string>& strings,
                                          std::size_t sampleCount) {
    // 90 s is 1,440,000 samples; exactly that many still get a prompt, one more does not.
    if (strings.empty() || double(sampleCount) / 16000.0 > maximumPromptAudioSeconds || !pipeline.hasTokenizer()) return {};
    std::vector<std::string> accepted;
    // The text begins with a space and puts a comma and a space between parts: "alpha" and "beta"
    // give " alpha, beta".
    const auto joined = [](const std::vector<std::string>& parts) {
        std::string text = " ";
        for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? ", " : "") + parts[i];
        return text;
    };
    for (const std::string& candidate : strings) {
        // Short strings are skipped before the cap is tested, so they use up none of the 20
        // places.
        if (characterCount(candidate) < 4) continue;
        if (int(accepted.size()) >= maximumPromptStrings) break;
        std::vector<std::string> trial = accepted;
        trial.push_back(candidate);
        auto tokens = pipeline.encode(joined(trial));
        // The first string that does not fit, or cannot be encoded, ends the search; later,
        // shorter ones are not tried. With 60 tokens accepted and a trial of 67, the 60-token list
        // stands.
        if (!tokens || int(tokens->size()) > maximumPromptTokens) break;
        // Replaced only after the trial has passed, so accepted stays within the token limit.
        accepted = std::move(trial);
    }
    if (accepted.empty()) return {};
    // A failed encoding here gives an empty prompt and does not fail the decode.
    auto tokens = pipeline.encode(joined(accepted));
    return tokens ? *tokens : std::vector<int>{};
}

// Looks for stretches without text, decodes each one again from its own slice of the samples and
// merges what it finds into the segments. Without gaps, or when the second pass yields nothing,
// the segments come back as they were.
tl::expected<std::vector<TranscriptSegment>, WhisperFailure> WhisperBox::repairLostWindows(
    platform::WhisperPipeline& pipeline, const std::vector<TranscriptSegment>& segments, const std::vector<float>& samples,
    const WhisperDecodingOptions& options, std::stop_token stop) {
    const double duration = double(samples.size()) / 16000.0;
    const auto gaps = WhisperWindowRepair::gaps(segments, duration, WhisperWindowRepair::minimumGap);
    if (gaps.empty()) return segments;
    const WhisperDecodingOptions redo = repairOptions(options);
    std::vector<TranscriptSegment> gapSegments;
    for (const auto& gap : gaps) {
        // Negative times are raised to zero before the cast, since converting a negative double to
        // an unsigned type is undefined. The end is also held to the recording: a gap from 12.5 s
        // to 20 s in 18 s of audio gives samples 200000 to 288000, not 320000.
        const std::size_t first = std::size_t(std::max(0.0, gap.start * 16000.0));
        const std::size_t last = std::min(samples.size(), std::size_t(std::max(0.0, gap.end * 16000.0)));
        // The order test comes first because the subtraction is unsigned and would wrap to a huge
        // length if last were below first.
        if (last <= first || last - first < WhisperWindowRepair::minimumGapSamples) continue;
        // The empty progress keeps a gap's partial text from reaching the listener as if it were
        // the whole text so far.
        auto result = pipeline.transcribe(std::span<const float>(samples).subspan(first, last - first), redo, {}, stop);
        // One failed gap ends the repair with an error, and decode then returns that error in
        // place of the first pass.
        if (!result) return tl::unexpected(result.error());
        // Times in the slice count from its start, so the gap's start is added: 1.5 s in a gap
        // that begins at 12.5 s becomes 14 s.
        for (const auto& s : *result) gapSegments.push_back(WhisperDecode::segment(s, gap.start));
    }
    if (gapSegments.empty()) return segments;
    return WhisperWindowRepair::merge(segments, gapSegments);
}

Task<tl::expected<WhisperDecode, AnyError>> WhisperBox::decode(std::vector<float> samples, std::vector<std::string> strings,
                                                              std::string language, WhisperDecodingSettings settings,
                                                              Progress progress) {
    // Owns the samples for the whole job, because the repair slices the same buffer after the
    // first transcription.
    struct Body {
        std::shared_ptr<platform::WhisperPipeline> pipeline;
        std::vector<float> samples;
        std::vector<std::string> strings;
        std::string language;
        WhisperDecodingSettings settings;
        Progress progress;
        tl::expected<WhisperDecode, WhisperFailure> operator()(std::stop_token stop) const {
            const auto options = wholeRecordingOptions(language, settings, promptTokens(*pipeline, strings, samples.size()));
            const platform::WhisperPipeline::Progress report = progress ? platform::WhisperPipeline::Progress(progress)
                                                                        : platform::WhisperPipeline::Progress();
            auto result = pipeline->transcribe(samples, options, report, stop);
            if (!result) return tl::unexpected(result.error());
            WhisperDecode decode = WhisperDecode::from(*result);
            if (settings.repairsLostWindows) {
                auto repaired = repairLostWindows(*pipeline, decode.segments, samples, options, stop);
                if (!repaired) return tl::unexpected(repaired.error());
                // Only the segments are replaced; the no-speech probability remains that of the
                // first pass.
                decode.segments = std::move(*repaired);
            }
            return decode;
        }
    };
    // Aggregate initialisation goes by position, so these values must keep the order of Body's
    // members.
    Body body{pipeline_, std::move(samples), std::move(strings), std::move(language), std::move(settings), std::move(progress)};
    auto decoded = co_await runBlocking(blocking_, std::move(body));
    if (!decoded) co_return tl::unexpected(AnyError(decoded.error()));
    co_return std::move(*decoded);
}

Task<std::optional<std::string>> WhisperBox::previewDecode(std::vector<float> window, std::string language,
                                                           WhisperDecodingSettings settings) {
    struct Body {
        std::shared_ptr<platform::WhisperPipeline> pipeline;
        std::vector<float> window;
        WhisperDecodingOptions options;
        std::optional<std::string> operator()(std::stop_token stop) const {
            auto result = pipeline->transcribe(window, options, {}, stop);
            if (!result) return std::nullopt;
            std::string text;
            // Texts are joined with no separator, so spacing comes from the model: " Hello" and "
            // world" give "Hello world" once the outer space is trimmed.
            for (const auto& s : *result) text += s.text;
            text = trimmingWhiteSpaceAndNewlines(text);
            // Text of nothing but white space counts as none, so the caller sees the same result
            // as for a failed decode.
            if (text.empty()) return std::nullopt;
            return text;
        }
    };
    Body body{pipeline_, std::move(window), previewOptions(language, settings)};
    auto text = co_await runBlocking(blocking_, std::move(body));
    co_return text;
}

} // namespace quillotte
