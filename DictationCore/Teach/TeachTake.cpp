/*
 * Turns a training take into an ordered JSON object and back. The two directions mirror each
 * other: the keys written by encoding are the ones decoding looks up, so a renamed key must change
 * in both. The caller picks the date form for each call, and the object carries no mark of it, so
 * both calls need the same choice. Decoding stops at the first bad field and returns an error,
 * with helpers that add the field's key to the caller's path where they build the error
 * themselves.
 */
#include "DictationCore/Teach/TeachTake.h"

#include "DictationCore/Calendar/InternetDateTime.h"
#include "DictationCore/Personalization/JsonFields.h"

namespace quillotte {
namespace {

using json = nlohmann::ordered_json;
using Path = std::vector<std::string>;

// Takes the path by value, so the caller's own path stays unextended and can serve the next field.
Path extended(Path path, std::string_view key) {
    path.emplace_back(key);
    return path;
}

DecodingError mismatch(Path path, std::string_view expected) {
    return DecodingError{DecodingError::Kind::typeMismatch, std::move(path),
                         "Expected to decode " + std::string(expected) + " but found another type instead."};
}

// Accepts any JSON number, so a duration stored as 3 decodes as 3.0; a number in quotes is a type
// mismatch.
tl::expected<double, DecodingError> number(const json& object, std::string_view key, const Path& path) {
    auto value = JsonFields::member(object, key, path);
    if (!value) return tl::unexpected(value.error());
    if (!(*value)->is_number()) return tl::unexpected(mismatch(extended(path, key), "Double"));
    return (*value)->get<double>();
}

// The coding decides which JSON type is expected under the one key. Text that does not parse as a
// date is reported as corrupted data, not as a type mismatch.
tl::expected<Date, DecodingError> date(const json& object, TakeDateCoding dates, const Path& path) {
    if (dates == TakeDateCoding::secondsSinceReferenceDate) {
        auto seconds = number(object, "recordedAt", path);
        if (!seconds) return tl::unexpected(seconds.error());
        return Date{*seconds};
    }
    auto text = JsonFields::string(object, "recordedAt", path);
    if (!text) return tl::unexpected(text.error());
    auto parsed = parseInternetDateTime(*text);
    if (!parsed)
        return tl::unexpected(DecodingError{DecodingError::Kind::dataCorrupted, extended(path, "recordedAt"),
                                            "Expected date string to be ISO8601-formatted."});
    return *parsed;
}

} // namespace

nlohmann::ordered_json TeachTake::encoded(TakeDateCoding dates) const {
    json out = json::object();
    out["sentenceID"] = sentenceID;
    out["level"] = level;
    out["sentenceIndex"] = sentenceIndex;
    out["outcome"] = std::string(rawValue(outcome));
    out["reference"] = reference;
    out["hypothesis"] = hypothesis;
    out["peakLevel"] = peakLevel;
    out["duration"] = duration;
    // ISO text keeps whole seconds only, so a take recorded at a fraction of a second does not
    // compare equal after a round trip in this form; the number form keeps the fraction.
    if (dates == TakeDateCoding::iso8601)
        out["recordedAt"] = internetDateTime(recordedAt);
    else
        out["recordedAt"] = recordedAt.secondsSinceReferenceDate;
    // An unset optional leaves its key out, which decoding reads as unset again. That keeps an
    // unset clock flag distinct from a stored false.
    if (audioFileName) out["audioFileName"] = *audioFileName;
    if (measuredFromTheClock) out["measuredFromTheClock"] = *measuredFromTheClock;
    return out;
}

// Required fields are read in the order they are encoded, so with several bad fields the earliest
// one is reported.
tl::expected<TeachTake, DecodingError> TeachTake::decode(const nlohmann::ordered_json& value, TakeDateCoding dates,
                                                         std::vector<std::string> path) {
    if (auto object = JsonFields::requireObject(value, path); !object) return tl::unexpected(object.error());
    TeachTake take;
    auto sentenceID = JsonFields::string(value, "sentenceID", path);
    if (!sentenceID) return tl::unexpected(sentenceID.error());
    auto level = JsonFields::wholeNumber(value, "level", path);
    if (!level) return tl::unexpected(level.error());
    auto index = JsonFields::wholeNumber(value, "sentenceIndex", path);
    if (!index) return tl::unexpected(index.error());
    auto outcomeText = JsonFields::string(value, "outcome", path);
    if (!outcomeText) return tl::unexpected(outcomeText.error());
    // A string that names no case fails the whole take; there is no fallback outcome.
    const auto outcome = fromRawValue<TeachOutcome>(*outcomeText);
    if (!outcome)
        return tl::unexpected(DecodingError{DecodingError::Kind::dataCorrupted, extended(path, "outcome"),
                                            "Cannot initialize TeachOutcome from invalid String value " + *outcomeText});
    auto reference = JsonFields::string(value, "reference", path);
    if (!reference) return tl::unexpected(reference.error());
    auto hypothesis = JsonFields::string(value, "hypothesis", path);
    if (!hypothesis) return tl::unexpected(hypothesis.error());
    auto peak = number(value, "peakLevel", path);
    if (!peak) return tl::unexpected(peak.error());
    auto duration = number(value, "duration", path);
    if (!duration) return tl::unexpected(duration.error());
    auto recordedAt = date(value, dates, path);
    if (!recordedAt) return tl::unexpected(recordedAt.error());
    // A missing key and an explicit null both leave the field unset, but a present value of
    // another type fails the take.
    if (const auto found = value.find("audioFileName"); found != value.end() && !found->is_null()) {
        if (!found->is_string()) return tl::unexpected(mismatch(extended(path, "audioFileName"), "String"));
        take.audioFileName = found->get<std::string>();
    }
    if (const auto found = value.find("measuredFromTheClock"); found != value.end() && !found->is_null()) {
        if (!found->is_boolean()) return tl::unexpected(mismatch(extended(path, "measuredFromTheClock"), "Bool"));
        take.measuredFromTheClock = found->get<bool>();
    }
    // Every required value has been checked by here, so the dereferences hold.
    take.sentenceID = std::move(*sentenceID);
    take.level = *level;
    take.sentenceIndex = *index;
    take.outcome = *outcome;
    take.reference = std::move(*reference);
    take.hypothesis = std::move(*hypothesis);
    take.peakLevel = *peak;
    take.duration = *duration;
    take.recordedAt = *recordedAt;
    return take;
}

} // namespace quillotte
