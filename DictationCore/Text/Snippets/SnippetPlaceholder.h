#pragma once

#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Support/Uuid.h"
#include "DictationCore/Text/Normalization.h"

#include <string>
#include <string_view>

namespace quillotte {

// One snippet trigger found in a transcript and the opaque token that stands
// in its place while the transcript is cleaned up.
struct SnippetPlaceholder {
    // Filled in at insertion time.
    static constexpr std::string_view clipboardToken = "{clipboard}";
    static constexpr std::string_view dateToken = "{date}";
    // Removed at insertion time; marks where the caret goes.
    static constexpr std::string_view cursorToken = "{cursor}";

    std::string token;
    Uuid snippetID;
    std::string trigger;
    // The words of the transcript that matched, as spoken.
    std::string matchedText;
    std::string expansion;

    friend bool operator==(const SnippetPlaceholder& a, const SnippetPlaceholder& b) {
        return a.snippetID == b.snippetID && canonicallyEqual(a.token, b.token) &&
               canonicallyEqual(a.trigger, b.trigger) && canonicallyEqual(a.matchedText, b.matchedText) &&
               canonicallyEqual(a.expansion, b.expansion);
    }
};

} // namespace quillotte

template <>
struct std::hash<quillotte::SnippetPlaceholder> {
    std::size_t operator()(const quillotte::SnippetPlaceholder& p) const {
        return quillotte::Hasher()
            .combineHash(quillotte::canonicalHash(p.token))
            .combine(p.snippetID)
            .combineHash(quillotte::canonicalHash(p.trigger))
            .combineHash(quillotte::canonicalHash(p.matchedText))
            .combineHash(quillotte::canonicalHash(p.expansion))
            .finalize();
    }
};
