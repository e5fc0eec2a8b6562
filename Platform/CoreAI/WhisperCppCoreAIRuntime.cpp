/*
 * Runs Whisper models through whisper.cpp behind the runtime's interfaces for models and
 * functions. Loading checks a package on disk, finds the digest of its weights and gets a context
 * from a registry keyed by that digest, so an encoder and a decoder package with identical weights
 * share one context. An encoder run leaves its result inside a whisper_state and attaches that
 * state to the output array as its residency; a decoder run takes the state back from the array it
 * is handed. The encoder must therefore run first, and its output array, or a copy, must reach the
 * decoder with the residency intact.
 */
#include "Platform/CoreAI/WhisperCppCoreAIRuntime.h"

#include "Platform/CoreAI/CoreAIRuntimeError.h"
#include "Platform/Crypto/Sha256.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <whisper.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace quillotte::platform {

namespace {

// The exact frame count the encoder accepts; a window of another length is refused, not padded.
constexpr int melFrames = 3000;

AnyError failure(CoreAIRuntimeError error, std::string detail) { return CoreAIRuntimeFailure{error, std::move(detail)}; }

// whisper.cpp trusts the header it reads; a file cut short or of another
// kind is caught here, before it sizes anything from the header.
std::optional<std::string> headerProblem(const std::filesystem::path& file) {
    // Reads 48 bytes, the magic and eleven 32-bit integers, and returns the reason for refusal, or
    // nothing when the header passes. The file is closed before the results are judged, so each
    // path releases it.
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return fmt::format("{} cannot be opened", file.string());
    std::uint32_t magic = 0;
    std::int32_t h[11] = {};
    const bool complete = std::fread(&magic, sizeof magic, 1, f) == 1 && std::fread(h, sizeof h, 1, f) == 1;
    std::fclose(f);
    if (!complete) return fmt::format("{} is too short to be a Whisper model", file.string());
    if (magic != 0x67676d6c) return fmt::format("{} is not a ggml Whisper model (bad magic)", file.string());
    const auto within = [](std::int32_t v, std::int32_t lo, std::int32_t hi) { return v >= lo && v <= hi; };
    // The order matters: the range checks on h[3] and h[7] come before the two remainders, and &&
    // stops at the first failure, so a zero there is refused instead of dividing by zero. With
    // h[2] at 384, an h[3] of 6 divides evenly and passes, while 7 is refused.
    const bool sane = within(h[0], 1, 1 << 20) && within(h[1], 1, 1 << 16) && within(h[2], 1, 1 << 14) &&
                      within(h[3], 1, 1024) && within(h[4], 1, 256) && within(h[5], 1, 1 << 16) &&
                      within(h[6], 1, 1 << 14) && within(h[7], 1, 1024) && within(h[8], 1, 256) && within(h[9], 1, 1024) &&
                      h[2] == h[6] && h[2] % h[3] == 0 && h[6] % h[7] == 0 && within(h[10], 0, 1 << 20);
    if (!sane) return fmt::format("{} has a damaged header", file.string());
    return std::nullopt;
}

// Which part of the model a package exposes as its "main" function; the weights file has the same
// name for both.
enum class Half { encoder, decoder };

struct Package {
    Half half;
    std::filesystem::path weights;
};

// Checks from the cheapest to the most specific: directory, function.json, the half it names,
// model.bin, then the header. A returned package thus has a regular weights file whose header
// passed.
tl::expected<Package, AnyError> readPackage(const std::filesystem::path& location) {
    std::error_code ec;
    // The error_code overload makes a failed lookup read as false instead of throwing, so it ends
    // in the same error as a missing directory.
    if (!std::filesystem::is_directory(location, ec))
        return tl::unexpected(failure(CoreAIRuntimeError::modelUnreadable,
                                      fmt::format("{} is not a model package", location.string())));
    std::ifstream in(location / "function.json", std::ios::binary);
    if (!in)
        return tl::unexpected(failure(CoreAIRuntimeError::modelUnreadable,
                                      fmt::format("{} has no function.json", location.string())));
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, malformed text gives a discarded value that is not an object. It then
    // falls through to an empty name and is reported like any other unknown half.
    const auto json = nlohmann::json::parse(text.str(), nullptr, false);
    const auto main = json.is_object() && json.contains("main") && json["main"].is_string()
                          ? json["main"].get<std::string>()
                          : std::string();
    if (main != "encoder" && main != "decoder")
        return tl::unexpected(failure(CoreAIRuntimeError::modelUnreadable,
                                      fmt::format("function.json of {} names no encoder or decoder", location.string())));
    Package package{main == "encoder" ? Half::encoder : Half::decoder, location / "model.bin"};
    if (!std::filesystem::is_regular_file(package.weights, ec))
        return tl::unexpected(failure(CoreAIRuntimeError::modelUnreadable,
                                      fmt::format("{} has no model.bin", location.string())));
    if (auto problem = headerProblem(package.weights))
        return tl::unexpected(failure(CoreAIRuntimeError::modelUnreadable, *problem));
    return package;
}

// One loaded model and the decoding states its windows are encoded into.
class SharedContext : public std::enable_shared_from_this<SharedContext> {
public:
    SharedContext(whisper_context* context, int threads) : context_(context), threads_(threads) {}
    // Spare states go before the context they were made from. No window can still hold a state at
    // this point, because each EncodedWindow owns a reference to this object.
    ~SharedContext() {
        for (whisper_state* s : free_) whisper_free_state(s);
        whisper_free(context_);
    }

    whisper_context* context() const { return context_; }
    int threads() const { return threads_; }

    // A state of its own for one window; back in the pool when released.
    whisper_state* take() {
        {
            // The lock covers just the pool. Making a new state happens outside it, so a slow
            // allocation does not hold up a window that is being released. The result is null when
            // whisper.cpp cannot make one.
            std::lock_guard lock(mutex_);
            if (!free_.empty()) {
                whisper_state* s = free_.back();
                free_.pop_back();
                return s;
            }
        }
        return whisper_init_state(context_);
    }
    // Takes ownership of the state, which must not be null: a pooled null would later be handed
    // out by take() as if it were a failure.
    void give(whisper_state* state) {
        std::lock_guard lock(mutex_);
        // Two spare states serve two transcriptions at once; more are freed.
        if (free_.size() < 2) {
            free_.push_back(state);
            return;
        }
        whisper_free_state(state);
    }

private:
    whisper_context* context_;
    int threads_;
    std::mutex mutex_;
    std::vector<whisper_state*> free_;
};

// The state that holds one window's encoding, kept by the encoder's output array.
class EncodedWindow final : public NDArrayResidency {
public:
    EncodedWindow(std::shared_ptr<SharedContext> owner, whisper_state* state) : owner(std::move(owner)), state(state) {}
    // The body runs before the members are destroyed, so the owner, and with it the context, is
    // still alive while the state is handed back.
    ~EncodedWindow() override { owner->give(state); }

    std::shared_ptr<SharedContext> owner;
    whisper_state* state;
    std::mutex decoding; // one decoder run at a time in this state
};

// Reads the first element and ignores the rest, widening int32 so that callers accept either
// integer type. An empty array or a float type gives nothing, which the decoder turns into
// invalidArguments.
std::optional<std::int64_t> integerAt(const NDArray& array) {
    if (array.count() == 0) return std::nullopt;
    if (array.scalarType() == NDArrayScalarType::int32) return array.elements<std::int32_t>()[0];
    if (array.scalarType() == NDArrayScalarType::int64) return array.elements<std::int64_t>()[0];
    return std::nullopt;
}

std::string shapeText(const std::vector<std::int64_t>& shape) {
    std::string out = "[";
    for (std::size_t i = 0; i < shape.size(); ++i) out += (i ? ", " : "") + std::to_string(shape[i]);
    return out + "]";
}

// Encodes one window of features. What the decoder needs stays in the whisper_state; the output
// array carries it as a residency and its own element is just a marker.
class EncoderFunction final : public InferenceFunction {
public:
    explicit EncoderFunction(std::shared_ptr<SharedContext> shared) : shared_(std::move(shared)) {}

    // The stop token is ignored, so a run that has started goes on until whisper.cpp returns.
    tl::expected<void, AnyError> run(const InferenceInputs& inputs, InferenceViews&, InferenceViews& outputViews,
                                     std::stop_token) override {
        whisper_context* ctx = shared_->context();
        const int mels = whisper_model_n_mels(ctx);
        auto in = inputs.find("input_features");
        auto out = outputViews.find("encoder_hidden_states");
        if (in == inputs.end() || !in->second || out == outputViews.end() || !out->second)
            return tl::unexpected(failure(CoreAIRuntimeError::invalidArguments,
                                          "the encoder takes input_features and writes encoder_hidden_states"));
        const NDArray& features = *in->second;
        const std::vector<std::int64_t> expected{1, mels, melFrames};
        if (features.scalarType() != NDArrayScalarType::float32 || features.shape() != expected)
            return tl::unexpected(failure(CoreAIRuntimeError::invalidArguments,
                                          fmt::format("input_features must be float32 {}, not {} {}", shapeText(expected),
                                                      caseName(features.scalarType()), shapeText(features.shape()))));
        // Taken only after the arguments are checked, so an invalid call costs no state. The null
        // check must precede the wrapping below, whose destructor would otherwise put a null into
        // the pool.
        whisper_state* state = shared_->take();
        if (!state) return tl::unexpected(failure(CoreAIRuntimeError::runFailed, "whisper.cpp could not make a state"));
        // From here the window owns the state, and the early returns below give it back to the
        // pool without further code.
        auto window = std::make_shared<EncodedWindow>(shared_, state);
        if (whisper_set_mel_with_state(ctx, state, features.elements<float>().data(), melFrames, mels) != 0)
            return tl::unexpected(failure(CoreAIRuntimeError::runFailed, "whisper.cpp refused the features"));
        if (whisper_encode_with_state(ctx, state, 0, shared_->threads()) != 0)
            return tl::unexpected(failure(CoreAIRuntimeError::runFailed, "whisper.cpp could not encode the window"));
        NDArray& encoding = *out->second;
        // The decoder never reads this number; it looks at the residency alone.
        if (encoding.scalarType() == NDArrayScalarType::int64 && encoding.count() >= 1) encoding.elements<std::int64_t>()[0] = 1;
        // Done last, so a failed run leaves the array's earlier window in place. Replacing a
        // residency releases the old window once no copy of the array and no running decoder holds
        // it.
        encoding.setResidency(std::move(window));
        return {};
    }

private:
    std::shared_ptr<SharedContext> shared_;
};

// Decodes one token per run. The keys and values live in the window's whisper_state; the caller's
// float16 states serve as per-position marks of what has been decoded, which lets a run refuse a
// position that would leave a gap.
class DecoderFunction final : public InferenceFunction {
public:
    explicit DecoderFunction(std::shared_ptr<SharedContext> shared) : shared_(std::move(shared)) {}

    tl::expected<void, AnyError> run(const InferenceInputs& inputs, InferenceViews& states, InferenceViews& outputViews,
                                     std::stop_token) override {
        whisper_context* ctx = shared_->context();
        const int textContext = whisper_n_text_ctx(ctx);
        const int vocabulary = whisper_n_vocab(ctx);
        auto ids = inputs.find("decoder_input_ids");
        auto position = inputs.find("cache_position");
        auto encoding = inputs.find("encoder_hidden_states");
        auto logits = outputViews.find("logits");
        if (ids == inputs.end() || !ids->second || position == inputs.end() || !position->second ||
            encoding == inputs.end() || !encoding->second || logits == outputViews.end() || !logits->second)
            return tl::unexpected(failure(CoreAIRuntimeError::invalidArguments,
                                          "the decoder takes decoder_input_ids, cache_position and "
                                          "encoder_hidden_states and writes logits"));
        // Both values are checked while still 64-bit wide, so the later narrowing to whisper_token
        // and int cannot change them.
        const auto token = integerAt(*ids->second);
        const auto at = integerAt(*position->second);
        if (!token || *token < 0 || *token >= vocabulary)
            return tl::unexpected(failure(CoreAIRuntimeError::invalidArguments, "decoder_input_ids holds no token of the vocabulary"));
        if (!at || *at < 0 || *at >= textContext)
            return tl::unexpected(failure(CoreAIRuntimeError::invalidArguments,
                                          fmt::format("cache_position must lie in 0 ... {}", textContext - 1)));
        // The cast gives null both for an array without a residency and for a residency of another
        // kind. Holding the pointer also keeps the state out of the pool until this run ends, even
        // if the caller drops the array.
        auto window = std::dynamic_pointer_cast<EncodedWindow>(encoding->second->residency());
        // Compares contexts, not packages: a state is used only with the context it was made from.
        if (!window || window->owner != shared_)
            return tl::unexpected(failure(CoreAIRuntimeError::invalidArguments,
                                          "encoder_hidden_states was not encoded by this model's encoder"));
        NDArray& out = *logits->second;
        if (out.scalarType() != NDArrayScalarType::float32 || out.count() != std::size_t(vocabulary))
            return tl::unexpected(failure(CoreAIRuntimeError::invalidArguments,
                                          fmt::format("logits must be float32 [1, 1, {}]", vocabulary)));
        const std::size_t p = std::size_t(*at);
        // Two states per text layer, a key and a value cache, so a model with 4 layers needs 8.
        // Names are not checked, only the count, type and size.
        if (states.size() != std::size_t(2 * whisper_model_n_text_layer(ctx)))
            return tl::unexpected(failure(CoreAIRuntimeError::invalidArguments,
                                          fmt::format("the decoder keeps {} states", 2 * whisper_model_n_text_layer(ctx))));
        for (auto& [name, state] : states) {
            if (!state || state->scalarType() != NDArrayScalarType::float16 || state->count() != std::size_t(textContext))
                return tl::unexpected(failure(CoreAIRuntimeError::invalidArguments,
                                              fmt::format("state {} must be float16 [1, {}]", name, textContext)));
            auto marks = state->elements<std::uint16_t>();
            // Each position before p must be marked. At p = 3, marks 0, 1 and 2 must be set; at p
            // = 0 nothing is required, so a new attempt may start over a used cache.
            for (std::size_t i = 0; i < p; ++i)
                if (marks[i] == 0)
                    return tl::unexpected(failure(CoreAIRuntimeError::invalidArguments,
                                                  fmt::format("cache_position {} skips position {}, which the cache does not hold", p, i)));
        }
        const whisper_token fed = whisper_token(*token);
        {
            // Held through the copy as well: the logits row belongs to the state, and another run
            // on a copy of the same encoding would overwrite it.
            std::lock_guard lock(window->decoding);
            if (whisper_decode_with_state(ctx, window->state, &fed, 1, int(p), shared_->threads()) != 0)
                return tl::unexpected(failure(CoreAIRuntimeError::runFailed, "whisper.cpp could not decode the token"));
            const float* row = whisper_get_logits_from_state(window->state);
            std::copy(row, row + vocabulary, out.elements<float>().begin());
        }
        // 1.0 is 0x3c00 as half bits; the check above needs only a value other than zero. Marks
        // change after a successful decode, so a failed run leaves them as they were.
        const std::uint16_t filled = floatToHalf(1.0f);
        for (auto& entry : states) {
            auto marks = entry.second->elements<std::uint16_t>();
            // whisper.cpp dropped the cells at and past the position.
            std::fill(marks.begin() + std::ptrdiff_t(p), marks.end(), std::uint16_t(0));
            // Rewinding shows the effect: after positions 0 to 4, a run at 2 clears the marks from
            // 2 on and sets 2 again. Position 3 may follow, but 4 is refused until 3 has run.
            marks[p] = filled;
        }
        return {};
    }

private:
    std::shared_ptr<SharedContext> shared_;
};

// Presents one half of a shared context as a model with the single function "main". The functions
// it hands out hold the context themselves, so they may outlive the model.
class WhisperCppModel final : public AIModel {
public:
    WhisperCppModel(Half half, std::shared_ptr<SharedContext> shared) : half_(half), shared_(std::move(shared)) {}

    tl::expected<std::shared_ptr<InferenceFunction>, AnyError> loadFunction(std::string_view name) override {
        // An unknown name is a success holding a null pointer, not an error, so callers must test
        // the pointer too.
        if (name != "main") return std::shared_ptr<InferenceFunction>();
        if (half_ == Half::encoder) return std::shared_ptr<InferenceFunction>(std::make_shared<EncoderFunction>(shared_));
        return std::shared_ptr<InferenceFunction>(std::make_shared<DecoderFunction>(shared_));
    }

    std::optional<InferenceFunctionDescriptor> functionDescriptor(std::string_view name) const override {
        if (name != "main") return std::nullopt;
        whisper_context* ctx = shared_->context();
        const auto array = [](std::vector<std::int64_t> shape, NDArrayScalarType type) {
            return ValueDescriptor{NDArrayDescriptor{std::move(shape), type}};
        };
        InferenceFunctionDescriptor d;
        // One description for the encoder's output and the decoder's input, so the two signatures
        // cannot drift apart. It is a single integer because the encoding itself stays in the
        // residency.
        const auto encoding = array({1}, NDArrayScalarType::int64);
        if (half_ == Half::encoder) {
            d.inputs.emplace("input_features", array({1, whisper_model_n_mels(ctx), melFrames}, NDArrayScalarType::float32));
            d.outputs.emplace("encoder_hidden_states", encoding);
            return d;
        }
        d.inputs.emplace("decoder_input_ids", array({1, 1}, NDArrayScalarType::int32));
        d.inputs.emplace("cache_position", array({1}, NDArrayScalarType::int32));
        d.inputs.emplace("encoder_hidden_states", encoding);
        d.outputs.emplace("logits", array({1, 1, whisper_n_vocab(ctx)}, NDArrayScalarType::float32));
        // Key and value alternate by layer: key_cache_0, value_cache_0, key_cache_1 and so on. The
        // shapes and the count are those the decoder's run insists on.
        for (int layer = 0; layer < whisper_model_n_text_layer(ctx); ++layer) {
            d.states.emplace_back(fmt::format("key_cache_{}", layer), array({1, whisper_n_text_ctx(ctx)}, NDArrayScalarType::float16));
            d.states.emplace_back(fmt::format("value_cache_{}", layer), array({1, whisper_n_text_ctx(ctx)}, NDArrayScalarType::float16));
        }
        return d;
    }

private:
    Half half_;
    std::shared_ptr<SharedContext> shared_;
};

// Loaded contexts by weights digest and placement, while something holds them.
std::mutex registryMutex;
// Weak pointers let a context be freed with its last model, function or window; an expired slot is
// filled again by the next load. Access needs registryMutex.
std::map<std::string, std::weak_ptr<SharedContext>>& registry() {
    static std::map<std::string, std::weak_ptr<SharedContext>> contexts;
    return contexts;
}

} // namespace

std::shared_ptr<WhisperCppCoreAIRuntime> WhisperCppCoreAIRuntime::create(Options options) {
    int threads = options.threads;
    // hardware_concurrency may return 0 when the count is unknown, which the clamp raises to 1; 4
    // stays 4 and 16 becomes 8. A positive count from the options is used unclamped.
    if (threads <= 0) threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
    return std::shared_ptr<WhisperCppCoreAIRuntime>(new WhisperCppCoreAIRuntime(
        threads, options.flashAttention, std::make_shared<WhisperCppModelCache>(std::move(options.cacheFolder))));
}

// No app group has a cache here, so callers must expect null.
std::shared_ptr<AIModelCache> WhisperCppCoreAIRuntime::cache(std::string_view) { return nullptr; }

tl::expected<std::shared_ptr<AIModel>, AnyError> WhisperCppCoreAIRuntime::specialize(
    const std::filesystem::path& location, const SpecializationOptions& options, AIModelCache& cache,
    ModelCachePolicy policy) {
    auto package = readPackage(location);
    if (!package) return tl::unexpected(package.error());
    // Digests are looked up and recorded only in this runtime's own kind of cache. With any other
    // kind, the weights are hashed on each call.
    auto* ours = dynamic_cast<WhisperCppModelCache*>(&cache);
    std::optional<std::string> digest;
    if (ours) digest = ours->weightsDigest(location, options, package->weights);
    if (!digest) {
        digest = sha256HexOfFile(package->weights);
        if (!digest)
            return tl::unexpected(failure(CoreAIRuntimeError::modelUnreadable,
                                          fmt::format("{} cannot be read", package->weights.string())));
        // A cache that cannot be written costs the next load the hashing, nothing more.
        if (ours && policy == ModelCachePolicy::persistent) (void)ours->record(location, options, package->weights, *digest);
    }

    const bool useGpu = options.preferredComputeUnitKind != ComputeUnitKind::cpu;
    std::shared_ptr<SharedContext> shared;
    {
        // Held through the load, so two callers asking for the same weights at once end up with
        // one context instead of loading them twice. Loads of other weights wait as well.
        std::lock_guard lock(registryMutex);
        auto& slot = registry()[*digest];
        shared = slot.lock();
        if (!shared) {
            whisper_context_params params = whisper_context_default_params();
            params.use_gpu = useGpu;
            params.flash_attn = flashAttention_;
            // Loads the weights without a decoding state; take() makes those as windows need them.
            whisper_context* context = whisper_init_from_file_with_params_no_state(package->weights.c_str(), params);
            // A failed load leaves an empty slot behind, which reads as expired, so a later call
            // simply tries again.
            if (!context)
                return tl::unexpected(failure(CoreAIRuntimeError::specializationFailed,
                                              fmt::format("whisper.cpp could not load {}", package->weights.string())));
            shared = std::make_shared<SharedContext>(context, threads_);
            slot = shared;
        }
    }
    return std::shared_ptr<AIModel>(std::make_shared<WhisperCppModel>(package->half, std::move(shared)));
}

} // namespace quillotte::platform
