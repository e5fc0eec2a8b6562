#pragma once

#include "DictationCore/Text/Utf8.h"

#include <string_view>

// Locale-free character classes from the Unicode Character Database.
//
// The scalar forms test one Unicode scalar. The forms taking a string_view
// test one user-perceived character (as from `characters`): unless noted
// they look at its first scalar, so "e" + U+0301 is a letter; an empty view
// is none of them.
namespace quillotte {

// Alphabetic property.
bool isLetter(UnicodeScalar scalar);
// Any Unicode numeric type: decimal digits of every script, "½", "²", "Ⅻ".
bool isNumber(UnicodeScalar scalar);
// General category Nd.
bool isDecimalDigit(UnicodeScalar scalar);
// White_Space property: spaces of every kind, tab, line and paragraph breaks.
bool isWhiteSpace(UnicodeScalar scalar);
// General category Zs and the tab: white space that is not a line break.
bool isHorizontalWhiteSpace(UnicodeScalar scalar);
// U+000A to U+000D, U+0085, U+2028, U+2029.
bool isNewline(UnicodeScalar scalar);
// General category P.
bool isPunctuation(UnicodeScalar scalar);
// General category S (currency, mathematical and other symbols).
bool isSymbol(UnicodeScalar scalar);
// General categories L, M and N.
bool isAlphanumeric(UnicodeScalar scalar);
// General category Mn.
bool isNonspacingMark(UnicodeScalar scalar);
// Uppercase and Lowercase properties.
bool isUppercase(UnicodeScalar scalar);
bool isLowercase(UnicodeScalar scalar);
// U+0027 APOSTROPHE and U+2019 RIGHT SINGLE QUOTATION MARK.
bool isApostropheLike(UnicodeScalar scalar);
// Emoji property (also digits, "#" and "*", which can start keycaps).
bool hasEmojiProperty(UnicodeScalar scalar);
// Emoji_Presentation property.
bool hasEmojiPresentation(UnicodeScalar scalar);
// Emoji_Presentation or Extended_Pictographic (also "©", "❤" without U+FE0F).
bool isPictographic(UnicodeScalar scalar);

bool isLetter(std::string_view character);
bool isNumber(std::string_view character);
bool isDecimalDigit(std::string_view character);
bool isWhiteSpace(std::string_view character);  // a CR LF pair is one white-space character
bool isNewline(std::string_view character);     // a CR LF pair is one newline
bool isPunctuation(std::string_view character);
bool isSymbol(std::string_view character);
bool isAlphanumeric(std::string_view character);
// The character is exactly U+0027 or U+2019.
bool isApostropheLike(std::string_view character);
// A single scalar with the Uppercase property, or a character that
// upper-casing leaves unchanged and lower-casing changes. Lowercase mirrors it.
bool isUppercase(std::string_view character);
bool isLowercase(std::string_view character);
// Shown as an emoji: some scalar has Emoji_Presentation, or the character
// carries U+FE0F, a keycap U+20E3 or a skin-tone modifier ("❤️", "1️⃣", "👍🏽").
bool isEmoji(std::string_view character);

// True for the empty text too. Scalars are examined one at a time.
bool isAllWhiteSpace(std::string_view text);
// Every scalar is White_Space or punctuation (general category P); true for
// the empty text. Symbols, emoji, letters and digits make it false.
bool isAllWhiteSpaceOrPunctuation(std::string_view text);
// Some character of the text is a number as `isNumber` tells ("4th", "½",
// "1\uFE0F\u20E3"); false for the empty text.
bool hasNumberCharacter(std::string_view text);

} // namespace quillotte
