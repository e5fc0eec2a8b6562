/*
 * Keeps the edits as a draft plus the raw text of the rules box, and works out everything else
 * from those two when asked. Once constructed, ruleText_ is the source for the rules; draft_.rules
 * keeps the list it came with until finished() replaces it in a copy. Checking and saving both go
 * through splitRuleLines, so the rules that were checked are the rules handed back.
 */
#include "DictationUI/Kinds/CustomKindEditorModel.h"

#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"
#include "DictationUI/Kinds/KindMarkKind.h"

namespace quillotte {

CustomKindEditorModel::CustomKindEditorModel(CustomKindDraft draft) : draft_(std::move(draft)) {
    for (std::size_t i = 0; i < draft_.rules.size(); ++i) {
        // The break goes between rules only: "a" and "b" become "a", a line feed and "b", with
        // nothing after the last.
        if (i > 0) ruleText_ += '\n';
        ruleText_ += draft_.rules[i];
    }
}

std::string CustomKindEditorModel::title() const { return draft_.identifier ? "This kind" : "A new kind"; }

std::vector<std::string> CustomKindEditorModel::splitRuleLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    const auto take = [&](std::size_t end) {
        std::string line = trimmingWhiteSpaceAndNewlines(text.substr(start, end - start));
        if (!line.empty()) lines.push_back(std::move(line));
    };
    // Every line break ends a line, not the line feed alone: rules pasted with CR LF or a paragraph separator
    // would otherwise be refused as "not one sentence" for a character the user cannot see or remove.
    // CR LF is one character here, so it splits once.
    for (const ByteRange& character : characterRanges(text)) {
        const std::string_view c = character.of(text);
        if (c == "\n" || c == "\r" || c == "\r\n" || c == "\u2028" || c == "\u2029") {
            take(character.begin);
            start = character.end;
        }
    }
    // The last line has no break to end it, so it is taken here. Text that ends in a break gives
    // an empty piece, which take drops.
    take(text.size());
    return lines;
}

std::vector<std::string> CustomKindEditorModel::parsedRules() const { return splitRuleLines(ruleText_); }

std::optional<CleanupRuleBook::RuleProblem> CustomKindEditorModel::ruleProblem() const {
    std::vector<std::string> accepted;
    for (const std::string& rule : parsedRules()) {
        if (auto problem = CleanupRuleBook::validateOwnRule(rule, accepted, true)) return problem;
        // Added only after passing, so the second of two equal rules is checked against the first,
        // and never a rule against itself.
        accepted.push_back(rule);
    }
    return std::nullopt;
}

std::optional<std::string> CustomKindEditorModel::ruleMessage() const {
    if (auto problem = ruleProblem()) return CleanupRuleBook::message(*problem);
    return std::nullopt;
}

bool CustomKindEditorModel::canSave() const {
    return !trimmingHorizontalWhiteSpace(draft_.name).empty() && !ruleProblem();
}

CustomKindDraft CustomKindEditorModel::finished() const {
    CustomKindDraft done = draft_;
    done.rules = parsedRules();
    return done;
}

std::vector<std::pair<std::optional<AppCategory>, std::string>> CustomKindEditorModel::markOptions() {
    // The choice without a category comes first, at index 0. The editor's list is filled in this
    // order and maps its index straight back into it.
    std::vector<std::pair<std::optional<AppCategory>, std::string>> options{{std::nullopt, "The first letter"}};
    for (AppCategory category : kindMarkDisplayOrder())
        options.emplace_back(category, std::string(quillotte::title(category)));
    return options;
}

} // namespace quillotte
