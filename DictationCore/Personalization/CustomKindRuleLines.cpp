/*
 * Converts a custom kind's rules between one line-separated text and a list, dropping blank rules
 * both ways; only join applies the limit.
 */
#include "DictationCore/Personalization/CustomKindRuleLines.h"

#include "DictationCore/Personalization/CustomKindLimits.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"

namespace quillotte {

std::vector<std::string> CustomKindRuleLines::split(std::string_view ruleLines) {
    std::vector<std::string> rules;
    std::size_t start = 0;
    auto take = [&](std::size_t end) {
        std::string rule = trimmingHorizontalWhiteSpace(ruleLines.substr(start, end - start));
        if (!rule.empty()) rules.push_back(std::move(rule));
    };
    for (const ByteRange& character : characterRanges(ruleLines)) {
        if (character.of(ruleLines) != "\n") continue;
        take(character.begin);
        start = character.end;
    }
    // The last piece has no line feed after it, so it is taken here; an empty text yields no
    // rules.
    take(ruleLines.size());
    return rules;
}

std::string CustomKindRuleLines::join(const std::vector<std::string>& rules) {
    std::string text;
    std::int64_t kept = 0;
    for (const std::string& rule : rules) {
        // kept counts only rules that were written, so blank ones do not use up the limit.
        if (kept == CustomKindLimits::maximumRules) break;
        std::string trimmed = trimmingWhiteSpaceAndNewlines(rule);
        if (trimmed.empty()) continue;
        if (kept++ > 0) text += '\n';
        text += trimmed;
    }
    return text;
}

} // namespace quillotte
