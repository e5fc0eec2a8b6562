#pragma once

#include "DictationCleanup/Rules/DictionaryRule.h"
#include "DictationCleanup/Text/CleanupLines.h"

#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// Parses the speaker's dictionary lines and applies them to a transcript
// word by word: longer spoken phrases first, then the spelling of every
// rule's written form. Pure; any thread.
struct DictionaryRules {
    static constexpr std::string_view separator = "=>";

    // "spoken => written" lines become rules, other non-blank lines plain
    // terms; of two lines that differ only in letter case the first wins.
    static std::vector<DictionaryRule> parse(const std::vector<std::string>& lines);

    // Works line by line, so line breaks survive; within a line the words are
    // joined with single spaces. A one-word form with marks speech cannot say
    // (".NET", "No.") takes only words that show those marks, never its bare
    // word. The opening marks of the first replaced word
    // and the trailing marks of the last go around the written form, except
    // those the written form already begins or ends with.
    static std::string apply(std::string_view text, const std::vector<DictionaryRule>& rules);
    // The same on words whose comparison forms are known.
    static void applyToLines(CleanupLines& lines, const std::vector<DictionaryRule>& rules);
};

} // namespace quillotte
