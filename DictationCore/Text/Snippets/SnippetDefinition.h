#pragma once

#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Support/Uuid.h"
#include "DictationCore/Text/Normalization.h"

#include <string>

namespace quillotte {

// One snippet as the text pass sees it: a spoken trigger and the text it
// stands for.
struct SnippetDefinition {
    Uuid id;
    std::string trigger;
    // May hold "{clipboard}", "{date}" and "{cursor}".
    std::string expansion;
    bool isEnabled = true;

    friend bool operator==(const SnippetDefinition& a, const SnippetDefinition& b) {
        return a.id == b.id && a.isEnabled == b.isEnabled && canonicallyEqual(a.trigger, b.trigger) &&
               canonicallyEqual(a.expansion, b.expansion);
    }
};

} // namespace quillotte

template <>
struct std::hash<quillotte::SnippetDefinition> {
    std::size_t operator()(const quillotte::SnippetDefinition& s) const {
        return quillotte::Hasher()
            .combine(s.id)
            .combineHash(quillotte::canonicalHash(s.trigger))
            .combineHash(quillotte::canonicalHash(s.expansion))
            .combine(s.isEnabled)
            .finalize();
    }
};
