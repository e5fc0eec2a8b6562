/*
 * Runs the text through up to three passes, each working on what the last one left: tidy-up for a
 * raw transcript, replacements, then snippet expansion. The two token tests look at the snippets'
 * expansions alone, so a caller can ask them before it builds the snippet context that prepare
 * needs.
 */
#include "DictationCleanup/Delivery/DictationTextPreparation.h"

#include "DictationCleanup/Rules/DictionaryRules.h"
#include "DictationCleanup/Tidy/RuleBasedTidyUp.h"
#include "DictationCore/Personalization/ReplacementEngine.h"
#include "DictationCore/Text/Graphemes.h"

#include <algorithm>

namespace quillotte {

namespace {

// Looks in every placeholder given, whether or not its trigger is still in the text.
bool anyExpansionShows(const std::vector<SnippetPlaceholder>& placeholders, std::string_view token) {
    return std::any_of(placeholders.begin(), placeholders.end(),
                       [token](const SnippetPlaceholder& p) { return p.expansion.find(token) != std::string::npos; });
}

} // namespace

DictationTextPreparation::Prepared DictationTextPreparation::prepare(const Input& input) {
    std::string text = input.text;
    if (input.isRaw) {
        const std::vector<DictionaryRule> rules = DictionaryRules::parse(input.context.dictionaryTerms);
        text = RuleBasedTidyUp::tidy(text, input.context.appCategory, rules,
                                     SpokenCommandOptions::standard().withStandaloneCommands(true),
                                     input.context.questionMarkRule);
    }
    // Replacements run before the expansion, so the rules do not alter the wording that a snippet
    // brings in.
    text = ReplacementEngine::apply(text, input.replacementRules).text;
    SnippetExpansionResult expanded = SnippetMatcher::expand(text, input.placeholders, input.snippetContext);
    Prepared prepared;
    prepared.text = std::move(expanded.text);
    prepared.snippetIdentifiers = std::move(expanded.expandedSnippetIDs);
    if (expanded.caretOffset) {
        const std::size_t total = characterCount(prepared.text);
        // Turns an offset from the start into a count from the end: offset 7 in 10 characters
        // gives 3. An offset at or past the end leaves 0, and the test also keeps the unsigned
        // subtraction from wrapping.
        if (*expanded.caretOffset < total) prepared.charactersAfterCaret = std::int64_t(total - *expanded.caretOffset);
    }
    return prepared;
}

bool DictationTextPreparation::showsDate(const std::vector<SnippetPlaceholder>& placeholders) {
    return anyExpansionShows(placeholders, SnippetPlaceholder::dateToken);
}

bool DictationTextPreparation::readsClipboard(const std::vector<SnippetPlaceholder>& placeholders) {
    return anyExpansionShows(placeholders, SnippetPlaceholder::clipboardToken);
}

} // namespace quillotte
