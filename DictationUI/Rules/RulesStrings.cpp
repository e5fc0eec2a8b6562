#include "DictationUI/Rules/RulesStrings.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Utf8.h"

#include <fmt/format.h>

#include <algorithm>

namespace quillotte {

namespace {

// A kind's name inside a sentence: each word in lower case, except a word
// with a capital after its first letter ("AI", "GitHub"), which keeps its
// spelling.
std::string inSentence(std::string_view name) {
    std::string text;
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find(' ', start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view word = name.substr(start, end - start);
        const std::vector<UnicodeScalar> scalars = decodeScalars(word);
        const bool keeps = scalars.size() > 1 && std::any_of(scalars.begin() + 1, scalars.end(),
                                                             [](UnicodeScalar s) { return isUppercase(s); });
        text += keeps ? std::string(word) : lowercased(word);
        if (end == name.size()) break;
        text += ' ';
        start = end + 1;
    }
    return text;
}

} // namespace

std::string RulesStrings::kindNote(std::string_view name) {
    return "These are added to the normal rules whenever Quillotte tidies up " + inSentence(name) + ".";
}

std::string RulesStrings::ruleCount(std::int64_t count) {
    return count == 1 ? std::string("1 rule") : fmt::format("{} rules", count);
}

std::string RulesStrings::subjectName(const CleanupRuleSubject& subject) {
    if (auto title = subject.categoryTitle()) return std::string(*title);
    return std::string(normalRules);
}

std::string RulesStrings::builtInRuleLabel(std::string_view sentence) {
    return "Built-in rule. " + std::string(sentence);
}

std::string RulesStrings::borrowNote(std::string_view name) {
    // The built-in kinds' names are plurals ("AI prompts", "Documents"), and a
    // plural ending in s takes the apostrophe alone.
    const std::string owner = inSentence(name);
    const bool plural = !owner.empty() && owner.back() == 's';
    return "The normal rules, then " + owner + (plural ? "'" : "'s") + " rules, then these.";
}

} // namespace quillotte
