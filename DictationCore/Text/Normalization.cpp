/*
 * Compares, hashes and orders texts by their NFC forms, and normalizes only when a quick check
 * cannot show that the text is well-formed NFC already. The slower path runs through an ICU
 * normalizer that is fetched on first use, with ill-formed bytes repaired on the way. Equality,
 * hash and order all rest on the same form, so they agree with each other in containers.
 */
#include "DictationCore/Text/Normalization.h"

#include "DictationCore/Text/IcuText.h"
#include "DictationCore/Text/Utf8.h"

#include <unicode/normalizer2.h>

#include <functional>

namespace quillotte {
namespace {

// Fetched once and then shared; a failed fetch is remembered as null. ICU owns the instance, so it
// must not be deleted.
const icu::Normalizer2* nfcNormalizer() {
    static const icu::Normalizer2* const instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* n = icu::Normalizer2::getNFCInstance(status);
        return U_SUCCESS(status) ? n : nullptr;
    }();
    return instance;
}

const icu::Normalizer2* nfdNormalizer() {
    static const icu::Normalizer2* const instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        const icu::Normalizer2* n = icu::Normalizer2::getNFDInstance(status);
        return U_SUCCESS(status) ? n : nullptr;
    }();
    return instance;
}

std::string normalized(const icu::Normalizer2* normalizer, std::string_view text) {
    if (isAscii(text)) return std::string(text);
    if (normalizer == nullptr) return sanitizedUtf8(text);
    return icu_text::transformUtf8(text, [normalizer](icu::StringPiece in, icu::ByteSink& out, UErrorCode& status) {
        normalizer->normalizeUTF8(0, in, out, nullptr, status);
    });
}

// True when the text is well formed and already NFC, so it can be used as is.
bool isWellFormedNfc(std::string_view text) {
    if (isAscii(text)) return true;
    const icu::Normalizer2* n = nfcNormalizer();
    // False also covers text that ICU cannot check; the comparisons then build the NFC forms
    // instead.
    if (n == nullptr || !icu_text::fitsIcu(text) || !isValidUtf8(text)) return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool yes = n->isNormalizedUTF8(icu_text::piece(text), status);
    return U_SUCCESS(status) && yes;
}

} // namespace

std::string nfc(std::string_view text) { return normalized(nfcNormalizer(), text); }

std::string nfd(std::string_view text) { return normalized(nfdNormalizer(), text); }

bool isNfc(std::string_view text) { return isWellFormedNfc(text); }

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) return true;
    // Two different texts that are both already NFC cannot be equivalent.
    if (isWellFormedNfc(a) && isWellFormedNfc(b)) return false;
    return nfc(a) == nfc(b);
}

std::size_t canonicalHash(std::string_view text) {
    if (isWellFormedNfc(text)) return std::hash<std::string_view>{}(text);
    // The standard guarantees equal hashes for a string and a view of the same characters, so both
    // branches agree.
    return std::hash<std::string>{}(nfc(text));
}

bool CanonicalLess::operator()(std::string_view a, std::string_view b) const {
    // UTF-8 byte order is scalar order.
    if (isWellFormedNfc(a) && isWellFormedNfc(b)) return a < b;
    // Raw bytes would misplace decomposed text: "e" + U+0301 starts with 65 and sorts before "f"
    // (66), while its NFC form C3 A9 sorts after it.
    return nfc(a) < nfc(b);
}

} // namespace quillotte
