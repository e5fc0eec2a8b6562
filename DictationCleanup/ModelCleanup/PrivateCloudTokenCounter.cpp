/*
 * Asks a language model for a token count and falls back to a character estimate when it reports
 * an error; the two counting methods differ only in the role they pass.
 */
#include "DictationCleanup/ModelCleanup/PrivateCloudTokenCounter.h"

namespace quillotte {
namespace {

// The parameters are taken by value so that the suspended task holds its own model reference,
// estimator and text, independent of the counter's lifetime.
Task<tl::expected<std::int64_t, AnyError>> measuredOrEstimated(std::shared_ptr<platform::LanguageModel> model,
                                                               EstimatingTokenCounter estimate, std::string text,
                                                               platform::TokenCountRole role) {
    tl::expected<std::int64_t, platform::LanguageModelSessionError> count = co_await model->tokenCount(text, role);
    if (count) co_return *count;
    co_return estimate.estimate(text);
}

} // namespace

Task<tl::expected<std::int64_t, AnyError>> PrivateCloudTokenCounter::countInstructions(std::string text) {
    return measuredOrEstimated(measured_, estimate_, std::move(text), platform::TokenCountRole::instructions);
}

Task<tl::expected<std::int64_t, AnyError>> PrivateCloudTokenCounter::countPrompt(std::string text) {
    return measuredOrEstimated(measured_, estimate_, std::move(text), platform::TokenCountRole::prompt);
}

} // namespace quillotte
