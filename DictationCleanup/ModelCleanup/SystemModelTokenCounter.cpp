/*
 * Counts tokens by asking the language model; instructions and prompts differ only in the role
 * passed along. Both go through one coroutine, which wraps the model's session error in AnyError.
 */
#include "DictationCleanup/ModelCleanup/SystemModelTokenCounter.h"

namespace quillotte {
namespace {

// The model and the text come by value, so the coroutine holds its own share of both while it
// awaits the count, even if the counter is gone by then.
Task<tl::expected<std::int64_t, AnyError>> counted(std::shared_ptr<platform::LanguageModel> model, std::string text,
                                                   platform::TokenCountRole role) {
    tl::expected<std::int64_t, platform::LanguageModelSessionError> count =
        co_await model->tokenCount(std::move(text), role);
    if (!count) co_return tl::unexpected(AnyError(count.error()));
    co_return *count;
}

} // namespace

Task<tl::expected<std::int64_t, AnyError>> SystemModelTokenCounter::countInstructions(std::string text) {
    return counted(model_, std::move(text), platform::TokenCountRole::instructions);
}

Task<tl::expected<std::int64_t, AnyError>> SystemModelTokenCounter::countPrompt(std::string text) {
    return counted(model_, std::move(text), platform::TokenCountRole::prompt);
}

} // namespace quillotte
