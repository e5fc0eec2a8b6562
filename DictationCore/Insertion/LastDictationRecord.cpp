/*
 * Decides whether a dictation still counts as recent for an application, and compares whole
 * records.
 */
#include "DictationCore/Insertion/LastDictationRecord.h"

#include "DictationCore/Text/Normalization.h"
#include "DictationCore/Text/CanonicalEquality.h"

namespace quillotte {

bool LastDictationRecord::isFresh(Date now, const std::optional<std::string>& bundleIdentifier) const {
    // Two absent identifiers do not match, so a dictation without a target is never fresh.
    if (!bundleID || !bundleIdentifier || *bundleID != *bundleIdentifier) return false;
    const double elapsed = now.secondsSinceReferenceDate - time.secondsSinceReferenceDate;
    // The lower bound rejects a record later than now: -1 fails, 0 and 120 pass, 120.5 fails.
    return elapsed >= 0 && elapsed <= recencyWindowSeconds;
}

bool operator==(const LastDictationRecord& a, const LastDictationRecord& b) {
    // Identifiers are compared canonically here, unlike in isFresh.
    return canonicallyEqual(a.text, b.text) && canonicallyEqualOptional(a.bundleID, b.bundleID) && a.time == b.time &&
           a.method == b.method && a.isTombstone == b.isTombstone &&
           canonicallyEqualOptional(a.replacedBefore, b.replacedBefore) &&
           a.endsWithSpokenStop == b.endsWithSpokenStop;
}

} // namespace quillotte
