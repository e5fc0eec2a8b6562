#pragma once

#include "DictationCleanup/ModelCleanup/CleanupTokenCounting.h"

#include <cstdint>
#include <string_view>

namespace quillotte {

// Counts without a model: characters divided by a fixed characters-per-token
// figure, rounded up. Never fails.
class EstimatingTokenCounter final : public CleanupTokenCounting {
public:
    // `charactersPerToken` is raised to at least 1.
    EstimatingTokenCounter(std::int64_t contextSize, std::int64_t charactersPerToken);

    std::int64_t estimate(std::string_view text) const;

    Task<tl::expected<std::int64_t, AnyError>> countInstructions(std::string text) override;
    Task<tl::expected<std::int64_t, AnyError>> countPrompt(std::string text) override;
    std::int64_t contextSize() const override { return contextSize_; }
    std::int64_t charactersPerToken() const { return charactersPerToken_; }

private:
    std::int64_t contextSize_;
    std::int64_t charactersPerToken_;
};

} // namespace quillotte
