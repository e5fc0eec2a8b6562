/*
 * Estimates tokens from the character count alone, with one formula for instructions and prompts.
 */
#include "DictationCleanup/ModelCleanup/EstimatingTokenCounter.h"

#include "DictationCore/Text/Graphemes.h"

#include <algorithm>

namespace quillotte {

EstimatingTokenCounter::EstimatingTokenCounter(std::int64_t contextSize, std::int64_t charactersPerToken)
    : contextSize_(contextSize), charactersPerToken_(std::max<std::int64_t>(charactersPerToken, 1)) {}

std::int64_t EstimatingTokenCounter::estimate(std::string_view text) const {
    const auto characters = static_cast<std::int64_t>(characterCount(text));
    // Adding the divisor less one rounds up: at 4 per token, 9 characters give 12 / 4 = 3, and
    // empty text gives 0. The constructor's minimum of 1 rules out a division by zero.
    return (characters + charactersPerToken_ - 1) / charactersPerToken_;
}

Task<tl::expected<std::int64_t, AnyError>> EstimatingTokenCounter::countInstructions(std::string text) {
    co_return estimate(text);
}

Task<tl::expected<std::int64_t, AnyError>> EstimatingTokenCounter::countPrompt(std::string text) {
    co_return estimate(text);
}

} // namespace quillotte
