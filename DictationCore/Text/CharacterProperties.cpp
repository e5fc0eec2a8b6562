/*
 * Answers questions about character classes, mainly by asking ICU about one scalar at a time. The
 * scalar forms do the lookups; the text forms decode UTF-8 and pass scalars on to them, some
 * looking at the first scalar alone and others walking the text. The case tests also compare the
 * text with its upper-cased and lower-cased forms. Nothing is stored between calls.
 */
#include "DictationCore/Text/CharacterProperties.h"

#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Normalization.h"

#include <unicode/uchar.h>

namespace quillotte {
namespace {

constexpr UnicodeScalar variationSelector16 = U'\uFE0F';
constexpr UnicodeScalar combiningKeycap = U'\u20E3';

UChar32 icu(UnicodeScalar s) { return static_cast<UChar32>(s); }

// The macro gives one bit for the scalar's general category, so a single AND tests it against a
// whole group of categories.
bool inCategories(UnicodeScalar s, uint32_t mask) { return (U_GET_GC_MASK(icu(s)) & mask) != 0; }

template <class Test>
bool firstScalarIs(std::string_view character, Test test) {
    const auto first = firstScalar(character);
    return first && test(*first);
}

template <class Test>
bool everyScalar(std::string_view text, Test test) {
    // The step is the decoded length, so the loop moves from scalar to scalar and needs that
    // length to be above 0 to end.
    for (std::size_t i = 0; i < text.size();) {
        const DecodedScalar d = decodeScalarAt(text, i);
        if (!test(d.scalar)) return false;
        i += d.length;
    }
    return true;
}

} // namespace

// The property reaches beyond the letter categories: "Ⅻ" is alphabetic and has a numeric type, so
// it is both a letter and a number here.
bool isLetter(UnicodeScalar s) { return u_hasBinaryProperty(icu(s), UCHAR_ALPHABETIC); }
// The numeric type decides, not the category, so an ideograph such as U+4E00 (one) counts although
// its category is a letter.
bool isNumber(UnicodeScalar s) { return u_getIntPropertyValue(icu(s), UCHAR_NUMERIC_TYPE) != U_NT_NONE; }
bool isDecimalDigit(UnicodeScalar s) { return u_charType(icu(s)) == U_DECIMAL_DIGIT_NUMBER; }
bool isWhiteSpace(UnicodeScalar s) { return u_hasBinaryProperty(icu(s), UCHAR_WHITE_SPACE); }
// The tab's general category is control, not space separator, so it has to be named apart.
bool isHorizontalWhiteSpace(UnicodeScalar s) { return s == U'\t' || u_charType(icu(s)) == U_SPACE_SEPARATOR; }
bool isNewline(UnicodeScalar s) { return (s >= 0x0A && s <= 0x0D) || s == 0x85 || s == 0x2028 || s == 0x2029; }
bool isPunctuation(UnicodeScalar s) { return inCategories(s, U_GC_P_MASK); }
bool isSymbol(UnicodeScalar s) { return inCategories(s, U_GC_S_MASK); }
bool isAlphanumeric(UnicodeScalar s) { return inCategories(s, U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK); }
bool isNonspacingMark(UnicodeScalar s) { return u_charType(icu(s)) == U_NON_SPACING_MARK; }
bool isUppercase(UnicodeScalar s) { return u_hasBinaryProperty(icu(s), UCHAR_UPPERCASE); }
bool isLowercase(UnicodeScalar s) { return u_hasBinaryProperty(icu(s), UCHAR_LOWERCASE); }
bool isApostropheLike(UnicodeScalar s) { return s == U'\'' || s == U'\u2019'; }
bool hasEmojiProperty(UnicodeScalar s) { return u_hasBinaryProperty(icu(s), UCHAR_EMOJI); }
bool hasEmojiPresentation(UnicodeScalar s) { return u_hasBinaryProperty(icu(s), UCHAR_EMOJI_PRESENTATION); }
bool isPictographic(UnicodeScalar s) {
    // Both properties are needed: the regional indicators that form flags have only the first, and
    // "©" has only the second.
    return hasEmojiPresentation(s) || u_hasBinaryProperty(icu(s), UCHAR_EXTENDED_PICTOGRAPHIC);
}

bool isLetter(std::string_view c) { return firstScalarIs(c, [](UnicodeScalar s) { return isLetter(s); }); }
bool isNumber(std::string_view c) { return firstScalarIs(c, [](UnicodeScalar s) { return isNumber(s); }); }
bool isDecimalDigit(std::string_view c) { return firstScalarIs(c, [](UnicodeScalar s) { return isDecimalDigit(s); }); }
bool isWhiteSpace(std::string_view c) { return firstScalarIs(c, [](UnicodeScalar s) { return isWhiteSpace(s); }); }
bool isNewline(std::string_view c) { return firstScalarIs(c, [](UnicodeScalar s) { return isNewline(s); }); }
bool isPunctuation(std::string_view c) { return firstScalarIs(c, [](UnicodeScalar s) { return isPunctuation(s); }); }
bool isSymbol(std::string_view c) { return firstScalarIs(c, [](UnicodeScalar s) { return isSymbol(s); }); }
bool isAlphanumeric(std::string_view c) { return firstScalarIs(c, [](UnicodeScalar s) { return isAlphanumeric(s); }); }

bool isApostropheLike(std::string_view c) { return c == "'" || c == "\u2019"; }

bool isUppercase(std::string_view c) {
    if (c.empty()) return false;
    const DecodedScalar d = decodeScalarAt(c, 0);
    // The property settles a character of one scalar. Others go by case mapping: "E" + U+0301
    // stays the same when upper-cased and changes when lower-cased, so it is uppercase. The second
    // condition keeps out digits, which neither mapping changes.
    if (d.length == c.size() && isUppercase(d.scalar)) return true;
    return canonicallyEqual(uppercased(c), c) && !canonicallyEqual(lowercased(c), c);
}

bool isLowercase(std::string_view c) {
    if (c.empty()) return false;
    const DecodedScalar d = decodeScalarAt(c, 0);
    if (d.length == c.size() && isLowercase(d.scalar)) return true;
    return canonicallyEqual(lowercased(c), c) && !canonicallyEqual(uppercased(c), c);
}

bool isEmoji(std::string_view c) {
    if (c.empty()) return false;
    bool emoji = false;
    // Stops at the first telling scalar. In "1" + U+FE0F + U+20E3 the digit does not count and
    // U+FE0F settles it; a plain "1" stays false, which a test of the Emoji property would not
    // give.
    for (std::size_t i = 0; i < c.size() && !emoji;) {
        const DecodedScalar d = decodeScalarAt(c, i);
        emoji = hasEmojiPresentation(d.scalar) || d.scalar == variationSelector16 || d.scalar == combiningKeycap ||
                u_hasBinaryProperty(icu(d.scalar), UCHAR_EMOJI_MODIFIER);
        i += d.length;
    }
    return emoji;
}

bool isAllWhiteSpace(std::string_view text) {
    return everyScalar(text, [](UnicodeScalar s) { return isWhiteSpace(s); });
}

bool isAllWhiteSpaceOrPunctuation(std::string_view text) {
    // A combining mark is neither of the two, so punctuation that carries one makes the answer
    // false.
    return everyScalar(text, [](UnicodeScalar s) { return isWhiteSpace(s) || isPunctuation(s); });
}

bool hasNumberCharacter(std::string_view text) {
    // Goes by whole characters, so a number counts only where it is the first scalar of its
    // character.
    for (const std::string& character : characters(text))
        if (isNumber(character)) return true;
    return false;
}

} // namespace quillotte
