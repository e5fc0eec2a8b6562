#pragma once

#include "DictationData/Records/LearnedRuleRecord.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Personalization/LearnedRuleCandidate.h"
#include "DictationCore/Support/AnyError.h"
#include "DictationCore/Support/Uuid.h"

#include <tl/expected.hpp>

#include <string>
#include <string_view>

namespace quillotte {

class LearnedRule;
class ModelContext;

// A correction seen again in a session, counted on its learned rule.
class LearnedRuleEvidence final {
public:
    LearnedRuleEvidence() = delete;

    // The pair's rule is made or found, its evidence counted and, unless it
    // was set by hand or by the user, promoted; an example is kept while it
    // has fewer than two. Saves the context.
    static tl::expected<LearnedRuleRecord, AnyError> record(ModelContext& context,
                                                            const LearnedRuleCandidate& candidate,
                                                            const Uuid& sessionIdentifier, bool requiresApproval,
                                                            const std::string& deviceName, Date date);

    // The last few words of a text (from the end) or its first ones, joined
    // by single spaces: what an example keeps of the words around it.
    static std::string contextWindow(std::string_view text, bool fromEnd);

private:
    static void addRuleExample(ModelContext& context, const LearnedRuleCandidate& candidate, LearnedRule& rule,
                               Date date);
};

} // namespace quillotte
