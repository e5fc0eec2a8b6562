/*
 * Compares two speaker profile records field by field, with the text under canonical equivalence,
 * so composed and decomposed spellings of one character count as equal.
 */
#include "DictationData/Records/SpeakerProfileRecord.h"

#include "DictationCore/Text/Normalization.h"

namespace quillotte {

bool operator==(const SpeakerProfileRecord& a, const SpeakerProfileRecord& b) {
    return a.identifier == b.identifier && canonicallyEqual(a.text, b.text) && a.generatedAt == b.generatedAt &&
           a.sourceSessionCount == b.sourceSessionCount && a.sourceCorrectionCount == b.sourceCorrectionCount &&
           a.estimatedTokens == b.estimatedTokens;
}

} // namespace quillotte
