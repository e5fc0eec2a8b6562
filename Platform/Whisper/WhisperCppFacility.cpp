/*
 * Checks a model folder, loads its model through whisper.cpp and turns samples into timed text
 * segments. createPipeline goes step by step: placement, folder check, a walk through the file's
 * structure, then the load itself, whose context the new pipeline owns and frees. Each pipeline
 * decodes one request at a time, while a reader-writer lock keeps the context alive until the
 * calls using it are done. whisper.cpp gives details of a failure as log lines, so the log
 * callback collects the current thread's errors in a vector that load and decode each install
 * around their call and add to the failure text.
 */
#include "Platform/Whisper/WhisperCppFacility.h"

#include "Platform/Log/Logger.h"
#include "Platform/Whisper/WhisperModelFolder.h"

#include <fmt/format.h>
#include <ggml-backend.h>
#include <ggml.h>
#include <whisper.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>

namespace quillotte::platform {

namespace {

// Error lines whisper.cpp logs on the current thread while one load runs.
thread_local std::vector<std::string>* capturedErrors = nullptr;

// Error lines reach the waiting vector only when whisper.cpp logs them on the thread that made the
// call; lines from other threads go just to the log, as capturedErrors is null there.
void onWhisperLog(ggml_log_level level, const char* text, void*) {
    std::string line = text ? text : "";
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    if (line.empty()) return;
    if (level == GGML_LOG_LEVEL_ERROR && capturedErrors) capturedErrors->push_back(line);
    static const Logger log("Whisper");
    if (level >= GGML_LOG_LEVEL_WARN) log.debug("%{public}s", line);
}

void installLog() {
    static std::once_flag once;
    std::call_once(once, [] { whisper_log_set(onWhisperLog, nullptr); });
}

// whisper.cpp trusts the file it reads: it sizes its buffers from the
// header and, on a file cut short, fails only after allocating them (and
// does not give all of that back). So the file's layout is walked first,
// without reading the weights: header, mel filters, vocabulary, then every
// tensor's header and the length of its data.
std::optional<std::string> structureProblem(const std::string& file) {
    // No value means the layout holds; otherwise the text names the first problem found. The
    // unique_ptr closes the file on each return.
    std::unique_ptr<std::FILE, decltype(&std::fclose)> f(std::fopen(file.c_str(), "rb"), &std::fclose);
    if (!f) return fmt::format("{} cannot be opened", file);
    std::fseek(f.get(), 0, SEEK_END);
    const long long size = std::ftell(f.get());
    std::fseek(f.get(), 0, SEEK_SET);
    // The position is counted here: asking the stream for it, or seeking
    // past each of the vocabulary's tens of thousands of short words, costs
    // a system call and a new buffer read every time.
    long long at = 0;
    const auto read32 = [&](std::int32_t& v) {
        if (std::fread(&v, sizeof v, 1, f.get()) != 1) return false;
        at += static_cast<long long>(sizeof v);
        return true;
    };
    char scratch[4096];
    // Refuses to pass the end of the file, which fseek alone would allow. Short stretches are read
    // into scratch; longer ones are sought over: 80 by 201 mel filter values of 4 bytes are 64320
    // bytes, well above the 4096 of scratch.
    const auto skip = [&](long long bytes) {
        if (bytes < 0 || at + bytes > size) return false;
        if (bytes <= static_cast<long long>(sizeof scratch)) {
            if (std::fread(scratch, 1, std::size_t(bytes), f.get()) != std::size_t(bytes)) return false;
        } else if (std::fseek(f.get(), long(bytes), SEEK_CUR) != 0) {
            return false;
        }
        at += bytes;
        return true;
    };
    const std::string shortFile = fmt::format("{} is cut short: it is not a whole Whisper model", file);
    std::int32_t magic = 0;
    std::int32_t h[11] = {};
    if (!read32(magic)) return fmt::format("{} is too short to be a Whisper model", file);
    if (std::uint32_t(magic) != 0x67676d6cu) return fmt::format("{} is not a ggml Whisper model (bad magic)", file);
    for (auto& v : h)
        if (!read32(v)) return fmt::format("{} is too short to be a Whisper model", file);
    const auto within = [](std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; };
    // The order of the && terms matters: h[3] and h[7] are known to be at least 1 before they
    // divide h[2] and h[6]. With h[2] = 512 and h[3] = 8 the remainder is 0 and that term passes;
    // with h[3] = 7 it is 1 and the header is refused.
    const bool sane = within(h[0], 1, 1 << 20) && within(h[1], 1, 1 << 16) && within(h[2], 1, 1 << 14) &&
                      within(h[3], 1, 1024) && within(h[4], 1, 256) && within(h[5], 1, 1 << 16) &&
                      within(h[6], 1, 1 << 14) && within(h[7], 1, 1024) && within(h[8], 1, 256) && within(h[9], 1, 1024) &&
                      h[2] == h[6] && h[2] % h[3] == 0 && h[6] % h[7] == 0 && within(h[10], 0, 1 << 20);
    if (!sane) return fmt::format("{} has a damaged header", file);
    std::int32_t mels = 0, fft = 0, words = 0;
    if (!read32(mels) || !read32(fft) || mels < 0 || fft < 0 || !skip(4LL * mels * fft)) return shortFile;
    if (!read32(words) || words < 0) return shortFile;
    for (std::int32_t i = 0; i < words; ++i) {
        std::int32_t length = 0;
        // A negative length turns into a huge unsigned one, -1 into 4294967295, which skip refuses
        // in any file shorter than that. A length of 0 is accepted.
        if (!read32(length) || !skip(std::uint32_t(length))) return shortFile;
    }
    // The tensor count follows from h[4] and h[8]: with 6 in both, 7 + 90 + 4 + 144 = 245. A file
    // cut exactly between two tensors passes the length checks of the loop below, and only this
    // count reveals it.
    const long long expected = 7LL + 15LL * h[4] + 4LL + 24LL * h[8];
    long long tensors = 0;
    while (at < size) {
        std::int32_t dims = 0, nameLength = 0, type = 0;
        if (!read32(dims) || !read32(nameLength) || !read32(type)) return shortFile;
        // Retired type numbers within the range have size zero; they are refused here, before the
        // size computation below uses their block size as a divisor.
        if (!within(dims, 1, 4) || !within(nameLength, 1, 256) || !within(type, 0, GGML_TYPE_COUNT - 1) ||
            ggml_type_size(ggml_type(type)) == 0)
            return fmt::format("{} has a damaged tensor header", file);
        long long elements = 1;
        for (std::int32_t d = 0; d < dims; ++d) {
            std::int32_t n = 0;
            if (!read32(n) || n < 1) return shortFile;
            elements *= n;
        }
        // Quantized types store whole blocks, so the multiplication has to come before the
        // division: 512 elements of Q5_0, 22 bytes per block of 32, take 512 * 22 / 32 = 352
        // bytes, while 22 / 32 first would give 0.
        const long long bytes = elements * static_cast<long long>(ggml_type_size(ggml_type(type))) / ggml_blck_size(ggml_type(type));
        if (!skip(nameLength) || !skip(bytes)) return shortFile;
        ++tensors;
    }
    if (tensors != expected) return fmt::format("{} holds {} of the {} tensors of its shape", file, tensors, expected);
    return std::nullopt;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += (out.empty() ? "" : "; ") + l;
    return out;
}

class WhisperCppPipeline final : public WhisperPipeline {
public:
    WhisperCppPipeline(whisper_context* context, std::string folder, int threads)
        : context_(context), folder_(std::move(folder)), threads_(threads) {}
    ~WhisperCppPipeline() override { unloadModels(); }

    bool hasTokenizer() const override { return true; }

    tl::expected<std::vector<int>, WhisperFailure> encode(std::string_view text) const override {
        std::shared_lock lifetime(lifetime_);
        if (!context_) return tl::unexpected(unloaded());
        const std::string owned(text);
        // Asked with no room, whisper.cpp answers minus the count it needs.
        const int needed = -whisper_tokenize(context_, owned.c_str(), nullptr, 0);
        if (needed <= 0) return std::vector<int>{};
        // A text of 3 tokens answered -3 above, so there is room for 4 here and count comes back
        // as 3.
        std::vector<whisper_token> tokens(std::size_t(needed) + 1);
        const int count = whisper_tokenize(context_, owned.c_str(), tokens.data(), int(tokens.size()));
        if (count < 0)
            return tl::unexpected(WhisperFailure{WhisperError::tokenizeFailed, "whisper.cpp could not tokenize the text"});
        return std::vector<int>(tokens.begin(), tokens.begin() + count);
    }

    tl::expected<std::vector<WhisperSegment>, WhisperFailure> transcribe(std::span<const float> samples,
                                                                         const WhisperDecodingOptions& options,
                                                                         const Progress& progress,
                                                                         std::stop_token stop) override {
        // Held from before the wait for a turn until the result is read out, so the context
        // checked on the next line stays valid throughout, also for a caller still queued.
        std::shared_lock lifetime(lifetime_);
        if (!context_) return tl::unexpected(unloaded());
        {
            std::unique_lock lock(turnMutex_);
            // False comes back only when stop was requested while another decode still had the
            // turn. If the turn is free, an already stopped request goes on into run, which
            // watches the token itself.
            if (!turn_.wait(lock, stop, [&] { return !busy_; }))
                return tl::unexpected(WhisperFailure{WhisperError::cancelled, "the transcription was cancelled"});
            busy_ = true;
        }
        // Runs without turnMutex_, guarded by busy_ instead, so that waiting callers can still
        // wake and leave when their own stop is requested.
        auto result = run(samples, options, progress, stop);
        {
            std::lock_guard lock(turnMutex_);
            busy_ = false;
        }
        turn_.notify_one();
        return result;
    }

    // Waits for running and queued calls to let go of the shared lock, then frees. Clearing the
    // pointer makes a second call, or the destructor after an explicit unload, do nothing, and
    // lets later calls answer with an error.
    void unloadModels() override {
        std::unique_lock lifetime(lifetime_);
        if (context_) whisper_free(context_);
        context_ = nullptr;
    }

private:
    // What the C callbacks get through their void pointer. It lives on run's stack, which is
    // enough because whisper_full calls them only until it returns.
    struct Callbacks {
        const Progress* progress;
        std::stop_token stop;
    };

    static WhisperFailure unloaded() {
        return WhisperFailure{WhisperError::notAWhisperModel, "the pipeline's models were unloaded"};
    }

    // The caller must hold lifetime_ and the turn: the context keeps a single set of results,
    // which the next decode replaces.
    tl::expected<std::vector<WhisperSegment>, WhisperFailure> run(std::span<const float> samples,
                                                                  const WhisperDecodingOptions& o,
                                                                  const Progress& progress, std::stop_token stop) {
        whisper_full_params p = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
        p.n_threads = threads_;
        p.translate = o.translate;
        // whisper.cpp gets bare pointers to the language and the prompt tokens, so the options
        // must outlive whisper_full.
        p.language = o.language.c_str();
        p.detect_language = o.detectLanguage;
        p.print_progress = false;
        p.print_realtime = false;
        p.print_timestamps = o.verbose;
        p.print_special = !o.skipSpecialTokens;
        p.no_timestamps = o.withoutTimestamps;
        p.token_timestamps = o.wordTimestamps;
        p.temperature = o.temperature;
        // With an increment of zero whisper.cpp has just the starting temperature to try, so a
        // fallback count of 0 switches retries off.
        p.temperature_inc = o.temperatureFallbackCount > 0 ? o.temperatureIncrementOnFallback : 0.0f;
        p.greedy.best_of = std::max(1, o.topK);
        p.max_initial_ts = o.maxInitialTimestamp.value_or(0.0f);
        p.prompt_tokens = o.promptTokens.empty() ? nullptr : o.promptTokens.data();
        p.prompt_n_tokens = int(o.promptTokens.size());
        p.suppress_blank = o.suppressBlank;
        p.suppress_nst = false;
        // Off thresholds are values the comparisons never meet.
        p.entropy_thold = o.compressionRatioThreshold.value_or(0.0f);
        p.logprob_thold = o.logProbThreshold.value_or(-INFINITY);
        p.no_speech_thold = o.noSpeechThreshold.value_or(2.0f);
        p.audio_ctx = std::max(0, o.audioContext);
        p.max_tokens = std::max(0, o.maximumTokensPerSegment);
        // Declared outside the block because p keeps a pointer to its characters until
        // whisper_full has ended.
        std::string vadModel;
        if (o.chunkingByVoiceActivity) {
            vadModel = folder_ + "/" + std::string(WhisperModelFolder::voiceActivityModelFileName);
            std::error_code ec;
            if (!std::filesystem::is_regular_file(vadModel, ec))
                return tl::unexpected(WhisperFailure{WhisperError::voiceActivityModelMissing,
                                                     fmt::format("chunking by voice activity needs {} in {}",
                                                                 WhisperModelFolder::voiceActivityModelFileName, folder_)});
            p.vad = true;
            p.vad_model_path = vadModel.c_str();
        }
        Callbacks callbacks{&progress, stop};
        // The two callbacks have opposite senses: true from this one aborts the computation, while
        // false from encoder_begin_callback stops before the encoder starts.
        p.abort_callback = [](void* data) { return static_cast<Callbacks*>(data)->stop.stop_requested(); };
        p.abort_callback_user_data = &callbacks;
        p.encoder_begin_callback = [](whisper_context*, whisper_state*, void* data) {
            return !static_cast<Callbacks*>(data)->stop.stop_requested();
        };
        p.encoder_begin_callback_user_data = &callbacks;
        if (progress) {
            // Each report carries the whole text so far, not just the new part: after segments
            // "Hello" and " world" the second call gets "Hello world".
            p.new_segment_callback = [](whisper_context*, whisper_state* state, int, void* data) {
                std::string text;
                const int n = whisper_full_n_segments_from_state(state);
                for (int i = 0; i < n; ++i) text += whisper_full_get_segment_text_from_state(state, i);
                (*static_cast<Callbacks*>(data)->progress)(text);
            };
            p.new_segment_callback_user_data = &callbacks;
        }

        std::vector<std::string> errors;
        // Points at a local vector, so it has to be reset before this function returns;
        // std::exception is caught below so that the reset is reached.
        capturedErrors = &errors;
        int code = 0;
        try {
            code = whisper_full(context_, p, samples.data(), int(samples.size()));
        } catch (const std::exception& e) {
            errors.push_back(e.what());
            code = -100;
        }
        capturedErrors = nullptr;
        // Tested before the code, since an aborted decode also ends with a failure code and would
        // otherwise be reported as decodeFailed. A stop that arrives just after a completed decode
        // discards its result as well.
        if (stop.stop_requested())
            return tl::unexpected(WhisperFailure{WhisperError::cancelled, "the transcription was cancelled"});
        if (code != 0)
            return tl::unexpected(WhisperFailure{
                WhisperError::decodeFailed,
                fmt::format("whisper.cpp could not transcribe (code {}){}{}", code, errors.empty() ? "" : ": ", joined(errors))});
        std::vector<WhisperSegment> segments;
        const int n = whisper_full_n_segments(context_);
        for (int i = 0; i < n; ++i) {
            // whisper.cpp counts segment bounds in hundredths of a second.
            segments.push_back(WhisperSegment{whisper_full_get_segment_text(context_, i),
                                              float(whisper_full_get_segment_t0(context_, i)) / 100.0f,
                                              float(whisper_full_get_segment_t1(context_, i)) / 100.0f,
                                              whisper_full_get_segment_no_speech_prob(context_, i)});
        }
        return segments;
    }

    mutable std::shared_mutex lifetime_;
    whisper_context* context_;
    std::string folder_;
    int threads_;
    std::mutex turnMutex_;
    std::condition_variable_any turn_;
    bool busy_ = false;
};

// A pipeline built only to prepare a placement: it holds no model.
class EmptyPipeline final : public WhisperPipeline {
public:
    bool hasTokenizer() const override { return false; }
    tl::expected<std::vector<int>, WhisperFailure> encode(std::string_view) const override {
        return tl::unexpected(WhisperFailure{WhisperError::notAWhisperModel, "the pipeline holds no model"});
    }
    tl::expected<std::vector<WhisperSegment>, WhisperFailure> transcribe(std::span<const float>,
                                                                         const WhisperDecodingOptions&, const Progress&,
                                                                         std::stop_token) override {
        return tl::unexpected(WhisperFailure{WhisperError::notAWhisperModel, "the pipeline holds no model"});
    }
    void unloadModels() override {}
};

} // namespace

std::shared_ptr<WhisperCppFacility> WhisperCppFacility::create(Options options) {
    installLog();
    int threads = options.threads;
    // hardware_concurrency may answer 0 when the count is unknown, which the clamp turns into 1
    // thread; 16 become 8. A positive setting is taken as it is, even above 8.
    if (threads <= 0) threads = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    bool accelerator = false;
    for (std::size_t i = 0; i < ggml_backend_dev_count(); ++i)
        if (ggml_backend_dev_type(ggml_backend_dev_get(i)) == GGML_BACKEND_DEVICE_TYPE_ACCEL) accelerator = true;
    return std::shared_ptr<WhisperCppFacility>(new WhisperCppFacility(threads, options.flashAttention, accelerator));
}

// An accelerator device found at creation stands in for the neural engine; every value other than
// cpuAndGPU depends on it.
bool WhisperCppFacility::supports(WhisperComputeUnits units) const {
    return units == WhisperComputeUnits::cpuAndGPU || hasAccelerator_;
}

tl::expected<std::shared_ptr<WhisperPipeline>, WhisperFailure> WhisperCppFacility::createPipeline(
    const WhisperPipelineConfiguration& configuration) {
    for (auto units : {configuration.compute.melCompute, configuration.compute.audioEncoderCompute,
                       configuration.compute.textDecoderCompute}) {
        if (!supports(units))
            return tl::unexpected(WhisperFailure{WhisperError::placementUnavailable,
                                                 "this machine has no accelerator device for the neural engine placement"});
    }
    if (auto verified = WhisperModelFolder::verify(configuration.modelFolder); !verified)
        return tl::unexpected(verified.error());
    // Reached only after the placement and folder checks, so preparing without loading still
    // reports those failures.
    if (!configuration.load) return std::shared_ptr<WhisperPipeline>(std::make_shared<EmptyPipeline>());

    whisper_context_params params = whisper_context_default_params();
    params.use_gpu = true;
    params.flash_attn = flashAttention_;
    const std::string file = configuration.modelFolder + "/" + std::string(WhisperModelFolder::modelFileName);
    if (auto problem = structureProblem(file)) return tl::unexpected(WhisperFailure{WhisperError::notAWhisperModel, *problem});
    std::vector<std::string> errors;
    capturedErrors = &errors;
    whisper_context* context = nullptr;
    try {
        context = whisper_init_from_file_with_params(file.c_str(), params);
    } catch (const std::exception& e) {
        errors.push_back(e.what());
    }
    capturedErrors = nullptr;
    // An exception leaves context null too, so both kinds of failure end here.
    if (!context)
        return tl::unexpected(WhisperFailure{
            WhisperError::notAWhisperModel,
            fmt::format("{} is not a Whisper model whisper.cpp can read{}{}", file, errors.empty() ? "" : ": ", joined(errors))});
    return std::shared_ptr<WhisperPipeline>(std::make_shared<WhisperCppPipeline>(context, configuration.modelFolder, threads_));
}

} // namespace quillotte::platform
