/*
 * Defines when two clean-up contexts are equal, comparing plain strings through the
 * canonical-equality helpers and the other fields with their own operators.
 */
#include "DictationCore/Cleanup/CleanupContext.h"

#include "DictationCore/Text/CanonicalEquality.h"

namespace quillotte {

// Written by hand, so a field added to the struct must be added here too.
bool operator==(const CleanupContext& a, const CleanupContext& b) {
    return a.appCategory == b.appCategory && canonicallyEqualList(a.dictionaryTerms, b.dictionaryTerms) &&
           a.tokenBudget == b.tokenBudget &&
           canonicallyEqualOptional(a.targetBundleIdentifier, b.targetBundleIdentifier) &&
           a.addsPunctuation == b.addsPunctuation && a.mishearings == b.mishearings &&
           canonicallyEqualList(a.disabledBuiltInRules, b.disabledBuiltInRules) &&
           canonicallyEqualList(a.ownRules, b.ownRules) && a.questionMarkRule == b.questionMarkRule &&
           canonicallyEqualOptional(a.alreadyWritten, b.alreadyWritten);
}

} // namespace quillotte
