#pragma once

#include "DictationCore/Cleanup/CleanupEngine.h"

#include <string_view>

namespace quillotte {

// The clean-up engine that needs no model: every request is answered with
// the rule-based tidy-up of the transcript. Always available, never fails.
class RuleBasedCleanupEngine final : public CleanupEngine {
public:
    static constexpr std::string_view engineIdentifier = "rule-based";

    std::string identifier() const override;
    Task<CleanupEngineAvailability> availability() override;
    Task<void> prewarm() override;
    [[nodiscard]] Task<tl::expected<std::string, CleanupFailure>> cleanUp(std::string transcript,
                                                                          CleanupContext context) override;
};

} // namespace quillotte
