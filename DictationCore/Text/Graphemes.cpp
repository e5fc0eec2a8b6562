/*
 * Splits UTF-8 text into user-perceived characters (grapheme clusters) and offers counting,
 * slicing and boundary lookup on top. Nearly all of it rests on one sorted list of byte offsets
 * that starts at 0 and ends at the text's size, so n characters give n + 1 entries and empty text
 * gives just 0. The list comes from an ASCII scan, from ICU, or from a scalar-by-scalar fallback
 * when ICU can't serve. Ill-formed input is segmented in a repaired copy and the offsets are
 * mapped back, so ranges refer to the caller's bytes while returned strings are repaired.
 */
#include "DictationCore/Text/Graphemes.h"

#include "DictationCore/Text/IcuText.h"
#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/Utf8.h"

#include <unicode/locid.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>

namespace quillotte {

namespace icu_text {

// Break iterators carry a position and a current text, so threads can't share one; each thread
// creates its own on first use and reuses it. The thread owns it and callers must not delete it.
// If creation fails, null is kept for the life of the thread and callers take their fallback.
icu::BreakIterator* threadCharacterBreaker() {
    thread_local std::unique_ptr<icu::BreakIterator> breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) made.reset();
        return made;
    }();
    return breaker.get();
}

} // namespace icu_text

namespace {

// Every byte is a character except that CR LF is one.
std::vector<std::size_t> asciiBoundaries(std::string_view text) {
    std::vector<std::size_t> out;
    out.reserve(text.size() + 1);
    out.push_back(0);
    for (std::size_t i = 1; i <= text.size(); ++i) {
        // No boundary falls between CR and LF: "a\r\nb" gives 0, 1, 3, 4.
        if (i < text.size() && text[i - 1] == '\r' && text[i] == '\n') continue;
        out.push_back(i);
    }
    return out;
}

// Fallback without ICU data: one character per scalar.
std::vector<std::size_t> scalarBoundaries(std::string_view text) {
    std::vector<std::size_t> out{0};
    for (std::size_t i = 0; i < text.size();) {
        i += decodeScalarAt(text, i).length;
        out.push_back(i);
    }
    return out;
}

// Owns an ICU text handle over UTF-8 bytes it doesn't copy, so the viewed string has to outlive
// it. Copying is disabled because two owners would close the same handle.
class UtfText {
public:
    explicit UtfText(std::string_view wellFormed) {
        utext_openUTF8(&text_, wellFormed.data(), static_cast<int64_t>(wellFormed.size()), &status_);
    }
    ~UtfText() { utext_close(&text_); }
    UtfText(const UtfText&) = delete;
    UtfText& operator=(const UtfText&) = delete;

    // The thread's breaker still holds whatever text was set last, so it must be given the new one
    // before any movement. An error from opening the handle surfaces here, not in the constructor.
    bool attach(icu::BreakIterator& breaker) {
        if (U_FAILURE(status_)) return false;
        breaker.setText(&text_, status_);
        return U_SUCCESS(status_);
    }

private:
    UText text_ = UTEXT_INITIALIZER;
    UErrorCode status_ = U_ZERO_ERROR;
};

// Expects valid UTF-8. Whichever path is taken, the result keeps the rule that the list starts at
// 0 and ends at the size.
std::vector<std::size_t> wellFormedBoundaries(std::string_view text) {
    if (isAscii(text)) return asciiBoundaries(text);
    icu::BreakIterator* breaker = icu_text::threadCharacterBreaker();
    if (breaker == nullptr || !icu_text::fitsIcu(text)) return scalarBoundaries(text);
    UtfText utext(text);
    if (!utext.attach(*breaker)) return scalarBoundaries(text);
    std::vector<std::size_t> out;
    // Over a UTF-8 handle ICU reports native indexes, which are byte offsets, so no conversion is
    // needed. They are 32-bit, hence the size check above.
    for (int32_t b = breaker->first(); b != icu::BreakIterator::DONE; b = breaker->next()) {
        out.push_back(static_cast<std::size_t>(b));
    }
    // A list that stops short of the end would break the callers, which take the last entry as the
    // text's size; the partial result is thrown away.
    if (out.empty() || out.back() != text.size()) return scalarBoundaries(text);
    return out;
}

std::vector<std::size_t> boundaries(std::string_view text) {
    if (isValidUtf8(text)) return wellFormedBoundaries(text);
    // Segment the repaired text, then map its offsets back to the caller's
    // bytes; boundaries only ever fall on scalar starts.
    std::string repaired;
    // For each byte of the repaired text, the offset in the original where its scalar began. With
    // the bytes "a", FF, "b" the repaired text is 5 bytes long, as U+FFFD takes three, and the
    // table is 0, 1, 1, 1, 2 plus the end, 3. Boundaries 0, 1, 4, 5 then map back to 0, 1, 2, 3.
    std::vector<std::size_t> originalOffset;
    repaired.reserve(text.size() + 8);
    originalOffset.reserve(text.size() + 9);
    for (std::size_t i = 0; i < text.size();) {
        const DecodedScalar d = decodeScalarAt(text, i);
        const std::size_t before = repaired.size();
        if (d.wellFormed) {
            repaired.append(text.substr(i, d.length));
        } else {
            appendScalar(repaired, replacementCharacter);
        }
        originalOffset.resize(repaired.size(), i);
        originalOffset[before] = i;
        i += d.length;
    }
    // The end of the text is a boundary as well, so the table needs one entry past the last
    // repaired byte.
    originalOffset.push_back(text.size());
    std::vector<std::size_t> out = wellFormedBoundaries(repaired);
    for (std::size_t& b : out) b = originalOffset[b];
    return out;
}

std::string repairedSlice(std::string_view text, std::size_t begin, std::size_t end) {
    return sanitizedUtf8(text.substr(begin, end - begin));
}

} // namespace

std::vector<std::size_t> characterBoundaries(std::string_view text) { return boundaries(text); }

// Neighbouring boundaries form the ranges, which therefore cover the text without gaps or overlap.
// Empty text gives no ranges.
std::vector<ByteRange> characterRanges(std::string_view text) {
    const std::vector<std::size_t> b = boundaries(text);
    std::vector<ByteRange> out;
    out.reserve(b.size() - 1);
    for (std::size_t i = 1; i < b.size(); ++i) out.push_back(ByteRange{b[i - 1], b[i]});
    return out;
}

std::vector<std::string> characters(std::string_view text) {
    const std::vector<std::size_t> b = boundaries(text);
    std::vector<std::string> out;
    out.reserve(b.size() - 1);
    for (std::size_t i = 1; i < b.size(); ++i) out.push_back(repairedSlice(text, b[i - 1], b[i]));
    return out;
}

// Normalizing before splitting lets callers compare characters as plain strings: "é" and "e" +
// U+0301 become the same element.
std::vector<std::string> canonicalCharacters(std::string_view text) { return characters(nfc(text)); }

// The ASCII path avoids building the list: "a\r\nb" has 4 bytes less one CR LF pair, so 3
// characters.
std::size_t characterCount(std::string_view text) {
    if (isAscii(text)) {
        std::size_t count = text.size();
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (text[i - 1] == '\r' && text[i] == '\n') --count;
        }
        return count;
    }
    return boundaries(text).size() - 1;
}

std::string characterPrefix(std::string_view text, std::size_t count) {
    const std::vector<std::size_t> b = boundaries(text);
    // Too large a count is clamped to the last boundary, so 5 characters of "abc" give all of it.
    // The subtraction can't wrap, as the list has at least one entry.
    const std::size_t end = b[std::min(count, b.size() - 1)];
    return repairedSlice(text, 0, end);
}

std::string characterSuffix(std::string_view text, std::size_t count) {
    const std::vector<std::size_t> b = boundaries(text);
    const std::size_t n = b.size() - 1;
    // Counts back from the end: for "abc" and 2, n is 3 and b[1] is the start of "bc".
    const std::size_t begin = b[n - std::min(count, n)];
    return repairedSlice(text, begin, text.size());
}

std::string droppingFirstCharacters(std::string_view text, std::size_t count) {
    const std::vector<std::size_t> b = boundaries(text);
    const std::size_t begin = b[std::min(count, b.size() - 1)];
    return repairedSlice(text, begin, text.size());
}

std::string droppingLastCharacters(std::string_view text, std::size_t count) {
    const std::vector<std::size_t> b = boundaries(text);
    const std::size_t n = b.size() - 1;
    const std::size_t end = b[n - std::min(count, n)];
    return repairedSlice(text, 0, end);
}

std::optional<ByteRange> characterRangeAt(std::string_view text, std::size_t index) {
    const std::vector<std::size_t> b = boundaries(text);
    if (index + 1 >= b.size()) return std::nullopt;
    return ByteRange{b[index], b[index + 1]};
}

std::optional<std::string> characterAt(std::string_view text, std::size_t index) {
    const auto range = characterRangeAt(text, index);
    if (!range) return std::nullopt;
    return repairedSlice(text, range->begin, range->end);
}

std::optional<ByteRange> firstCharacterRange(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // Two bytes are enough to decide only if both are ASCII. In "e" + U+0301 the first byte is
    // ASCII, but the character runs on into the mark, so such text takes the full path.
    if (static_cast<unsigned char>(text[0]) < 0x80 && (text.size() == 1 || static_cast<unsigned char>(text[1]) < 0x80)) {
        const bool crlf = text.size() > 1 && text[0] == '\r' && text[1] == '\n';
        // An ASCII byte followed by another ASCII byte ends a character,
        // unless the pair is CR LF.
        return ByteRange{0, crlf ? std::size_t{2} : std::size_t{1}};
    }
    const std::vector<std::size_t> b = boundaries(text);
    // Text that isn't empty has at least two boundaries, so b[1] exists.
    return ByteRange{b[0], b[1]};
}

std::optional<ByteRange> lastCharacterRange(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const std::size_t n = text.size();
    const auto last = static_cast<unsigned char>(text[n - 1]);
    // The byte before matters too: some non-ASCII scalars, such as U+0600, attach to a digit that
    // follows them.
    if (last < 0x80 && (n == 1 || static_cast<unsigned char>(text[n - 2]) < 0x80)) {
        const bool crlf = n > 1 && text[n - 2] == '\r' && text[n - 1] == '\n';
        return ByteRange{crlf ? n - 2 : n - 1, n};
    }
    if (isValidUtf8(text) && icu_text::fitsIcu(text)) {
        if (icu::BreakIterator* breaker = icu_text::threadCharacterBreaker()) {
            UtfText utext(text);
            if (utext.attach(*breaker)) {
                // Moving to the end and one step back finds the last character without listing the
                // boundaries of the whole text. If anything here fails, control drops to the full
                // list below.
                const int32_t end = breaker->last();
                const int32_t begin = breaker->previous();
                if (begin != icu::BreakIterator::DONE && static_cast<std::size_t>(end) == n) {
                    return ByteRange{static_cast<std::size_t>(begin), n};
                }
            }
        }
    }
    const std::vector<std::size_t> b = boundaries(text);
    return ByteRange{b[b.size() - 2], b.back()};
}

std::optional<std::string> firstCharacter(std::string_view text) {
    const auto range = firstCharacterRange(text);
    if (!range) return std::nullopt;
    return repairedSlice(text, range->begin, range->end);
}

std::optional<std::string> lastCharacter(std::string_view text) {
    const auto range = lastCharacterRange(text);
    if (!range) return std::nullopt;
    return repairedSlice(text, range->begin, range->end);
}

bool isCharacterBoundary(std::string_view text, std::size_t byteOffset) {
    if (byteOffset > text.size()) return false;
    const std::vector<std::size_t> b = boundaries(text);
    // Binary search relies on the offsets being in ascending order. Both 0 and the text's size
    // count as boundaries.
    return std::binary_search(b.begin(), b.end(), byteOffset);
}

std::size_t characterBoundaryAtOrBefore(std::string_view text, std::size_t byteOffset) {
    if (byteOffset >= text.size()) return text.size();
    const std::vector<std::size_t> b = boundaries(text);
    // upper_bound finds the first boundary past the offset, so the one before it is the answer;
    // boundary 0 guarantees that there is one. In "a\r\nb", offset 2 lies inside CR LF and gives
    // 1.
    return *(std::upper_bound(b.begin(), b.end(), byteOffset) - 1);
}

} // namespace quillotte
