#pragma once

#include "DictationCore/Rules/CleanupRuleSubject.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quillotte {

// Every text of the clean-up rules page, shown verbatim.
namespace RulesStrings {

inline constexpr std::string_view title = "Rules";
inline constexpr std::string_view normalRules = "Normal rules";
inline constexpr std::string_view subtitle = "How Quillotte writes your words down, kind by kind.";
inline constexpr std::string_view normalRulesNote =
    "These apply to every dictation. A kind's own rules are added on top of them.";
inline constexpr std::string_view builtIn = "Built in";
inline constexpr std::string_view yours = "Yours";
inline constexpr std::string_view addRule = "Add a rule";
inline constexpr std::string_view newRule = "A new rule";
inline constexpr std::string_view yourRule = "Your rule";
inline constexpr std::string_view placeholder = "Never write my name in lowercase";
inline constexpr std::string_view theRule = "The rule";
inline constexpr std::string_view save = "Save";
inline constexpr std::string_view cancel = "Cancel";
inline constexpr std::string_view deleteTitle = "Delete";
inline constexpr std::string_view edit = "Edit";
inline constexpr std::string_view restoreBuiltIns = "Restore built-in rules";
inline constexpr std::string_view ruleHelp =
    "One plain sentence about how to write. It is added to the clean-up, and it never changes what you said.";
inline constexpr std::string_view noRulesOfYourOwn = "No rules of your own here yet.";
inline constexpr std::string_view notReadNote =
    "None of these are being read right now. The rule-based clean-up works by code and sends no instructions, so "
    "nothing on this page reaches it. Settings \u203A Clean-up \u203A Clean-up model changes that.";
inline constexpr std::string_view ownKinds = "Kinds of your own";
inline constexpr std::string_view ownKindsNote =
    "The normal rules, then these. A kind that draws a letter borrows no other kind's rules.";
inline constexpr std::string_view kindsPageNote = "Names, marks and rules for these are written on the Kinds page.";
inline constexpr std::string_view noOwnRules = "No rules of its own yet.";

// "These are added to the normal rules whenever Quillotte tidies up " + name lower-cased + ".".
std::string kindNote(std::string_view name);
// "1 rule", otherwise "<n> rules" (also 0).
std::string ruleCount(std::int64_t count);
// A kind's title, or "Normal rules".
std::string subjectName(const CleanupRuleSubject& subject);
// "Built-in rule. " + the sentence: the spoken label of a switch.
std::string builtInRuleLabel(std::string_view sentence);
// "The normal rules, then " + name lower-cased + "'s rules, then these."
std::string borrowNote(std::string_view name);

} // namespace RulesStrings

} // namespace quillotte
