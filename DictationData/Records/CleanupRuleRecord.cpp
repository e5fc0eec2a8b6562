/*
 * Compares two rules field by field, order and enabled state included; a rule that was only moved
 * is therefore unequal.
 */
#include "DictationData/Records/CleanupRuleRecord.h"

#include "DictationCore/Text/Normalization.h"

namespace quillotte {

bool operator==(const CleanupRuleRecord& a, const CleanupRuleRecord& b) {
    return a.id == b.id && canonicallyEqual(a.subjectKey, b.subjectKey) &&
           canonicallyEqual(a.builtInKey, b.builtInKey) && canonicallyEqual(a.text, b.text) &&
           a.isEnabled == b.isEnabled && a.order == b.order;
}

} // namespace quillotte
