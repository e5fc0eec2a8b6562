#pragma once

#include "DictationCleanup/ModelCleanup/CleanupTokenCounting.h"
#include "Platform/LanguageModel/LanguageModel.h"

#include <memory>

namespace quillotte {

// The on-device model's own token counts and context size. A failed count
// passes to the caller, which estimates instead.
class SystemModelTokenCounter final : public CleanupTokenCounting {
public:
    explicit SystemModelTokenCounter(std::shared_ptr<platform::LanguageModel> model) : model_(std::move(model)) {}

    Task<tl::expected<std::int64_t, AnyError>> countInstructions(std::string text) override;
    Task<tl::expected<std::int64_t, AnyError>> countPrompt(std::string text) override;
    std::int64_t contextSize() const override { return model_->contextSize(); }

private:
    std::shared_ptr<platform::LanguageModel> model_;
};

} // namespace quillotte
