#include "DictationCore/Cleanup/CleanupContext.h"

namespace quillotte {

bool operator==(const CleanupContext& a, const CleanupContext& b) {
    return a.appCategory == b.appCategory && a.dictionaryTerms == b.dictionaryTerms &&
           a.tokenBudget == b.tokenBudget && a.targetBundleIdentifier == b.targetBundleIdentifier &&
           a.addsPunctuation == b.addsPunctuation && a.mishearings == b.mishearings &&
           a.disabledBuiltInRules == b.disabledBuiltInRules && a.ownRules == b.ownRules &&
           a.questionMarkRule == b.questionMarkRule && a.alreadyWritten == b.alreadyWritten;
}

} // namespace quillotte
