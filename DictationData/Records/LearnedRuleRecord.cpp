/*
 * Defines equality for learned rules and their examples, with texts compared under canonical
 * equivalence and the other fields by their own ==.
 */
#include "DictationData/Records/LearnedRuleRecord.h"

#include "DictationCore/Text/Normalization.h"

namespace quillotte {

bool operator==(const LearnedRuleExampleRecord& a, const LearnedRuleExampleRecord& b) {
    return a.identifier == b.identifier && canonicallyEqual(a.beforeSpan, b.beforeSpan) &&
           canonicallyEqual(a.afterSpan, b.afterSpan) && canonicallyEqual(a.leadingContext, b.leadingContext) &&
           canonicallyEqual(a.trailingContext, b.trailingContext) && a.capturedAt == b.capturedAt;
}

bool operator==(const LearnedRuleRecord& a, const LearnedRuleRecord& b) {
    // Comparing the examples vectors checks their sizes first and then calls the example operator
    // above pair by pair, so the same examples in another order make two rules unequal.
    return a.identifier == b.identifier && canonicallyEqual(a.before, b.before) &&
           canonicallyEqual(a.after, b.after) && a.kind == b.kind && a.state == b.state &&
           a.evidence == b.evidence && canonicallyEqual(a.sourceDeviceName, b.sourceDeviceName) &&
           a.isUserAdded == b.isUserAdded && a.isMinedFromHistory == b.isMinedFromHistory &&
           a.createdAt == b.createdAt && a.modifiedAt == b.modifiedAt && a.examples == b.examples;
}

} // namespace quillotte
