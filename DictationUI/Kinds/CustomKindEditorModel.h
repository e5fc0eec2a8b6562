#pragma once

#include "DictationCore/Rules/CleanupRuleBook.h"
#include "DictationUI/Kinds/CustomKindDraft.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillotte {

// The custom kind editor's state: its own copy of the draft and the text of
// the rules box, one rule to a line. It never touches the store: Save hands
// the finished draft back. No Qt; main thread.
class CustomKindEditorModel {
public:
    explicit CustomKindEditorModel(CustomKindDraft draft);

    const CustomKindDraft& draft() const { return draft_; }
    void setName(std::string name) { draft_.name = std::move(name); }
    void setMarkCategory(std::optional<AppCategory> category) { draft_.markCategory = category; }
    const std::string& ruleText() const { return ruleText_; }
    void setRuleText(std::string text) { ruleText_ = std::move(text); }

    // "A new kind" or "This kind".
    std::string title() const;
    // The rules box cut into lines at CR, LF, CR LF and the Unicode line and
    // paragraph separators; each line trimmed of white space; empty lines
    // dropped; duplicates kept for the check.
    std::vector<std::string> parsedRules() const;
    // The first rule the rule book refuses, each checked against the ones
    // accepted before it, with the twelve-rule limit.
    std::optional<CleanupRuleBook::RuleProblem> ruleProblem() const;
    std::optional<std::string> ruleMessage() const;
    // A name of more than spaces and tabs, and no rule problem.
    bool canSave() const;
    // The draft with the parsed rules, as Save hands it back.
    CustomKindDraft finished() const;

    // "The first letter", then the six kinds in mark order.
    static std::vector<std::pair<std::optional<AppCategory>, std::string>> markOptions();
    static std::vector<std::string> splitRuleLines(std::string_view text);

private:
    CustomKindDraft draft_;
    std::string ruleText_;
};

} // namespace quillotte
