#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Insertion/InsertionStrategy.h"
#include "DictationCore/Insertion/LastDictationRecord.h"
#include "DictationCore/Support/Duration.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// Whether the text just before the caret may be read for the clean-up (so a
// new dictation fits what is already written, and a model answer repeating it
// can be rejected), how much of it, how long a read may take, and what stands
// in for it when it cannot be read.
namespace CaretContextPolicy {

// At most this many UTF-16 units are read before the caret, and at most this
// many characters remain after clipping.
inline constexpr std::int64_t maximumContext = 200;
// A read that takes longer is discarded; one of exactly this long is used.
inline constexpr Duration readTimeout = milliseconds(150);
// How old the last dictation may be (both ends included) to stand in for an
// unreadable field.
inline constexpr double recencyWindowSeconds = 120;

// The result for one dictation.
struct Reading {
    // What was read before the caret, as read; absent when nothing was read.
    std::optional<std::string> textBeforeCaret;
    // What the clean-up is told is already in the field before the new text.
    std::optional<std::string> alreadyWritten;

    friend bool operator==(const Reading& a, const Reading& b);
};

// A range of UTF-16 units, as the accessibility layer speaks them.
struct Utf16Range {
    std::int64_t location = 0;
    std::int64_t length = 0;
    friend constexpr bool operator==(const Utf16Range&, const Utf16Range&) = default;
};

// False for an absent or empty identifier, a deny-listed application, one
// whose edits are never watched, one the user blocked, and one whose
// per-application override is copyOnly; true otherwise (no override passes).
bool shouldRead(std::optional<std::string_view> bundleIdentifier, bool insertionBlocked,
                std::optional<InsertionStrategy> insertionOverride);

// The range that ends at the caret and holds at most maximumContext units
// before it. A location or selection length that is negative or at least
// 2^31 - 1 (the "not found" marker of accessibility ranges) gives (0, 0).
Utf16Range readRange(std::int64_t caretLocation, std::int64_t selectionLength);

// None when the element returned more UTF-16 units than were asked for.
// Otherwise a leading U+FFFD (left when the range began inside a surrogate
// pair) is removed, once, and the last maximumContext characters remain.
std::optional<std::string> clip(std::string_view text, std::int64_t requestedLength);

// textBeforeCaret is the given text unchanged. alreadyWritten is the last
// maximumContext characters of that text when it is present (none when it
// is empty); when nothing was read, the last dictation stands in for it if
// it is no tombstone, went to this very application (a non-empty identifier,
// compared exactly) within the recency window, and is not empty.
Reading reading(std::optional<std::string> textBeforeCaret, const std::optional<LastDictationRecord>& lastDictation,
                std::optional<std::string_view> bundleIdentifier, Date now);

} // namespace CaretContextPolicy
} // namespace quillotte
