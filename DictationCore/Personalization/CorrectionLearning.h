#pragma once

#include "DictationCore/Personalization/CorrectionAnalysis.h"
#include "DictationCore/Personalization/LearnedRuleCandidate.h"
#include "DictationCore/Personalization/RulePromotion.h"
#include "DictationCore/Support/Uuid.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

struct CorrectionLearningInput {
    std::string insertedText;
    // The field's text after the user's edit.
    std::string finalText;
    // The dictation the edit belongs to.
    Uuid sessionIdentifier;
    // The learned rules applied to this dictation.
    std::vector<RulePromotion::AppliedRuleMark> appliedRules;

    friend bool operator==(const CorrectionLearningInput& a, const CorrectionLearningInput& b);
};

struct CorrectionLearningOutcome {
    CorrectionAnalysis analysis;
    std::vector<LearnedRuleCandidate> candidates;
    std::vector<Uuid> reversedRuleIdentifiers;

    // No candidate and no reversal; the analysis does not count.
    bool isEmpty() const { return candidates.empty() && reversedRuleIdentifiers.empty(); }
    static const CorrectionLearningOutcome& empty();

    friend bool operator==(const CorrectionLearningOutcome&, const CorrectionLearningOutcome&) = default;
};

// Turns one observed edit of an inserted dictation into what the learned-rule
// store records: new rule candidates, and the learned rules the user undid.
// Undoing a rule is never learned as the same rule read backwards. Pure;
// safe on any thread.
struct CorrectionLearning {
    // A learned rule offered for matching against a dictation.
    struct RuleCandidateMark {
        Uuid ruleID;
        std::string before;
        std::string after;

        friend bool operator==(const RuleCandidateMark& a, const RuleCandidateMark& b);
    };

    static CorrectionLearningOutcome learn(const CorrectionLearningInput& input);

    // The marks whose `after` words occur as a run in the inserted text and,
    // when there is a raw transcript, whose `before` words occur as a run in
    // it. Words compare lower-cased, word by word.
    static std::vector<RulePromotion::AppliedRuleMark> matchAppliedRules(const std::vector<RuleCandidateMark>& marks,
                                                                        std::string_view rawTranscript,
                                                                        std::string_view insertedText);

    // personalizationKey(x), U+001F, personalizationKey(y).
    static std::string ruleKey(std::string_view x, std::string_view y);
};

} // namespace quillotte

template <>
struct std::hash<quillotte::CorrectionLearning::RuleCandidateMark> {
    std::size_t operator()(const quillotte::CorrectionLearning::RuleCandidateMark& m) const noexcept;
};
