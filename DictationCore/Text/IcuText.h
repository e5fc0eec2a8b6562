#pragma once

// Private to DictationCore/Text: the bridge to ICU. Only the text layer's
// .cpp files include this header.

#include "DictationCore/Text/Utf8.h"

#include <unicode/brkiter.h>
#include <unicode/bytestream.h>
#include <unicode/stringpiece.h>
#include <unicode/utypes.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace quillotte::icu_text {

inline icu::StringPiece piece(std::string_view text) {
    return icu::StringPiece(text.data(), static_cast<int32_t>(text.size()));
}

// ICU's UTF-8 entry points index with int32_t.
inline bool fitsIcu(std::string_view text) {
    return text.size() <= static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 4);
}

// One character break iterator per thread; none when ICU has no data. Callers
// must not hold it across a call that may use it again.
icu::BreakIterator* threadCharacterBreaker();

// Runs `op(piece, sink, status)`, an ICU UTF-8 operation writing to a
// ByteSink, on the well-formed form of the text. Should ICU fail (out of
// memory), the well-formed text comes back unchanged.
template <class Op>
std::string transformUtf8(std::string_view text, Op&& op) {
    std::string repaired;
    if (!isValidUtf8(text)) {
        repaired = sanitizedUtf8(text);
        text = repaired;
    }
    if (!fitsIcu(text)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    icu::StringByteSink<std::string> sink(&out);
    UErrorCode status = U_ZERO_ERROR;
    op(piece(text), sink, status);
    if (U_FAILURE(status)) return std::string(text);
    return out;
}

} // namespace quillotte::icu_text
