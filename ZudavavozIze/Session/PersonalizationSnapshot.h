#pragma once

#include "DictationCore/Cleanup/AppCategory.h"
#include "DictationCore/Cleanup/CleanupMishearing.h"
#include "DictationCore/Personalization/ReplacementRule.h"
#include "DictationCore/Text/Snippets/SnippetDefinition.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// What one dictation knows of the user's dictionary, snippets, clean-up
// rules and learned corrections, read once while its capture runs.
struct PersonalizationSnapshot {
    std::vector<ReplacementRule> replacementRules;
    std::vector<SnippetDefinition> snippets;
    // One line per enabled term: the term, or "term => replacement".
    std::vector<std::string> dictionaryTerms;
    std::vector<std::string> speakerProfileLines;
    // At most 8.
    std::vector<CleanupMishearing> mishearings;
    // The user barred typing into the target application.
    bool blocksInsertion = false;
    std::vector<std::string> disabledBuiltInRules;
    // "normalRules" or a writing kind's case name to the user's own rules.
    std::map<std::string, std::vector<std::string>> ownRulesBySubject;

    static const PersonalizationSnapshot& empty();

    // The normal rules, then those of the category, each in stored order.
    std::vector<std::string> ownRules(std::optional<AppCategory> category) const;

    friend bool operator==(const PersonalizationSnapshot&, const PersonalizationSnapshot&) = default;
};

} // namespace quillotte
