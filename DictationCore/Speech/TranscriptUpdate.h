#pragma once

#include "DictationCore/Text/Normalization.h"

#include <string>

namespace quillotte {

// Text while the user is still speaking: the words of the current piece,
// volatile while the engine may still revise them.
struct TranscriptUpdate {
    std::string text;
    bool isVolatile = false;

    friend bool operator==(const TranscriptUpdate& a, const TranscriptUpdate& b) {
        return a.isVolatile == b.isVolatile && canonicallyEqual(a.text, b.text);
    }
};

} // namespace quillotte
