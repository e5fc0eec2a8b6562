/*
 * Forwards the model interface to a shared LlamaModelState that holds the loaded file, its
 * tokenizer and the spare context. The two asynchronous calls go through free coroutines that take
 * the state by shared_ptr, so the coroutine frame keeps it alive even if the model object is
 * released during the await. Sessions get the same pointer. Token counting needs a loaded model
 * and does not load one, so availability has to succeed first.
 */
#include "Platform/LanguageModel/LlamaLanguageModel.h"

#include "DictationCore/Concurrency/RunBlocking.h"
#include "Platform/LanguageModel/LlamaLanguageModelSession.h"
#include "Platform/LanguageModel/LlamaModelState.h"

namespace quillotte::platform {

// The constructor is private, which std::make_shared cannot reach, hence the explicit new.
std::shared_ptr<LlamaLanguageModel> LlamaLanguageModel::make(Options options) {
    return std::shared_ptr<LlamaLanguageModel>(
        new LlamaLanguageModel(std::make_shared<LlamaModelState>(std::move(options))));
}

LlamaLanguageModel::LlamaLanguageModel(std::shared_ptr<LlamaModelState> state) : state_(std::move(state)) {}

LlamaLanguageModel::~LlamaLanguageModel() = default;

namespace {

Task<LanguageModelAvailability> loaded(std::shared_ptr<LlamaModelState> state) {
    if (state->isLoaded()) co_return LanguageModelAvailability::available();
    // The lambda is made before the await (GCC 12 mishandles a capturing
    // lambda in the awaiting expression).
    auto load = [state](std::stop_token) { return state->ensureLoaded(); };
    // Options::blocking defaults to null and is dereferenced here, so it must be set before a
    // first load.
    BlockingPool& pool = *state->options().blocking;
    LanguageModelAvailability availability = co_await runBlocking(pool, std::move(load));
    co_return availability;
}

Task<tl::expected<std::int64_t, LanguageModelSessionError>> counted(std::shared_ptr<LlamaModelState> state,
                                                                    std::string text, TokenCountRole role) {
    // Tokenizing needs the model's vocabulary, so an unloaded model is reported as an error.
    if (!state->isLoaded())
        co_return tl::unexpected(LanguageModelSessionError::generation(GenerationError::assetsUnavailable));
    // Both counts include the template text around the message, so they add up to the size of the
    // whole conversation: 100 for the instructions and 40 for the prompt make 140 tokens.
    const std::size_t count = role == TokenCountRole::instructions ? state->instructionTokens(text).size()
                                                                    : state->promptTokens(text).size();
    co_return static_cast<std::int64_t>(count);
}

} // namespace

Task<LanguageModelAvailability> LlamaLanguageModel::availability() { return loaded(state_); }

// The value can shrink once the model is loaded, when its trained context is smaller than the
// configured one.
std::int64_t LlamaLanguageModel::contextSize() const { return state_->contextSize(); }

Task<tl::expected<std::int64_t, LanguageModelSessionError>> LlamaLanguageModel::tokenCount(std::string text,
                                                                                          TokenCountRole role) {
    return counted(state_, std::move(text), role);
}

std::shared_ptr<LanguageModelSession> LlamaLanguageModel::makeSession(std::string instructions) {
    return std::make_shared<LlamaLanguageModelSession>(state_, std::move(instructions));
}

int LlamaLanguageModel::threads() const { return state_->threads(); }

void LlamaLanguageModel::keepNoSpareContext() { state_->keepNoSpareContext(); }

std::int64_t LlamaLanguageModel::abortedEvaluationsForTesting() const { return state_->abortedEvaluations.load(); }

std::int64_t LlamaLanguageModel::stoppedAnswersForTesting() const { return state_->stoppedAnswers.load(); }

std::int64_t LlamaLanguageModel::modelsAliveForTesting() { return LlamaModelState::alive(); }

} // namespace quillotte::platform
