/*
 * Decides whether the text before the caret may be read, which range to ask for, and what to keep
 * of the answer. shouldRead comes first, readRange and clip frame the read itself, and reading
 * builds the result, falling back to the last dictation when no text was obtained. Nothing is
 * stored between calls.
 */
#include "DictationCore/Insertion/CaretContextPolicy.h"

#include "DictationCore/Apps/InsertionDenyList.h"
#include "DictationCore/Personalization/EditWatchPolicy.h"
#include "DictationCore/Text/CanonicalEquality.h"
#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Utf16.h"

#include <algorithm>

namespace quillotte::CaretContextPolicy {

namespace {
constexpr std::int64_t notFound = 2'147'483'647;
constexpr std::string_view replacementCharacterText = "\xEF\xBF\xBD";
} // namespace

bool operator==(const Reading& a, const Reading& b) {
    return canonicallyEqualOptional(a.textBeforeCaret, b.textBeforeCaret) &&
           canonicallyEqualOptional(a.alreadyWritten, b.alreadyWritten);
}

// A target without an identifier is refused, since it cannot be checked against the lists. No
// override at all counts as permission, because an empty optional differs from copyOnly.
bool shouldRead(std::optional<std::string_view> bundleIdentifier, bool insertionBlocked,
                std::optional<InsertionStrategy> insertionOverride) {
    if (!bundleIdentifier || bundleIdentifier->empty()) return false;
    if (InsertionDenyList::contains(bundleIdentifier)) return false;
    if (EditWatchPolicy::excludedBundleIDs().contains(std::string(*bundleIdentifier))) return false;
    if (insertionBlocked) return false;
    return insertionOverride != InsertionStrategy::copyOnly;
}

Utf16Range readRange(std::int64_t caretLocation, std::int64_t selectionLength) {
    if (caretLocation < 0 || selectionLength < 0 || caretLocation >= notFound || selectionLength >= notFound)
        return {};
    // The range ends at the caret and is shortened near the start of the text: a caret at 3 asks
    // for {0, 3} if maximumContext is at least 3. The selection length is only validated.
    const std::int64_t length = std::min(caretLocation, maximumContext);
    return {caretLocation - length, length};
}

std::optional<std::string> clip(std::string_view text, std::int64_t requestedLength) {
    if (requestedLength < 0 || utf16Length(text) > static_cast<std::uint64_t>(requestedLength)) return std::nullopt;
    // A range counted in UTF-16 units can start inside a surrogate pair, which may leave a
    // replacement character at the front.
    if (firstCharacter(text) == replacementCharacterText)
        text.remove_prefix(firstCharacterRange(text)->size());
    return characterSuffix(text, maximumContext);
}

Reading reading(std::optional<std::string> textBeforeCaret, const std::optional<LastDictationRecord>& lastDictation,
                std::optional<std::string_view> bundleIdentifier, Date now) {
    Reading result;
    if (textBeforeCaret) {
        // Text that was read but is empty still counts as an answer, so the last dictation is not
        // consulted. The suffix must be taken before the move below.
        if (!textBeforeCaret->empty()) result.alreadyWritten = characterSuffix(*textBeforeCaret, maximumContext);
        result.textBeforeCaret = std::move(textBeforeCaret);
        return result;
    }
    if (!lastDictation || lastDictation->isTombstone || !bundleIdentifier || bundleIdentifier->empty() ||
        lastDictation->text.empty())
        return result;
    const auto& last = *lastDictation;
    const double elapsed = now.secondsSinceReferenceDate - last.time.secondsSinceReferenceDate;
    // A negative elapsed time, as after the clock was set back, rules the record out.
    if (last.bundleID && *last.bundleID == *bundleIdentifier && elapsed >= 0 && elapsed <= recencyWindowSeconds)
        result.alreadyWritten = characterSuffix(last.text, maximumContext);
    return result;
}

} // namespace quillotte::CaretContextPolicy
