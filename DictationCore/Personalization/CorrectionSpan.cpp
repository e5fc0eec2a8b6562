/*
 * Compares, hashes and codes one corrected stretch of text. Equality and the hash cover the same
 * fields and treat texts by canonical equivalence, so a field added to one has to be added to the
 * other. encoded writes a JSON object, and decoded reads the same keys back, stopping at the first
 * problem and returning it with the path of the failing member.
 */
#include "DictationCore/Personalization/CorrectionSpan.h"

#include "DictationCore/Personalization/JsonFields.h"
#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Text/Normalization.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace quillotte {

// The larger length is used because one side can be empty: a pure insertion of one word has
// lengths 0 and 1 and counts as 1, and two words replaced by three count as 3.
std::int64_t CorrectionSpan::wordCount() const { return std::max(beforeWordRange.size(), afterWordRange.size()); }

bool operator==(const CorrectionSpan& a, const CorrectionSpan& b) {
    return a.kind == b.kind && canonicallyEqual(a.before, b.before) && canonicallyEqual(a.after, b.after) &&
           canonicallyEqual(a.leadingContext, b.leadingContext) &&
           canonicallyEqual(a.trailingContext, b.trailingContext) && a.beforeWordRange == b.beforeWordRange &&
           a.afterWordRange == b.afterWordRange;
}

nlohmann::ordered_json CorrectionSpan::encoded() const {
    nlohmann::ordered_json j;
    j["kind"] = std::string(rawValue(kind));
    j["before"] = before;
    j["after"] = after;
    j["leadingContext"] = leadingContext;
    j["trailingContext"] = trailingContext;
    j["beforeWordRange"] = nlohmann::ordered_json::array({beforeWordRange.lowerBound, beforeWordRange.upperBound});
    j["afterWordRange"] = nlohmann::ordered_json::array({afterWordRange.lowerBound, afterWordRange.upperBound});
    return j;
}

tl::expected<CorrectionSpan, DecodingError> CorrectionSpan::decoded(const nlohmann::ordered_json& json) {
    using Kind = DecodingError::Kind;
    const std::vector<std::string> root;
    if (auto ok = JsonFields::requireObject(json, root); !ok) return tl::unexpected(ok.error());
    CorrectionSpan span;
    auto kindText = JsonFields::string(json, "kind", root);
    if (!kindText) return tl::unexpected(kindText.error());
    const auto kind = fromRawValue<CorrectionKind>(*kindText);
    // An unknown kind fails the whole decoding instead of leaving the default meaningEdit in
    // place.
    if (!kind)
        return tl::unexpected(DecodingError{
            Kind::dataCorrupted, {"kind"}, "Cannot initialize CorrectionKind from invalid String value " + *kindText});
    span.kind = *kind;
    // Each pair holds a pointer into span, so the loop fills the fields directly. With several bad
    // members, the order of the list decides which error is reported.
    for (auto [key, field] :
         {std::pair{"before", &span.before}, std::pair{"after", &span.after},
          std::pair{"leadingContext", &span.leadingContext}, std::pair{"trailingContext", &span.trailingContext}}) {
        auto text = JsonFields::string(json, key, root);
        if (!text) return tl::unexpected(text.error());
        *field = std::move(*text);
    }
    for (auto [key, field] :
         {std::pair{"beforeWordRange", &span.beforeWordRange}, std::pair{"afterWordRange", &span.afterWordRange}}) {
        auto value = JsonFields::member(json, key, root);
        if (!value) return tl::unexpected(value.error());
        const auto& array = **value;
        const std::vector<std::string> path{key};
        if (!array.is_array())
            return tl::unexpected(DecodingError{Kind::typeMismatch, path,
                                                "Expected to decode Array<Any> but found another type instead."});
        // This test has to come before the indexing below, because reading a missing index of a
        // const nlohmann array is undefined.
        if (array.size() != 2)
            return tl::unexpected(DecodingError{Kind::dataCorrupted, path, "Expected a lower and an upper bound."});
        // JsonFields::integer looks a value up by key, so the two array elements are wrapped in a
        // small object to get the same type checks.
        const nlohmann::ordered_json bounds{{"lower", array[0]}, {"upper", array[1]}};
        auto lower = JsonFields::integer(bounds, "lower", path);
        if (!lower) return tl::unexpected(lower.error());
        auto upper = JsonFields::integer(bounds, "upper", path);
        if (!upper) return tl::unexpected(upper.error());
        // Equal bounds pass, so [4, 4] is read as an empty range while [5, 3] is refused.
        if (*lower > *upper)
            return tl::unexpected(DecodingError{
                Kind::dataCorrupted, path, "Cannot initialize Range with a lowerBound greater than its upperBound"});
        *field = {*lower, *upper};
    }
    return span;
}

} // namespace quillotte

std::size_t std::hash<quillotte::CorrectionSpan>::operator()(const quillotte::CorrectionSpan& s) const noexcept {
    // The texts go in through canonicalHash, not as raw bytes; otherwise two spans that compare
    // equal but are composed differently could get different hashes.
    return quillotte::Hasher()
        .combine(quillotte::caseIndex(s.kind))
        .combineHash(quillotte::canonicalHash(s.before))
        .combineHash(quillotte::canonicalHash(s.after))
        .combineHash(quillotte::canonicalHash(s.leadingContext))
        .combineHash(quillotte::canonicalHash(s.trailingContext))
        .combine(s.beforeWordRange.lowerBound)
        .combine(s.beforeWordRange.upperBound)
        .combine(s.afterWordRange.lowerBound)
        .combine(s.afterWordRange.upperBound)
        .finalize();
}
