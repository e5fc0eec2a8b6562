#pragma once

#include "Platform/Language/NameTag.h"
#include "DictationCore/Text/Graphemes.h"

#include <optional>
#include <string_view>

namespace quillotte::platform {

// Tells whether a word of a text is a name. Callers ask about the first word
// inside a stretch of the text only; the whole text is given so that the
// tagger can use the words around it. Implementations hold no state between
// calls and may be called from any thread.
class NameTagger {
public:
    virtual ~NameTagger() = default;

    // The tag of the first word (a run of letters, digits and inner
    // apostrophes; punctuation and white space are skipped) that starts
    // inside `range` of `text` (byte offsets); none when that word is not a
    // name or there is no word.
    virtual std::optional<NameTag> firstWordTag(std::string_view text, ByteRange range) const = 0;
};

} // namespace quillotte::platform
