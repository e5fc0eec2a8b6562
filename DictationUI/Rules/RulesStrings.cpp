/*
 * Puts together the rules page texts that need a name, a count or a sentence filled in. A name
 * dropped into running text is lower-cased first: "Emails" ends its note as "tidies up emails."
 */
#include "DictationUI/Rules/RulesStrings.h"

#include "DictationCore/Text/Folding.h"

#include <fmt/format.h>

namespace quillotte {

std::string RulesStrings::kindNote(std::string_view name) {
    return "These are added to the normal rules whenever Quillotte tidies up " + lowercased(name) + ".";
}

std::string RulesStrings::ruleCount(std::int64_t count) {
    return count == 1 ? std::string("1 rule") : fmt::format("{} rules", count);
}

// A subject without a category title is the normal rules. The result is a copy, so it may outlive
// the subject.
std::string RulesStrings::subjectName(const CleanupRuleSubject& subject) {
    if (auto title = subject.categoryTitle()) return std::string(*title);
    return std::string(normalRules);
}

std::string RulesStrings::builtInRuleLabel(std::string_view sentence) {
    return "Built-in rule. " + std::string(sentence);
}

std::string RulesStrings::borrowNote(std::string_view name) {
    return "The normal rules, then " + lowercased(name) + "'s rules, then these.";
}

} // namespace quillotte
