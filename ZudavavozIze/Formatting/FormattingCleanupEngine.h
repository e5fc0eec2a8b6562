#pragma once

#include "DictationCore/Cleanup/CleanupEngine.h"
#include "ZudavavozIze/Formatting/ToneOverrideSlot.h"

#include <memory>

namespace quillotte {

// Wraps the real clean-up engine: each clean-up takes the writing kind chosen
// for the next dictation out of the shared slot (emptying it, whether the
// clean-up then succeeds or not), changes the context to match and hands the
// transcript on. Text cleaned for code and terminals is folded to plain ASCII.
class FormattingCleanupEngine final : public CleanupEngine {
public:
    FormattingCleanupEngine(std::shared_ptr<CleanupEngine> base, std::shared_ptr<ToneOverrideSlot> overrides)
        : base_(std::move(base)), overrides_(std::move(overrides)) {}

    const std::shared_ptr<CleanupEngine>& base() const { return base_; }
    const std::shared_ptr<ToneOverrideSlot>& overrides() const { return overrides_; }

    std::string identifier() const override { return base_->identifier(); }
    Task<CleanupEngineAvailability> availability() override;
    Task<void> prewarm() override;
    Task<tl::expected<std::string, CleanupFailure>> cleanUp(std::string transcript, CleanupContext context) override;
    Task<std::string> effectiveIdentifier() override;

    // The context the wrapped engine gets for a taken choice.
    static CleanupContext effectiveContext(CleanupContext context, const ToneOverrideSlot::Value& taken);

private:
    std::shared_ptr<CleanupEngine> base_;
    std::shared_ptr<ToneOverrideSlot> overrides_;
};

} // namespace quillotte
