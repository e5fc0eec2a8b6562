/*
 * Defines how a dictation in an import file is compared, checked, written and read as JSON.
 * Reading is strict about form: the file must be an array, and the first row that fails to decode
 * ends it with an error naming its place. Whether the durations fit is a separate question that
 * decoding leaves open, so a caller can refuse one row and keep the others. The writer and the
 * reader share their key names, which have to be changed together.
 */
#include "DictationData/History/ImportedDictation.h"

#include "DictationData/Records/RecordDates.h"

#include "DictationCore/Personalization/JsonFields.h"
#include "DictationCore/Text/Normalization.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace quillotte {

// Texts are compared by canonical equivalence, not byte by byte: an "é" stored as one code point
// equals an "e" followed by a combining accent. A hash for this type would have to treat such
// texts alike.
bool operator==(const ImportedDictation& a, const ImportedDictation& b) {
    return a.identifier == b.identifier && a.createdAt == b.createdAt &&
           canonicallyEqual(a.rawTranscript, b.rawTranscript) && canonicallyEqual(a.cleanedText, b.cleanedText) &&
           canonicallyEqual(a.insertedText, b.insertedText) &&
           canonicallyEqual(a.targetBundleIdentifier, b.targetBundleIdentifier) &&
           a.speechDurationMilliseconds == b.speechDurationMilliseconds &&
           a.holdDurationMilliseconds == b.holdDurationMilliseconds && canonicallyEqual(a.source, b.source);
}

namespace {

// The answer is the reason against the value, so an empty optional is the good case. Both ends are
// allowed: 0 and longestDurationMilliseconds pass, while -1 is answered with "is below zero".
std::optional<std::string> unholdableCount(std::string_view key, std::int64_t n) {
    if (n < 0) return fmt::format("its {} is below zero", key);
    if (n > ImportedDictation::longestDurationMilliseconds)
        return fmt::format("its {} is more than a dictation can hold", key);
    return std::nullopt;
}

} // namespace

std::optional<std::string> ImportedDictation::refusal() const {
    // The first entry spells out the pair type so that the braced one after it can be converted to
    // it. Speech is checked before hold, and only the first reason found is returned.
    for (auto [key, ms] :
         {std::pair<std::string_view, std::int64_t>{"speechDurationMilliseconds", speechDurationMilliseconds},
          {"holdDurationMilliseconds", holdDurationMilliseconds}}) {
        if (auto why = unholdableCount(key, ms)) return why;
    }
    return std::nullopt;
}

// An ordered JSON object keeps its keys in the order of insertion, so the assignments below also
// set the order of the fields in the output.
nlohmann::ordered_json ImportedDictation::encoded() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["identifier"] = identifier.string();
    json["createdAt"] = RecordDates::encode(createdAt, RecordDateCoding::iso8601);
    json["rawTranscript"] = rawTranscript;
    json["cleanedText"] = cleanedText;
    json["insertedText"] = insertedText;
    json["targetBundleIdentifier"] = targetBundleIdentifier;
    json["speechDurationMilliseconds"] = speechDurationMilliseconds;
    json["holdDurationMilliseconds"] = holdDurationMilliseconds;
    json["source"] = source;
    return json;
}

namespace {

// Reads the fields one after another and stops at the first that fails, so an error describes one
// field even when several are bad. The path passed in says which row it was. Keys other than the
// nine read here are not looked at.
tl::expected<ImportedDictation, DecodingError> decodeRow(const nlohmann::ordered_json& json,
                                                         const std::vector<std::string>& path) {
    if (auto object = JsonFields::requireObject(json, path); !object) return tl::unexpected(object.error());
    ImportedDictation row;
    auto identifier = RecordDates::decodeUuid(json, "identifier", path);
    if (!identifier) return tl::unexpected(identifier.error());
    row.identifier = *identifier;
    auto createdAt = RecordDates::decode(json, "createdAt", path, RecordDateCoding::iso8601);
    if (!createdAt) return tl::unexpected(createdAt.error());
    row.createdAt = *createdAt;
    // Each key is paired with a pointer to the field it fills. The pointers lead into the local
    // row, which outlives the loop.
    for (auto [key, into] : {std::pair<std::string_view, std::string*>{"rawTranscript", &row.rawTranscript},
                             {"cleanedText", &row.cleanedText},
                             {"insertedText", &row.insertedText},
                             {"targetBundleIdentifier", &row.targetBundleIdentifier}}) {
        auto text = JsonFields::string(json, key, path);
        if (!text) return tl::unexpected(text.error());
        *into = std::move(*text);
    }
    for (auto [key, into] :
         {std::pair<const char*, std::int64_t*>{"speechDurationMilliseconds", &row.speechDurationMilliseconds},
          {"holdDurationMilliseconds", &row.holdDurationMilliseconds}}) {
        // The range is not checked here: a negative or overlong duration still decodes, and
        // refusal() can then give the reason for that row alone.
        auto number = JsonFields::integer(json, key, path);
        if (!number) return tl::unexpected(number.error());
        *into = *number;
    }
    auto source = JsonFields::string(json, "source", path);
    if (!source) return tl::unexpected(source.error());
    row.source = std::move(*source);
    return row;
}

} // namespace

// Gives all rows or an error, never a part of the file. An empty array is valid and gives an empty
// list, and rows with the same identifier are all kept for the caller to sort out.
tl::expected<std::vector<ImportedDictation>, DecodingError> ImportedDictation::decodeFile(std::string_view bytes) {
    // With exceptions switched off by the last argument, a syntax error yields a discarded value,
    // which is why that is tested before the type of the document.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (json.is_discarded())
        return tl::unexpected(
            DecodingError{DecodingError::Kind::dataCorrupted, {}, "The given data was not valid JSON."});
    if (!json.is_array())
        return tl::unexpected(DecodingError{
            DecodingError::Kind::typeMismatch, {}, "Expected to decode Array<Any> but found another type instead."});
    std::vector<ImportedDictation> rows;
    rows.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        // Positions count from zero, so an error in the third row is reported under "Index 2".
        auto row = decodeRow(json[i], {"Index " + std::to_string(i)});
        if (!row) return tl::unexpected(row.error());
        rows.push_back(std::move(*row));
    }
    return rows;
}

} // namespace quillotte
