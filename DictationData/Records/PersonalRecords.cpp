/*
 * Defines equality for speaker profiles and app style overrides, where only the free texts compare
 * under canonical equivalence.
 */
#include "DictationData/Records/AppStyleOverrideRecord.h"
#include "DictationData/Records/SpeakerProfileRecord.h"

#include "DictationCore/Text/Normalization.h"

namespace quillotte {

// Two profiles with the same text still differ when they were generated at different times or from
// different counts.
bool operator==(const SpeakerProfileRecord& a, const SpeakerProfileRecord& b) {
    return a.identifier == b.identifier && canonicallyEqual(a.text, b.text) && a.generatedAt == b.generatedAt &&
           a.sourceSessionCount == b.sourceSessionCount && a.sourceCorrectionCount == b.sourceCorrectionCount &&
           a.estimatedTokens == b.estimatedTokens;
}

// The bundle identifier goes through canonicallyEqual like any other text; the tone profile and
// the flags use ==.
bool operator==(const AppStyleOverrideRecord& a, const AppStyleOverrideRecord& b) {
    return a.identifier == b.identifier && canonicallyEqual(a.bundleIdentifier, b.bundleIdentifier) &&
           a.toneProfile == b.toneProfile && a.isEnabled == b.isEnabled && a.blocksInsertion == b.blocksInsertion;
}

} // namespace quillotte
