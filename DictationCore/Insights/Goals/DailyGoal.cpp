/*
 * Measures a day's totals against a goal and moves goals to and from JSON. The target is usually
 * kept as given and raised to at least 1 only when compared, so a decoded 0 is written back as 0
 * yet counts as 1; `make` instead raises it before storing. `decode` checks from the outer object
 * inwards, stops at the first failure and extends `codingPath` on the way, so an error tells where
 * it arose.
 */
#include "DictationCore/Insights/Goals/DailyGoal.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quillotte {

DailyGoal DailyGoal::make(Kind kind, std::int64_t target) {
    const std::int64_t raised = std::max<std::int64_t>(target, 1);
    return kind == Kind::words ? words(raised) : dictations(raised);
}

std::int64_t DailyGoal::rawTarget() const {
    // One generic visitor serves both cases because each has a `target` member; a new case would
    // need one too.
    return std::visit([](const auto& c) { return c.target; }, value);
}

// The floor of 1 also keeps `fraction` from dividing by zero.
std::int64_t DailyGoal::target() const { return std::max<std::int64_t>(rawTarget(), 1); }

double DailyGoal::fraction(const DayTotals& totals) const {
    const double f = static_cast<double>(progress(totals)) / static_cast<double>(target());
    if (std::isnan(f) || f < 0) return 0;
    // For a target of 500 words, 250 give 0.5 and 750 give 1.5, cut to 1.
    return std::min(f, 1.0);
}

std::int64_t DailyGoal::remaining(const DayTotals& totals) const {
    return std::max<std::int64_t>(target() - progress(totals), 0);
}

nlohmann::ordered_json DailyGoal::encoded() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json[std::string(variantCaseName(value))] = nlohmann::ordered_json{{"_0", rawTarget()}};
    return json;
}

tl::expected<DailyGoal, DecodingError> DailyGoal::decode(const nlohmann::ordered_json& json,
                                                         std::vector<std::string> codingPath) {
    using ErrorKind = DecodingError::Kind;
    const auto typeName = [](const nlohmann::ordered_json& j) { return std::string(j.type_name()); };
    if (!json.is_object())
        return tl::unexpected(DecodingError{ErrorKind::typeMismatch, std::move(codingPath),
                                            "Expected to decode a keyed container but found " + typeName(json) +
                                                " instead."});
    std::optional<Kind> kind;
    // The size check comes first so that `begin()` is read only when a key exists. An empty
    // object, several keys and an unknown name all leave `kind` unset and share the error below.
    if (json.size() == 1) kind = fromRawValue<Kind>(json.begin().key());
    if (!kind)
        return tl::unexpected(
            DecodingError{ErrorKind::typeMismatch, std::move(codingPath), "Invalid number of keys found, expected one."});

    const auto& nested = json.begin().value();
    codingPath.push_back(json.begin().key());
    if (!nested.is_object())
        return tl::unexpected(DecodingError{ErrorKind::typeMismatch, std::move(codingPath),
                                            "Expected to decode a keyed container but found " + typeName(nested) +
                                                " instead."});
    const auto found = nested.find("_0");
    if (found == nested.end())
        return tl::unexpected(
            DecodingError{ErrorKind::keyNotFound, std::move(codingPath), "No value associated with key \"_0\"."});
    // Added only after the lookup, so a missing "_0" is reported at the case's own path, such as
    // words, and a bad value at words, then _0.
    codingPath.emplace_back("_0");
    if (found->is_null())
        return tl::unexpected(DecodingError{ErrorKind::valueNotFound, std::move(codingPath),
                                            "Expected an integer value but found null instead."});
    if (!found->is_number())
        return tl::unexpected(DecodingError{ErrorKind::typeMismatch, std::move(codingPath),
                                            "Expected to decode an integer but found " + typeName(*found) +
                                                " instead."});
    std::int64_t target = 0;
    if (found->is_number_integer()) {
        // An unsigned value above the signed maximum must be refused before the conversion, which
        // would otherwise wrap it to a negative target.
        if (found->is_number_unsigned() && found->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            return tl::unexpected(DecodingError{ErrorKind::dataCorrupted, std::move(codingPath),
                                                "Parsed JSON number <" + found->dump() + "> does not fit in Int."});
        target = found->get<std::int64_t>();
    } else {
        const double d = found->get<double>();
        // Accepts 5.0 as 5 and refuses 5.5; the negated comparison also catches NaN. The upper
        // bound is exclusive because 2^63 is the first double past the signed range, and casting
        // it would be undefined.
        if (!(std::trunc(d) == d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return tl::unexpected(DecodingError{ErrorKind::dataCorrupted, std::move(codingPath),
                                                "Parsed JSON number <" + found->dump() + "> does not fit in Int."});
        target = static_cast<std::int64_t>(d);
    }
    return *kind == Kind::words ? words(target) : dictations(target);
}

} // namespace quillotte
