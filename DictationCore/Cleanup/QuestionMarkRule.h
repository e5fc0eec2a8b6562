#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>

namespace quillotte {

// How the clean-up's checks tell that a dictation was a question:
// `openingWord` by how it opens (an auxiliary verb, then a subject pronoun),
// `questionMark` by a final question mark, for recognisers that punctuate.
enum class QuestionMarkRule { openingWord, questionMark };

template <>
struct EnumTable<QuestionMarkRule> {
    static constexpr std::array entries{EnumEntry{QuestionMarkRule::openingWord, "openingWord"},
                                        EnumEntry{QuestionMarkRule::questionMark, "questionMark"}};
};

} // namespace quillotte
