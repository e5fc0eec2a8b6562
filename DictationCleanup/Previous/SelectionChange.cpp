/*
 * Decides whether a dictation or change is recent enough, and from the right application, to be
 * acted on.
 */
#include "DictationCleanup/Previous/SelectionChange.h"

#include "DictationCore/Insertion/LastDictationRecord.h"

#include <cmath>

namespace quillotte {

bool isFreshFor(const std::optional<std::string>& ownBundleID, Date time, Date now,
                const std::optional<std::string>& bundleID) {
    // Two missing identifiers do not match: an unknown application is never fresh.
    if (!ownBundleID || !bundleID || *ownBundleID != *bundleID) return false;
    const double age = now.secondsSinceReferenceDate - time.secondsSinceReferenceDate;
    // Both ends count as fresh, and a time later than `now` gives a negative age and fails.
    return std::isfinite(age) && age >= 0 && age <= LastDictationRecord::recencyWindowSeconds;
}

bool SelectionChange::isFresh(Date now, const std::optional<std::string>& bundleIdentifier) const {
    return isFreshFor(bundleID, time, now, bundleIdentifier);
}

} // namespace quillotte
