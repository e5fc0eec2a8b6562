#pragma once

#include "DictationCore/Support/Uuid.h"
#include "DictationCore/Text/Snippets/SnippetDefinition.h"
#include "DictationCore/Text/Snippets/SnippetPlaceholder.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

struct SnippetPlaceholderResult {
    // The transcript with tokens in place of the triggers.
    std::string text;
    // One per match, in text order.
    std::vector<SnippetPlaceholder> placeholders;

    friend bool operator==(const SnippetPlaceholderResult& a, const SnippetPlaceholderResult& b) {
        return canonicallyEqual(a.text, b.text) && a.placeholders == b.placeholders;
    }
};

// What the expansion tokens are filled with; supplied by the caller.
struct SnippetContext {
    std::string clipboardText;
    std::string dateText;

    friend bool operator==(const SnippetContext& a, const SnippetContext& b) {
        return canonicallyEqual(a.clipboardText, b.clipboardText) && canonicallyEqual(a.dateText, b.dateText);
    }
};

struct SnippetExpansionResult {
    std::string text;
    // Where the caret should end up, in characters (grapheme clusters) from the
    // start of `text`; absent when no "{cursor}" was present. The insertion
    // step moves the caret there after the text went in.
    std::optional<std::size_t> caretOffset;
    // One per distinct token, in placeholder order.
    std::vector<Uuid> expandedSnippetIDs;
    // Tokens that no longer occurred in the text, in placeholder order.
    std::vector<std::string> unresolvedTokens;

    friend bool operator==(const SnippetExpansionResult& a, const SnippetExpansionResult& b);
};

// Snippets cross clean-up as opaque tokens: markTriggers puts a token in place
// of each spoken trigger before clean-up, allTokensPresent tells whether they
// all survived it, and expand puts the expansions in at insertion. Pure.
struct SnippetMatcher {
    // "⟦SNIPn⟧" for the n-th enabled snippet of one call, from 0.
    static std::string placeholderToken(std::size_t n);
    // Whether the word is exactly one such token.
    static bool isPlaceholderToken(std::string_view word);

    static SnippetPlaceholderResult markTriggers(std::string_view text, const std::vector<SnippetDefinition>& snippets);

    // Every token occurs in the text as a plain substring (true for none).
    static bool allTokensPresent(std::string_view text, const std::vector<SnippetPlaceholder>& placeholders);

    // Replaces each token by its expansion, with "{date}" filled in, then
    // takes the first "{cursor}" as the caret and removes every "{cursor}".
    // The clipboard text is put in last, as it stands: a clipboard holding
    // "{date}", "{cursor}" or a token is inserted unaltered and does not move
    // the caret: filling or dropping markers inside it would corrupt the text
    // the user copied.
    static SnippetExpansionResult expand(std::string_view text, const std::vector<SnippetPlaceholder>& placeholders,
                                         const SnippetContext& context);
};

} // namespace quillotte
