/*
 * Compares two correction events: identifier and date must match exactly, while the four texts may
 * differ in bytes if they are canonically equivalent.
 */
#include "DictationData/Records/CorrectionEvent.h"

#include "DictationCore/Text/Normalization.h"

namespace quillotte {

bool operator==(const CorrectionEvent& a, const CorrectionEvent& b) {
    return a.dictationIdentifier == b.dictationIdentifier && a.occurredAt == b.occurredAt &&
           canonicallyEqual(a.insertedText, b.insertedText) && canonicallyEqual(a.finalText, b.finalText) &&
           canonicallyEqual(a.targetBundleIdentifier, b.targetBundleIdentifier) &&
           canonicallyEqual(a.sourceDeviceName, b.sourceDeviceName);
}

} // namespace quillotte
