/*
 * Ranks two UTF-8 texts by the collation rules of the process's default locale. Both public
 * functions go through compareWith, which sanitizes the inputs and asks the calling thread's ICU
 * collator for the order. When there is no collator, a text does not fit ICU or the comparison
 * fails, it compares case-folded bytes instead.
 */
#include "DictationCore/Text/Collation.h"

#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/IcuText.h"
#include "DictationCore/Text/Utf8.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <memory>
#include <string>
#include <string_view>

namespace quillotte {
namespace {

// Collators are not thread-safe for comparing; one per thread.
std::unique_ptr<icu::Collator> makeCollator(bool numeric) {
    // ICU reads the C and POSIX locales as en_US_POSIX, whose collation is
    // plain ASCII order with capitals first: no order a person would use.
    icu::Locale locale = icu::Locale::getDefault();
    if (std::string_view(locale.getName()) == "en_US_POSIX") locale = icu::Locale::getRoot();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(locale, status));
    if (U_FAILURE(status)) return std::unique_ptr<icu::Collator>();
    // Secondary strength weighs base letters and accents but not case: "a" equals "A", while "e"
    // and "é" differ.
    c->setStrength(icu::Collator::SECONDARY);
    if (numeric) c->setAttribute(UCOL_NUMERIC_COLLATION, UCOL_ON, status);
    if (U_FAILURE(status)) return std::unique_ptr<icu::Collator>();
    return c;
}

icu::Collator* threadCollator(bool numeric) {
    // Both are built on a thread's first call, so a later change of the default locale does not
    // reach that thread. A failed build stays null for the thread's life, so the caller has to
    // check.
    thread_local std::unique_ptr<icu::Collator> plain = makeCollator(false);
    thread_local std::unique_ptr<icu::Collator> withNumbers = makeCollator(true);
    return numeric ? withNumbers.get() : plain.get();
}

int compareWith(bool numeric, std::string_view a, std::string_view b) {
    const std::string wa = sanitizedUtf8(a);
    const std::string wb = sanitizedUtf8(b);
    icu::Collator* collator = threadCollator(numeric);
    if (collator != nullptr && icu_text::fitsIcu(wa) && icu_text::fitsIcu(wb)) {
        UErrorCode status = U_ZERO_ERROR;
        const UCollationResult r = collator->compareUTF8(icu_text::piece(wa), icu_text::piece(wb), status);
        if (U_SUCCESS(status)) return r == UCOL_LESS ? -1 : (r == UCOL_GREATER ? 1 : 0);
    }
    // Plain byte order knows nothing of `numeric`: here "app10" sorts before "app9".
    const std::string fa = caseFolded(wa);
    const std::string fb = caseFolded(wb);
    return fa < fb ? -1 : (fb < fa ? 1 : 0);
}

} // namespace

int localizedCaseInsensitiveCompare(std::string_view a, std::string_view b) { return compareWith(false, a, b); }

int localizedStandardCompare(std::string_view a, std::string_view b) { return compareWith(true, a, b); }

} // namespace quillotte
