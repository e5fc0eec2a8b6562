#pragma once

#include "DictationCore/Personalization/CorrectionAnalysis.h"
#include "DictationCore/Personalization/LearnedRuleCandidate.h"
#include "DictationCore/Personalization/LearnedRuleState.h"
#include "DictationCore/Personalization/RuleEvidence.h"
#include "DictationCore/Support/Uuid.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// How a learned correction earns its place: which corrected spans become
// candidates, which pairs are worth learning, and how evidence makes a rule
// suggested, active or ignored. Pure; safe on any thread.
struct RulePromotion {
    // A learned rule that was applied to a dictation's text.
    struct AppliedRuleMark {
        Uuid ruleID;
        // What the rule replaces, and what it writes instead.
        std::string before;
        std::string after;

        friend bool operator==(const AppliedRuleMark& a, const AppliedRuleMark& b);
    };

    // Two reversals make a rule ignored; three observations in two
    // dictations without reversal make it active; fewer than two of either
    // give no state yet; anything else is suggested.
    static std::optional<LearnedRuleState> state(const RuleEvidence& evidence);
    // The same, but a rule that would become active stays suggested while
    // approval is required.
    static std::optional<LearnedRuleState> stateAwaitingReview(const RuleEvidence& evidence, bool requiresApproval);

    // At least two characters before, none or at least two after, and not
    // merely a grammatical ending apart.
    static bool isWorthLearning(std::string_view before, std::string_view after);

    // Lower-cased, different and non-empty, and the longer is the shorter
    // plus "s", "es", "ed", "d", "ing", "er" or "ly".
    static bool isInflectionVariant(std::string_view first, std::string_view second);

    // The learnable spans small enough to become rules and worth learning,
    // before lower-cased.
    static std::vector<LearnedRuleCandidate> candidates(const CorrectionAnalysis& analysis, std::int64_t maxWords,
                                                        std::int64_t maxCharacters);

    // The applied rules whose output a span turned back into their input,
    // each once, in the order first found.
    static std::vector<Uuid> reversedRules(const CorrectionAnalysis& analysis,
                                           const std::vector<AppliedRuleMark>& applied);
};

} // namespace quillotte

template <>
struct std::hash<quillotte::RulePromotion::AppliedRuleMark> {
    std::size_t operator()(const quillotte::RulePromotion::AppliedRuleMark& m) const noexcept;
};
