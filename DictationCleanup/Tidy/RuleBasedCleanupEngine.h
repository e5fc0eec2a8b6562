#pragma once

#include "DictationCleanup/Commands/SpokenCommandOptions.h"
#include "DictationCore/Cleanup/CleanupEngine.h"

#include <string>
#include <string_view>

namespace quillotte {

// The clean-up engine that needs no model: every request is answered with
// the rule-based tidy-up of the transcript, under its spoken-command
// switches, for the context's kind and dictionary terms; nothing else of the
// context counts, and questions are told by how they open. The work runs on
// the shared pool, never on the caller's executor. Always available, never
// fails.
class RuleBasedCleanupEngine final : public CleanupEngine {
public:
    static constexpr std::string_view engineIdentifier = "rule-based";

    explicit RuleBasedCleanupEngine(SpokenCommandOptions options = SpokenCommandOptions::standard())
        : RuleBasedCleanupEngine(std::string(engineIdentifier), options) {}
    RuleBasedCleanupEngine(std::string identifier, SpokenCommandOptions options)
        : identifier_(std::move(identifier)), options_(options) {}

    const SpokenCommandOptions& options() const { return options_; }
    // Before the engine is shared: a clean-up reads the options it was started with.
    void setOptions(SpokenCommandOptions options) { options_ = options; }

    std::string identifier() const override;
    Task<CleanupEngineAvailability> availability() override;
    Task<void> prewarm() override;
    [[nodiscard]] Task<tl::expected<std::string, CleanupFailure>> cleanUp(std::string transcript,
                                                                          CleanupContext context) override;

private:
    std::string identifier_;
    SpokenCommandOptions options_;
};

} // namespace quillotte
