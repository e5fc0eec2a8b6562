#pragma once

#include "DictationCore/Personalization/LearnedRuleState.h"
#include "DictationCore/Personalization/PhonemeSymbolSet.h"
#include "DictationCore/Personalization/Service/PersonalizationValues.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// The sentences the dictionary and snippets panes build from their data.
// Counts in running text are plain decimals; counts in a tab title use the
// locale's grouping. Pure.
namespace PersonalizationPaneTexts {

// "1 use", "0 uses", "12 uses".
std::string uses(std::int64_t count);
// "Suggested (1,234)".
std::string tabTitle(LearnedRuleState state, std::int64_t count, const std::string& locale = {});
std::string emptyTab(LearnedRuleState state);
// "3 times · 2 sessions · 1 undo", "Added by you · 2 undos".
std::string correctionDetail(const LearnedCorrection& correction);
// The user-added note, or the awaiting-approval note while suggested.
std::optional<std::string> correctionNote(const LearnedCorrection& correction);
// The symbol shown beside a correction's kind label.
const char* kindSymbol(CorrectionKind kind);
// A rule read out whole: "teh becomes the. 3 times · 2 sessions. Suggested."
std::string correctionAccessibilityLabel(const LearnedCorrection& correction);
std::string historyNoteTitle(std::int64_t count, const std::string& locale = {});
// Under the pronunciation field when the engine publishes its symbols.
std::optional<std::string> pronunciationHint(const PhonemeSymbolSet& phonemes, const std::string& locale = {});
std::string deleteTitle(const std::optional<std::string>& term);
std::string deleteSnippetTitle(const std::optional<std::string>& trigger);
// One line per line feed made one space, at most 120 characters and "…".
std::string expansionPreview(std::string_view expansion);
// "1,234 of 4,000": characters as the user counts them.
std::string expansionCount(std::string_view expansion, const std::string& locale = {});

inline constexpr const char* termsFooter =
    "A term is at most 60 characters. Starred terms go to the speech model first.";
// "This Mac" would be untrue here.
inline constexpr const char* noTerms = "No terms yet. Add the words this computer keeps getting wrong.";
inline constexpr const char* noMatches = "Nothing matches that search.";
inline constexpr const char* importFooter =
    "A CSV with one column is a list of terms. Two columns is the term and what it should be replaced with. Import "
    "adds; it never overwrites a term you already have.";
inline constexpr const char* deleteMessage = "This cannot be undone. Quillotte will stop correcting that word.";
inline constexpr const char* snippetsFooter =
    "The trigger is at most 60 characters. The expansion is at most 4000. Say the trigger and the saved text lands "
    "instead.";
inline constexpr const char* noSnippets = "No snippets yet. A snippet turns a short trigger into saved text.";
inline constexpr const char* placeholdersFooter =
    "The expansion is swapped in after clean-up, so the model never rewrites it.";
inline constexpr const char* deleteSnippetMessage = "This cannot be undone. The saved text goes with it.";
inline constexpr const char* historyNoteDetail =
    "Quillotte noticed these itself, by comparing what it heard with the words in your dictionary. Ignore any that "
    "are wrong.";

} // namespace PersonalizationPaneTexts

} // namespace quillotte
