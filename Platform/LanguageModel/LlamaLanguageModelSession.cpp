#include "Platform/LanguageModel/LlamaLanguageModelSession.h"

#include "Platform/LanguageModel/GreedyPick.h"

#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Text/ControlCharacters.h"
#include "DictationCore/Text/Utf8.h"

#include <ggml-cpu.h>
#include <llama.h>

#include <algorithm>

namespace quillotte::platform {
namespace {

LanguageModelSessionError generationError(GenerationError e) { return LanguageModelSessionError::generation(e); }

// Clears the pointer to a call's stop token when the call ends.
struct ActiveStop {
    std::atomic<const std::stop_token*>& slot;
    ActiveStop(std::atomic<const std::stop_token*>& s, const std::stop_token& stop) : slot(s) { slot.store(&stop); }
    ~ActiveStop() { slot.store(nullptr); }
};

} // namespace

void LlamaLanguageModelSession::ContextDeleter::operator()(llama_context* context) const { llama_free(context); }
void LlamaLanguageModelSession::ThreadpoolDeleter::operator()(ggml_threadpool* threadpool) const {
    ggml_threadpool_free(threadpool);
}

LlamaLanguageModelSession::LlamaLanguageModelSession(std::shared_ptr<LlamaModelState> state, std::string instructions)
    : state_(std::move(state)), instructions_(std::move(instructions)) {}

LlamaLanguageModelSession::~LlamaLanguageModelSession() = default;

bool LlamaLanguageModelSession::abortRequested(void* data) {
    auto* self = static_cast<LlamaLanguageModelSession*>(data);
    const std::stop_token* stop = self->activeStop_.load();
    if (!stop || !stop->stop_requested()) return false;
    self->state_->abortedEvaluations.fetch_add(1);
    return true;
}

tl::expected<void, LanguageModelSessionError>
LlamaLanguageModelSession::evaluate(const std::vector<std::int32_t>& tokens, const std::stop_token& stop) {
    const auto batchSize = static_cast<std::size_t>(llama_n_batch(context_.get()));
    for (std::size_t start = 0; start < tokens.size(); start += batchSize) {
        if (stop.stop_requested()) return tl::unexpected(LanguageModelSessionError::cancelled());
        const std::size_t count = std::min(batchSize, tokens.size() - start);
        if (evaluated_ + static_cast<std::int64_t>(count) > static_cast<std::int64_t>(llama_n_ctx(context_.get())))
            return tl::unexpected(generationError(GenerationError::exceededContextWindowSize));
        if (state_->options().beforeDecodeForTesting) state_->options().beforeDecodeForTesting();
        // llama_batch_get_one takes a mutable pointer but only reads the tokens.
        auto* chunk = const_cast<llama_token*>(tokens.data() + start);
        const int32_t result = llama_decode(context_.get(), llama_batch_get_one(chunk, static_cast<int32_t>(count)));
        if (result == 2) {
            // The abort callback stopped it; what was evaluated is gone again.
            llama_memory_seq_rm(llama_get_memory(context_.get()), 0, static_cast<llama_pos>(evaluated_), -1);
            return tl::unexpected(LanguageModelSessionError::cancelled());
        }
        if (result == 1) return tl::unexpected(generationError(GenerationError::exceededContextWindowSize));
        if (result != 0) return tl::unexpected(generationError(GenerationError::decodingFailure));
        evaluated_ += static_cast<std::int64_t>(count);
    }
    return {};
}

tl::expected<void, LanguageModelSessionError> LlamaLanguageModelSession::prepare(const std::stop_token& stop) {
    if (!state_->ensureLoaded().isAvailable())
        return tl::unexpected(generationError(GenerationError::assetsUnavailable));
    if (!context_) {
        llama_context_params params = llama_context_default_params();
        params.n_ctx = static_cast<uint32_t>(state_->contextSize());
        params.n_batch = std::min<uint32_t>(params.n_ctx, 512);
        params.n_ubatch = params.n_batch;
        params.n_seq_max = 1;
        params.n_threads = state_->threads();
        params.n_threads_batch = state_->threads();
        params.abort_callback = &LlamaLanguageModelSession::abortRequested;
        params.abort_callback_data = this;
        params.no_perf = true;
        context_.reset(llama_init_from_model(state_->model(), params));
        if (!context_) return tl::unexpected(generationError(GenerationError::assetsUnavailable));
        ggml_threadpool_params pool = ggml_threadpool_params_default(state_->threads());
        threadpool_.reset(ggml_threadpool_new(&pool));
        // Without one, ggml's own threads per call still serve.
        if (threadpool_) llama_attach_threadpool(context_.get(), threadpool_.get(), nullptr);
        prefix_ = state_->instructionTokens(instructions_);
    }
    if (prefixEvaluated_) return {};
    llama_memory_clear(llama_get_memory(context_.get()), true);
    evaluated_ = 0;
    tl::expected<void, LanguageModelSessionError> done = evaluate(prefix_, stop);
    if (!done) {
        llama_memory_clear(llama_get_memory(context_.get()), true);
        evaluated_ = 0;
        return done;
    }
    prefixEvaluated_ = true;
    return {};
}

tl::expected<std::string, LanguageModelSessionError>
LlamaLanguageModelSession::generate(const std::string& prompt, const GenerationOptions& options,
                                    const std::stop_token& stop) {
    std::lock_guard lock(mutex_);
    ActiveStop active(activeStop_, stop);
    if (tl::expected<void, LanguageModelSessionError> ready = prepare(stop); !ready)
        return tl::unexpected(ready.error());
    // Every answer starts from the instructions alone.
    llama_memory_seq_rm(llama_get_memory(context_.get()), 0, static_cast<llama_pos>(prefix_.size()), -1);
    evaluated_ = static_cast<std::int64_t>(prefix_.size());

    const std::vector<std::int32_t> promptTokens = state_->promptTokens(prompt);
    const auto contextSize = static_cast<std::int64_t>(llama_n_ctx(context_.get()));
    if (evaluated_ + static_cast<std::int64_t>(promptTokens.size()) + 1 > contextSize)
        return tl::unexpected(generationError(GenerationError::exceededContextWindowSize));
    if (tl::expected<void, LanguageModelSessionError> read = evaluate(promptTokens, stop); !read)
        return tl::unexpected(read.error());

    const llama_vocab* vocab = state_->vocab();
    const int32_t vocabularySize = llama_vocab_n_tokens(vocab);
    std::string answer;
    std::vector<char> piece(64);
    std::vector<std::int32_t> single(1);
    std::int64_t generated = 0;
    while (true) {
        if (stop.stop_requested()) return tl::unexpected(LanguageModelSessionError::cancelled());
        const float* logits = llama_get_logits_ith(context_.get(), -1);
        if (!logits) return tl::unexpected(generationError(GenerationError::decodingFailure));
        llama_token next = static_cast<llama_token>(greedyPick(logits, static_cast<std::size_t>(vocabularySize)));
        if (llama_vocab_is_eog(vocab, next)) break;
        int32_t length = llama_token_to_piece(vocab, next, piece.data(), static_cast<int32_t>(piece.size()), 0, false);
        if (length < 0) {
            piece.resize(static_cast<std::size_t>(-length));
            length = llama_token_to_piece(vocab, next, piece.data(), static_cast<int32_t>(piece.size()), 0, false);
        }
        answer.append(piece.data(), static_cast<std::size_t>(std::max(length, 0)));
        ++generated;
        if (options.maximumResponseTokens && generated >= *options.maximumResponseTokens) break;
        if (evaluated_ + 1 > contextSize)
            return tl::unexpected(generationError(GenerationError::exceededContextWindowSize));
        single[0] = next;
        if (tl::expected<void, LanguageModelSessionError> read = evaluate(single, stop); !read)
            return tl::unexpected(read.error());
    }
    return removingControlCharacters(sanitizedUtf8(answer));
}

Task<void> LlamaLanguageModelSession::prewarm() { return prewarmOn(shared_from_this()); }

Task<void> LlamaLanguageModelSession::prewarmOn(std::shared_ptr<LlamaLanguageModelSession> self) {
    BlockingPool* pool = self->state_->options().blocking;
    auto prepare = [self](std::stop_token stop) {
        std::lock_guard lock(self->mutex_);
        ActiveStop active(self->activeStop_, stop);
        (void)self->prepare(stop);
    };
    co_await runBlocking(*pool, std::move(prepare));
}

Task<tl::expected<std::string, LanguageModelSessionError>>
LlamaLanguageModelSession::respond(std::string prompt, GenerationOptions options) {
    return respondOn(shared_from_this(), std::move(prompt), options);
}

Task<tl::expected<std::string, LanguageModelSessionError>>
LlamaLanguageModelSession::respondOn(std::shared_ptr<LlamaLanguageModelSession> self, std::string prompt,
                                     GenerationOptions options) {
    if (self->responding_.exchange(true))
        co_return tl::unexpected(generationError(GenerationError::concurrentRequests));
    BlockingPool* pool = self->state_->options().blocking;
    auto generate = [self, prompt = std::move(prompt), options](std::stop_token stop) {
        return self->generate(prompt, options, stop);
    };
    tl::expected<std::string, LanguageModelSessionError> answer = co_await runBlocking(*pool, std::move(generate));
    self->responding_.store(false);
    co_return answer;
}

} // namespace quillotte::platform
