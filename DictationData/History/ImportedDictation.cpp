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

namespace {

// What the marking writes for what no text can hold: an escaped NUL (which
// no dictation's text holds either), then a noncharacter saying which.
constexpr std::string_view notUtf8Mark = "\\u0000\\ufdd0";
constexpr std::string_view loneSurrogateMark = "\\u0000\\ufdd1";
// The same, decoded.
constexpr std::string_view notUtf8Decoded = std::string_view("\0\xEF\xB7\x90", 4);
constexpr std::string_view loneSurrogateDecoded = std::string_view("\0\xEF\xB7\x91", 4);

// The value of four hexadecimal digits at `at`, or none.
std::optional<unsigned> hexAt(std::string_view bytes, std::size_t at) {
    if (at + 4 > bytes.size()) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = bytes[i];
        value <<= 4;
        if (c >= '0' && c <= '9')
            value |= static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            value |= static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            value |= static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<std::string> ImportedDictation::unholdableText(std::string_view text) {
    if (text.find('\0') == std::string_view::npos) return std::nullopt;
    if (text.find(notUtf8Decoded) != std::string_view::npos) return std::string("is not UTF-8");
    if (text.find(loneSurrogateDecoded) != std::string_view::npos) return std::string("holds a lone surrogate");
    return std::string("holds a NUL");
}

std::optional<std::string> ImportedDictation::unholdableCount(std::string_view key, std::int64_t n) {
    if (n < 0) return fmt::format("its {} is below zero", key);
    if (n > longestDurationMilliseconds) return fmt::format("its {} is more than a dictation can hold", key);
    return std::nullopt;
}

std::optional<std::string> ImportedDictation::refusal() const {
    for (auto [key, ms] :
         {std::pair<std::string_view, std::int64_t>{"speechDurationMilliseconds", speechDurationMilliseconds},
          {"holdDurationMilliseconds", holdDurationMilliseconds}}) {
        if (auto why = unholdableCount(key, ms)) return why;
    }
    for (auto [key, text] : {std::pair<std::string_view, const std::string*>{"rawTranscript", &rawTranscript},
                             {"cleanedText", &cleanedText},
                             {"insertedText", &insertedText},
                             {"targetBundleIdentifier", &targetBundleIdentifier},
                             {"source", &source}})
        if (auto why = unholdableText(*text)) return fmt::format("its {} {}", key, *why);
    return std::nullopt;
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
        if (byte == '\\' && i + 1 < bytes.size() && bytes[i + 1] == 'u') {
            // A UTF-16 surrogate escape stands for a character only as a pair.
            if (const std::optional<unsigned> unit = hexAt(bytes, i + 2); unit && *unit >= 0xD800 && *unit <= 0xDFFF) {
                const std::optional<unsigned> next = i + 7 < bytes.size() && bytes[i + 6] == '\\' && bytes[i + 7] == 'u'
                                                         ? hexAt(bytes, i + 8)
                                                         : std::nullopt;
                if (*unit <= 0xDBFF && next && *next >= 0xDC00 && *next <= 0xDFFF) {
                    out.append(bytes.substr(i, 12));
                    i += 12;
                } else {
                    out += loneSurrogateMark;
                    i += 6;
                }
                continue;
            }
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
            out += notUtf8Mark;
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
