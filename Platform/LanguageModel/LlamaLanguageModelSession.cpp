/*
 * Answers prompts by greedy generation over one llama.cpp context and reuses whatever its cache
 * already holds. Both prewarm and respond hop to the blocking pool, take mutex_, publish their
 * stop token for the abort callback and run prepare, which loads the model and evaluates the
 * instructions. An answer then evaluates the prompt and feeds each picked token back until
 * something ends it. The cached list must mirror llama.cpp's own cache token for token, since its
 * length is used as the next position and as the point to cut at.
 */
#include "Platform/LanguageModel/LlamaLanguageModelSession.h"

#include "Platform/LanguageModel/GreedyPick.h"

#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Text/ControlCharacters.h"
#include "DictationCore/Text/Utf8.h"

#include <llama.h>

#include <algorithm>
#include <span>

namespace quillotte::platform {
namespace {

LanguageModelSessionError generationError(GenerationError e) { return LanguageModelSessionError::generation(e); }

// Clears the pointer to a call's stop token when the call ends.
struct ActiveStop {
    // The slot borrows the address of the caller's token, so it must not outlive the call. Callers
    // create this after locking mutex_; destruction runs in reverse, so the pointer is cleared
    // before another call can store its own.
    std::atomic<const std::stop_token*>& slot;
    ActiveStop(std::atomic<const std::stop_token*>& s, const std::stop_token& stop) : slot(s) { slot.store(&stop); }
    ~ActiveStop() { slot.store(nullptr); }
};

} // namespace

LlamaLanguageModelSession::LlamaLanguageModelSession(std::shared_ptr<LlamaModelState> state, std::string instructions)
    : state_(std::move(state)), instructions_(std::move(instructions)) {}

LlamaLanguageModelSession::~LlamaLanguageModelSession() {
    // A session that was never prepared has no context to hand on.
    if (!context_) return;
    // The callback carries a raw pointer to this session, so it is removed before the context
    // passes to the shared state, where it can outlive the session.
    llama_set_abort_callback(context_->get(), nullptr, nullptr);
    state_->keepSpareContext(std::move(context_));
}

// Polled by llama.cpp during a decode; returning true makes llama_decode give up with result 2,
// which evaluate turns into a cancelled error. With no call under way the pointer is null and the
// work goes on.
bool LlamaLanguageModelSession::abortRequested(void* data) {
    auto* self = static_cast<LlamaLanguageModelSession*>(data);
    const std::stop_token* stop = self->activeStop_.load();
    if (!stop || !stop->stop_requested()) return false;
    self->state_->abortedEvaluations.fetch_add(1);
    return true;
}

tl::expected<void, LanguageModelSessionError>
LlamaLanguageModelSession::evaluate(std::span<const std::int32_t> tokens, const std::stop_token& stop) {
    const auto batchSize = static_cast<std::size_t>(llama_n_batch(context_->get()));
    for (std::size_t start = 0; start < tokens.size(); start += batchSize) {
        // Batches finished before a stop stay recorded and can be reused. With a batch size of
        // 512, 1200 tokens run as 512, 512 and 176; a stop before the third leaves 1024 of them
        // cached.
        if (stop.stop_requested()) return tl::unexpected(LanguageModelSessionError::cancelled());
        const std::size_t count = std::min(batchSize, tokens.size() - start);
        // Checked before decoding, so a chunk that cannot fit leaves the cache as it was.
        if (context_->cached.size() + count > static_cast<std::size_t>(llama_n_ctx(context_->get())))
            return tl::unexpected(generationError(GenerationError::exceededContextWindowSize));
        if (state_->options().beforeDecodeForTesting) state_->options().beforeDecodeForTesting();
        // llama_batch_get_one takes a mutable pointer but only reads the tokens.
        auto* chunk = const_cast<llama_token*>(tokens.data() + start);
        const int32_t result = llama_decode(context_->get(), llama_batch_get_one(chunk, static_cast<int32_t>(count)));
        if (result == 0) {
            // Recorded after success alone, which keeps the list in step with what llama.cpp
            // holds.
            context_->cached.insert(context_->cached.end(), tokens.begin() + static_cast<std::ptrdiff_t>(start),
                           tokens.begin() + static_cast<std::ptrdiff_t>(start + count));
            continue;
        }
        // What the failed call left in the cache is not known: the cache is
        // cut back to what is recorded, or emptied.
        if (!llama_memory_seq_rm(llama_get_memory(context_->get()), 0, static_cast<llama_pos>(context_->cached.size()), -1))
            forgetCache();
        // Result 2 is an abort through the callback and result 1 means no room was found for the
        // batch; other codes count as a decoding failure.
        if (result == 2) return tl::unexpected(LanguageModelSessionError::cancelled());
        if (result == 1) return tl::unexpected(generationError(GenerationError::exceededContextWindowSize));
        return tl::unexpected(generationError(GenerationError::decodingFailure));
    }
    return {};
}

// Clears both sides together; emptying one alone would make later positions wrong.
void LlamaLanguageModelSession::forgetCache() {
    llama_memory_clear(llama_get_memory(context_->get()), true);
    context_->cached.clear();
}

tl::expected<void, LanguageModelSessionError>
LlamaLanguageModelSession::evaluateReusing(const std::vector<std::int32_t>& tokens, std::size_t keepAtMost,
                                           const std::stop_token& stop) {
    const auto differs = std::mismatch(context_->cached.begin(), context_->cached.end(), tokens.begin(), tokens.end());
    // With 160 tokens cached and a new conversation of 150 that agrees on the first 105, common is
    // 105: positions from 105 on are removed and 45 tokens are evaluated. The cap keepAtMost lets
    // a caller force the tail to be evaluated again even when everything matches.
    const auto common = std::min(static_cast<std::size_t>(differs.first - context_->cached.begin()), keepAtMost);
    if (common < context_->cached.size()) {
        // Some caches cannot drop just their tail; then everything is cleared and the subspan
        // below starts at 0, evaluating all tokens.
        if (llama_memory_seq_rm(llama_get_memory(context_->get()), 0, static_cast<llama_pos>(common), -1))
            context_->cached.resize(common);
        else
            forgetCache();
    }
    return evaluate(std::span(tokens).subspan(context_->cached.size()), stop);
}

// Safe to repeat: each answer calls it, and after a prewarm it usually finds the context in place
// and the instructions cached. A context that could not be made leaves context_ null, so the next
// call tries again.
tl::expected<void, LanguageModelSessionError> LlamaLanguageModelSession::prepare(const std::stop_token& stop) {
    if (!state_->ensureLoaded().isAvailable())
        return tl::unexpected(generationError(GenerationError::assetsUnavailable));
    if (!context_) {
        // A spare context arrives with the tokens of the ended session, which evaluateReusing
        // below compares with this session's prefix.
        context_ = state_->takeSpareContext();
        if (!context_)
            context_ = LlamaEvaluationContext::make(state_->model(), static_cast<uint32_t>(state_->contextSize()),
                                                    state_->threads());
        if (!context_) return tl::unexpected(generationError(GenerationError::assetsUnavailable));
        llama_set_abort_callback(context_->get(), &LlamaLanguageModelSession::abortRequested, this);
        // Computed here rather than in the constructor because tokenizing needs the loaded
        // vocabulary. The instructions do not change afterwards, so once is enough.
        prefix_ = state_->instructionTokens(instructions_);
    }
    // The cache may hold the last answer's prompt after the instructions; it
    // stays for the next answer to reuse.
    const std::vector<std::int32_t>& cached = context_->cached;
    if (cached.size() >= prefix_.size() && std::equal(prefix_.begin(), prefix_.end(), cached.begin())) return {};
    return evaluateReusing(prefix_, prefix_.size(), stop);
}

tl::expected<std::string, LanguageModelSessionError>
LlamaLanguageModelSession::generate(const std::string& prompt, const GenerationOptions& options,
                                    const std::stop_token& stop) {
    // Held for the whole answer, so an answer that arrives during a prewarm waits for it and then
    // finds its work done.
    std::lock_guard lock(mutex_);
    ActiveStop active(activeStop_, stop);
    tl::expected<std::string, LanguageModelSessionError> answer = generateLocked(prompt, options, stop);
    // Counts a stop at any stage, including while the instructions or the prompt are still being
    // read.
    if (!answer && answer.error() == LanguageModelSessionError::cancelled()) state_->stoppedAnswers.fetch_add(1);
    return answer;
}

tl::expected<std::string, LanguageModelSessionError>
LlamaLanguageModelSession::generateLocked(const std::string& prompt, const GenerationOptions& options,
                                          const std::stop_token& stop) {
    if (tl::expected<void, LanguageModelSessionError> ready = prepare(stop); !ready)
        return tl::unexpected(ready.error());

    // Every answer starts from the instructions and this prompt alone; of
    // what the cache holds, the tokens this conversation opens with too are
    // kept, so that usually only the transcript's part is evaluated.
    std::vector<std::int32_t> conversation = prefix_;
    const std::vector<std::int32_t> promptTokens = state_->promptTokens(prompt);
    conversation.insert(conversation.end(), promptTokens.begin(), promptTokens.end());
    const auto contextSize = static_cast<std::int64_t>(llama_n_ctx(context_->get()));
    // One place is kept for an answer token: a context of 4096 accepts a conversation of at most
    // 4095 tokens.
    if (static_cast<std::int64_t>(conversation.size()) + 1 > contextSize)
        return tl::unexpected(generationError(GenerationError::exceededContextWindowSize));
    // The last token is evaluated again even when it is cached: the first
    // answer token is read from its logits.
    if (tl::expected<void, LanguageModelSessionError> read = evaluateReusing(conversation, conversation.size() - 1, stop);
        !read)
        return tl::unexpected(read.error());

    const llama_vocab* vocab = state_->vocab();
    const int32_t vocabularySize = llama_vocab_n_tokens(vocab);
    std::string answer;
    // A starting size that fits ordinary pieces; it grows below when a token needs more.
    std::vector<char> piece(64);
    std::vector<std::int32_t> single(1);
    std::int64_t generated = 0;
    while (true) {
        if (stop.stop_requested()) return tl::unexpected(LanguageModelSessionError::cancelled());
        // Index -1 is the last token evaluated, whose logits predict the one that follows.
        const float* logits = llama_get_logits_ith(context_->get(), -1);
        if (!logits) return tl::unexpected(generationError(GenerationError::decodingFailure));
        llama_token next = static_cast<llama_token>(greedyPick(logits, static_cast<std::size_t>(vocabularySize)));
        // The end token is neither added to the answer nor evaluated into the cache.
        if (llama_vocab_is_eog(vocab, next)) break;
        int32_t length = llama_token_to_piece(vocab, next, piece.data(), static_cast<int32_t>(piece.size()), 0, false);
        // A negative length is the negated size needed: -80 grows the buffer to 80 bytes and the
        // call is repeated.
        if (length < 0) {
            piece.resize(static_cast<std::size_t>(-length));
            length = llama_token_to_piece(vocab, next, piece.data(), static_cast<int32_t>(piece.size()), 0, false);
        }
        answer.append(piece.data(), static_cast<std::size_t>(std::max(length, 0)));
        ++generated;
        // With a limit of 3 the loop ends once the third piece is appended, without spending an
        // evaluation on a token that nothing will follow.
        if (options.maximumResponseTokens && generated >= *options.maximumResponseTokens) break;
        // Running out of context is an error and the text so far is dropped, unlike the answer
        // limit, which returns it.
        if (static_cast<std::int64_t>(context_->cached.size()) + 1 > contextSize)
            return tl::unexpected(generationError(GenerationError::exceededContextWindowSize));
        single[0] = next;
        if (tl::expected<void, LanguageModelSessionError> read = evaluate(single, stop); !read)
            return tl::unexpected(read.error());
    }
    // A character may be split over several tokens, so the bytes are joined first and checked as
    // UTF-8 once the answer is complete.
    return removingControlCharacters(sanitizedUtf8(answer));
}

// shared_from_this requires the session to be owned by a shared_ptr, as makeSession arranges.
Task<void> LlamaLanguageModelSession::prewarm() { return prewarmOn(shared_from_this()); }

// Static with self as a parameter: the coroutine frame then owns the session across the await,
// which a member coroutine's plain this would not. The result of prepare is dropped because the
// next answer runs it again and reports the error.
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
    // The exchange tests and sets in one step, so of two overlapping calls one proceeds and the
    // other fails at once instead of queueing. A prewarm does not set the flag, so an answer may
    // be requested while one runs.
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
