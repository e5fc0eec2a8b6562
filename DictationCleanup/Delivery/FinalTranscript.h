#pragma once

#include "DictationCore/Personalization/ReplacementEngine.h"
#include "DictationCore/Text/Cues/DictationCues.h"
#include "DictationCore/Text/Snippets/SnippetMatcher.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// What a heard transcript becomes before its clean-up, the same for the
// session and for the command-line tidy tool: the spoken formatting cues
// (bullets, "number one ... number two", emoji, "add ... to my dictionary"),
// then the user's replacements, then the snippets' triggers marked. The
// caller keeps what each pass reports. Pure; any thread.
struct FinalTranscript {
    struct Prepared {
        // The text the clean-up is given.
        std::string text;
        DictationCueResult cues;
        ReplacementResult replaced;
        std::vector<SnippetPlaceholder> placeholders;
    };

    static Prepared prepare(std::string_view heard, const std::vector<ReplacementRule>& replacementRules,
                            const std::vector<SnippetDefinition>& snippets, const KnownWordPredicate& isKnownWord = {});
};

} // namespace quillotte
