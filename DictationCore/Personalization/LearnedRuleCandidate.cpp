/*
 * Gives a rule candidate its text key, equality and hash. Equality compares the texts by canonical
 * equivalence, so the hash combines canonical hashes of the same fields: candidates that are equal
 * must hash alike in unordered containers.
 */
#include "DictationCore/Personalization/LearnedRuleCandidate.h"

#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Text/Normalization.h"

namespace quillotte {

// Joins the bytes as they stand, so canonically equal candidates can still have different keys.
std::string LearnedRuleCandidate::key() const { return before + "\x1F" + after; }

bool operator==(const LearnedRuleCandidate& a, const LearnedRuleCandidate& b) {
    return canonicallyEqual(a.before, b.before) && canonicallyEqual(a.after, b.after) && a.kind == b.kind &&
           canonicallyEqual(a.leadingContext, b.leadingContext) &&
           canonicallyEqual(a.trailingContext, b.trailingContext);
}

} // namespace quillotte

std::size_t
std::hash<quillotte::LearnedRuleCandidate>::operator()(const quillotte::LearnedRuleCandidate& c) const noexcept {
    return quillotte::Hasher()
        .combineHash(quillotte::canonicalHash(c.before))
        .combineHash(quillotte::canonicalHash(c.after))
        .combine(quillotte::caseIndex(c.kind))
        .combineHash(quillotte::canonicalHash(c.leadingContext))
        .combineHash(quillotte::canonicalHash(c.trailingContext))
        .finalize();
}
