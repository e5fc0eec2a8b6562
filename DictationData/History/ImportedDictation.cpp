#include "DictationData/History/ImportedDictation.h"

#include "DictationData/Records/RecordDates.h"

#include "DictationCore/Personalization/JsonFields.h"
#include "DictationCore/Text/Normalization.h"

#include "DictationCore/Text/Utf8.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace quillotte {

bool operator==(const ImportedDictation& a, const ImportedDictation& b) {
    return a.identifier == b.identifier && a.createdAt == b.createdAt &&
           canonicallyEqual(a.rawTranscript, b.rawTranscript) && canonicallyEqual(a.cleanedText, b.cleanedText) &&
           canonicallyEqual(a.insertedText, b.insertedText) &&
           canonicallyEqual(a.targetBundleIdentifier, b.targetBundleIdentifier) &&
           a.speechDurationMilliseconds == b.speechDurationMilliseconds &&
           a.holdDurationMilliseconds == b.holdDurationMilliseconds && canonicallyEqual(a.source, b.source);
}

bool ImportedDictation::fitsADictation() const {
    const auto fits = [](std::int64_t ms) { return ms >= 0 && ms <= longestDurationMilliseconds; };
    const auto holdable = [](const std::string& text) { return text.find('\0') == std::string::npos; };
    return fits(speechDurationMilliseconds) && fits(holdDurationMilliseconds) && holdable(rawTranscript) &&
           holdable(cleanedText) && holdable(insertedText) && holdable(targetBundleIdentifier) && holdable(source);
}

std::string ImportedDictation::markingUnholdableText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    bool inString = false;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (!inString) {
            inString = byte == '"';
            out += bytes[i++];
            continue;
        }
        if (byte == '\\' && i + 1 < bytes.size() && static_cast<unsigned char>(bytes[i + 1]) >= 0x20 &&
            static_cast<unsigned char>(bytes[i + 1]) < 0x80) {
            out.append(bytes.substr(i, 2));
            i += 2;
            continue;
        }
        if (byte == '"') inString = false;
        if (byte < 0x80) {
            if (byte == 0)
                out += "\\u0000";
            else if (byte < 0x20)
                out += fmt::format("\\u{:04x}", byte);
            else
                out += bytes[i];
            ++i;
            continue;
        }
        const DecodedScalar scalar = decodeScalarAt(bytes, i);
        if (scalar.wellFormed)
            out.append(bytes.substr(i, scalar.length));
        else
            out += "\\u0000";
        i += std::max<std::size_t>(scalar.length, 1);
    }
    return out;
}

namespace {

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
        // A whole number past what 64 bits hold is a duration no dictation
        // has: the row is kept to be refused, not the file.
        if (const auto found = json.find(key);
            found != json.end() && (found->is_number_unsigned() || found->is_number_float())) {
            const double value = found->get<double>();
            if (value >= 9.2233720368547758e18 || value <= -9.2233720368547758e18) {
                *into = value > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
                continue;
            }
        }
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

tl::expected<std::vector<ImportedDictation>, DecodingError> ImportedDictation::decodeFile(std::string_view bytes) {
    const std::string marked = markingUnholdableText(bytes);
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(marked.begin(), marked.end(), nullptr, false);
    if (json.is_discarded())
        return tl::unexpected(
            DecodingError{DecodingError::Kind::dataCorrupted, {}, "The given data was not valid JSON."});
    if (!json.is_array())
        return tl::unexpected(DecodingError{
            DecodingError::Kind::typeMismatch, {}, "Expected to decode Array<Any> but found another type instead."});
    std::vector<ImportedDictation> rows;
    rows.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        auto row = decodeRow(json[i], {"Index " + std::to_string(i)});
        if (!row) return tl::unexpected(row.error());
        rows.push_back(std::move(*row));
    }
    return rows;
}

} // namespace quillotte
