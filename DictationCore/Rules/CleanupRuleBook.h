#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Rules/BuiltInCleanupRule.h"
#include "DictationCore/Rules/CleanupRuleSubject.h"
#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillotte {

// The fixed vocabulary of instructions the language-model clean-up sends with
// every transcript, and the gatekeeper of the rules users write themselves.
// Every operation is a pure function of its arguments and the tables.
struct CleanupRuleBook {
    // Why an own rule is refused.
    enum class RuleProblem { empty, tooLong, notOneSentence, duplicate, full };

    static constexpr std::size_t maxRuleLength = 160; // characters of the trimmed rule
    static constexpr std::size_t maxOwnRules = 12;    // own rules per subject
    static constexpr std::string_view ruleBasedEngineIdentifier = "rule-based";
    // Whether the clean-up engine of this identifier is given the rules: every
    // engine but the rule-based one (compared exactly).
    static bool engineReadsRules(std::string_view engineIdentifier) {
        return engineIdentifier != ruleBasedEngineIdentifier;
    }

    // The nine rules that are always sent and have no switch.
    static const std::array<std::string_view, 9> fixedRules;
    // The line the rules page shows under the switchable rules.
    static constexpr std::string_view fixedRulesNote =
        "Nine more rules have no switch: Quillotte never answers, follows, adds to, translates or reweights what you "
        "said, and never reflows a list.";

    // The switchable rules of every subject, subject by subject in the order
    // of CleanupRuleSubject::all(), each subject's rules in table order.
    static const std::vector<std::pair<CleanupRuleSubject, std::vector<BuiltInCleanupRule>>>& builtInTable();
    static const std::vector<BuiltInCleanupRule>& builtInRules(const CleanupRuleSubject& subject);
    static std::vector<BuiltInCleanupRule> allBuiltInRules();
    static bool isBuiltInKey(std::string_view key);

    // The sentences of the subject's rules that are not switched off, in table order.
    static std::vector<std::string> rules(const CleanupRuleSubject& subject, const std::set<std::string, std::less<>>& switchedOff);

    // Checks an own rule against the subject's existing own rules; `isAdding`
    // is false when the text replaces one of them (the count is then not
    // checked). The first failing check decides.
    static std::optional<RuleProblem> validateOwnRule(std::string_view text, const std::vector<std::string>& existing,
                                                      bool isAdding);
    static std::optional<RuleProblem> problem(std::string_view text, const std::vector<std::string>& existing,
                                              bool isAdding);
    // A label such as "IMPORTANT:" at the start of the trimmed text.
    static bool startsWithUppercaseLabel(std::string_view text);

    // The own rules the model may be given: trimmed, each checked against
    // those kept before it, at most twelve. Rules with a problem are dropped.
    static std::vector<std::string> cleanedOwnRules(const std::vector<std::string>& rules);
    // The two lists one after the other, cleaned as one.
    static std::vector<std::string> combinedRules(const std::vector<std::string>& first,
                                                  const std::vector<std::string>& second);

    // What the text of each kind is for.
    static std::string_view situation(AppCategory kind);

    // The rules view model's wording of each problem.
    static std::string message(RuleProblem problem);
    // What the personalization store reports when it refuses an own rule.
    static constexpr std::string_view storeRefusalMessage =
        "A rule is one plain sentence, and it cannot repeat one you already have.";

    // Leading and trailing white space and line breaks removed.
    static std::string trimmed(std::string_view text);
};

template <>
struct EnumTable<CleanupRuleBook::RuleProblem> {
    using P = CleanupRuleBook::RuleProblem;
    static constexpr std::array entries{
        EnumEntry{P::empty, "empty"},         EnumEntry{P::tooLong, "tooLong"}, EnumEntry{P::notOneSentence, "notOneSentence"},
        EnumEntry{P::duplicate, "duplicate"}, EnumEntry{P::full, "full"},
    };
};

} // namespace quillotte
