#pragma once

#include "DictationCleanup/ModelCleanup/CleanupTokenCounting.h"
#include "DictationCleanup/ModelCleanup/EstimatingTokenCounter.h"
#include "Platform/LanguageModel/LanguageModel.h"

#include <memory>

namespace quillotte {

// The private cloud's budget measured with the device model's tokenizer;
// where that cannot count, characters / 4 rounded up. Never fails.
class PrivateCloudTokenCounter final : public CleanupTokenCounting {
public:
    PrivateCloudTokenCounter(std::int64_t contextSize, std::shared_ptr<platform::LanguageModel> measured)
        : contextSize_(contextSize), measured_(std::move(measured)), estimate_(contextSize, 4) {}

    Task<tl::expected<std::int64_t, AnyError>> countInstructions(std::string text) override;
    Task<tl::expected<std::int64_t, AnyError>> countPrompt(std::string text) override;
    std::int64_t contextSize() const override { return contextSize_; }

private:
    std::int64_t contextSize_;
    std::shared_ptr<platform::LanguageModel> measured_;
    EstimatingTokenCounter estimate_;
};

} // namespace quillotte
