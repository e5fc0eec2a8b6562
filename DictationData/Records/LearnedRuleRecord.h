#pragma once

#include "DictationData/Records/LearnedRuleExampleRecord.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Personalization/CorrectionKind.h"
#include "DictationCore/Personalization/LearnedRuleState.h"
#include "DictationCore/Personalization/RuleEvidence.h"
#include "DictationCore/Support/Uuid.h"

#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// One learned correction as it leaves the personalization store.
struct LearnedRuleRecord {
    Uuid identifier;
    // The text as heard or inserted, and what the user changed it to.
    std::string before;
    std::string after;
    CorrectionKind kind = CorrectionKind::recognitionFix;
    // None while the rule has not earned a state.
    std::optional<LearnedRuleState> state;
    RuleEvidence evidence;
    std::string sourceDeviceName;
    bool isUserAdded = false;
    bool isMinedFromHistory = false;
    Date createdAt;
    Date modifiedAt;
    // Oldest first.
    std::vector<LearnedRuleExampleRecord> examples;

    const Uuid& id() const { return identifier; }

    // Examples compare pairwise in order.
    friend bool operator==(const LearnedRuleRecord& a, const LearnedRuleRecord& b);
};

} // namespace quillotte
