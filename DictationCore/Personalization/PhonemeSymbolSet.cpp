/*
 * Provides one shared empty set and an equality in which canonically equivalent locale identifiers
 * match while symbols must be identical.
 */
#include "DictationCore/Personalization/PhonemeSymbolSet.h"

#include "DictationCore/Text/Normalization.h"

namespace quillotte {

const PhonemeSymbolSet& PhonemeSymbolSet::none() {
    static const PhonemeSymbolSet empty;
    return empty;
}

bool operator==(const PhonemeSymbolSet& a, const PhonemeSymbolSet& b) {
    return canonicallyEqual(a.localeIdentifier, b.localeIdentifier) && a.symbols == b.symbols;
}

} // namespace quillotte
