/*
 * Compares two overrides field by field; bundle identifiers match under canonical equivalence, so
 * composed and decomposed spellings count as equal.
 */
#include "DictationData/Records/AppStyleOverrideRecord.h"

#include "DictationCore/Text/Normalization.h"

namespace quillotte {

bool operator==(const AppStyleOverrideRecord& a, const AppStyleOverrideRecord& b) {
    return a.identifier == b.identifier && canonicallyEqual(a.bundleIdentifier, b.bundleIdentifier) &&
           a.toneProfile == b.toneProfile && a.isEnabled == b.isEnabled && a.blocksInsertion == b.blocksInsertion;
}

} // namespace quillotte
