#pragma once

#include "DictationCore/Cleanup/CleanupContext.h"
#include "DictationCore/Personalization/ReplacementRule.h"
#include "DictationCore/Support/Uuid.h"
#include "DictationCore/Text/Snippets/SnippetMatcher.h"
#include "DictationCore/Text/Snippets/SnippetPlaceholder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillotte {

// What a cleaned-up dictation becomes before it is typed: the rules' tidy-up
// when the clean-up handed back the raw transcript, then the user's
// replacements, then the snippets' expansions. Joining with the text before
// the caret comes after, since it reads and may edit the focused field.
// Pure; any thread.
struct DictationTextPreparation {
    struct Input {
        std::string text;
        // The clean-up gave back the transcript as heard: the rules tidy it.
        bool isRaw = false;
        // The tidy-up's kind, dictionary terms and question-mark rule.
        CleanupContext context;
        std::vector<ReplacementRule> replacementRules;
        std::vector<SnippetPlaceholder> placeholders;
        // What a snippet's "{clipboard}" and "{date}" become.
        SnippetContext snippetContext;
    };

    struct Prepared {
        std::string text;
        // The snippets expanded, each once.
        std::vector<Uuid> snippetIdentifiers;
        // Where a snippet's "{cursor}" put the caret, counted in characters
        // from the end of the text; 0: at the end.
        std::int64_t charactersAfterCaret = 0;
        friend bool operator==(const Prepared&, const Prepared&) = default;
    };

    static Prepared prepare(const Input& input);
    // True when some snippet's expansion shows the date, which is costly to
    // format.
    static bool showsDate(const std::vector<SnippetPlaceholder>& placeholders);
    // True when some snippet's expansion pastes the clipboard.
    static bool readsClipboard(const std::vector<SnippetPlaceholder>& placeholders);
};

} // namespace quillotte
