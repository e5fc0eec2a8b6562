/*
 * Turns stored defaults into versioned JSON text and back, each value wrapped in an object whose
 * single member names its kind, as in {"int": 5}. Decoding goes over the text twice: the JSON
 * library gives the meaning, then a small scanner finds the exact text of the entries. An entry
 * that cannot be decoded is kept as text and spliced back in when encoding, so it survives a load
 * and a save. The scanner checks little itself and must only run on text the library has already
 * parsed.
 */
#include "Platform/Defaults/DefaultsFileFormat.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace quillotte::platform {

namespace {

using Json = nlohmann::ordered_json;

constexpr int fileVersion = 1;

Json encodeValue(const DefaultsValue& value) {
    Json payload = std::visit(
        [](const auto& v) -> Json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, double>) {
                // JSON has no number for these, and the library would write null, so they travel
                // as strings that decodeValue knows.
                if (std::isnan(v)) return "nan";
                if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
                return v;
            } else {
                return v;
            }
        },
        value);
    Json entry = Json::object();
    entry[std::string(defaultsValueKindName(value))] = std::move(payload);
    return entry;
}

std::optional<DefaultsValue> decodeValue(const Json& entry) {
    // Exactly one member is expected; with two, the kind would be ambiguous, so the entry counts
    // as unreadable.
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    const auto only = entry.begin();
    const std::string& kind = only.key();
    const Json& payload = only.value();
    if (kind == "bool" && payload.is_boolean()) return DefaultsValue(payload.get<bool>());
    if (kind == "int") {
        // The parser stores negative integers as signed and the others as unsigned, and
        // is_number_integer accepts both. So -5 returns here and 5 goes on to the range check
        // below, which refuses 9223372036854775808, one past the largest signed value.
        if (payload.is_number_integer() && !payload.is_number_unsigned())
            return DefaultsValue(payload.get<std::int64_t>());
        if (payload.is_number_unsigned() &&
            payload.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return DefaultsValue(static_cast<std::int64_t>(payload.get<std::uint64_t>()));
        return std::nullopt;
    }
    if (kind == "double") {
        // Integers are accepted too, so a hand-written {"double": 3} reads as 3.0.
        if (payload.is_number()) return DefaultsValue(payload.get<double>());
        if (payload.is_string()) {
            const auto& s = payload.get_ref<const std::string&>();
            if (s == "nan") return DefaultsValue(std::numeric_limits<double>::quiet_NaN());
            if (s == "inf") return DefaultsValue(std::numeric_limits<double>::infinity());
            if (s == "-inf") return DefaultsValue(-std::numeric_limits<double>::infinity());
        }
        return std::nullopt;
    }
    if (kind == "string" && payload.is_string()) return DefaultsValue(payload.get<std::string>());
    return std::nullopt;
}

// Where things end in text that is known to be valid JSON.
std::size_t skipSpace(std::string_view text, std::size_t i) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    return i;
}

// Starts on the opening quote and returns the index just past the closing one. A backslash skips
// the character after it, so an escaped quote does not end the string: for the six characters
// "a\"b" starting at 0 the result is 6.
std::size_t skipString(std::string_view text, std::size_t i) {
    for (++i; i < text.size(); ++i) {
        if (text[i] == '\\') ++i;
        else if (text[i] == '"') return i + 1;
    }
    return text.size();
}

// Returns the index just past the value. One depth counter serves braces and brackets, since valid
// JSON nests them properly, and strings are stepped over whole so that a brace inside one is not
// counted.
std::size_t skipValue(std::string_view text, std::size_t i) {
    if (i >= text.size()) return i;
    if (text[i] == '"') return skipString(text, i);
    if (text[i] == '{' || text[i] == '[') {
        int depth = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '"') {
                i = skipString(text, i);
                continue;
            }
            if (c == '{' || c == '[') ++depth;
            if ((c == '}' || c == ']') && --depth == 0) return i + 1;
            ++i;
        }
        return i;
    }
    while (i < text.size() && text[i] != ',' && text[i] != '}' && text[i] != ']' && text[i] != ' ' &&
           text[i] != '\t' && text[i] != '\n' && text[i] != '\r')
        ++i;
    return i;
}

// The members of the object that starts at `i`, each with its value's text.
std::map<std::string, std::string_view> objectMembers(std::string_view text, std::size_t i) {
    // The values are views into the given text, which must outlive the map.
    std::map<std::string, std::string_view> members;
    i = skipSpace(text, i);
    if (i >= text.size() || text[i] != '{') return members;
    i = skipSpace(text, i + 1);
    while (i < text.size() && text[i] == '"') {
        const std::size_t keyEnd = skipString(text, i);
        const Json parsedKey = Json::parse(text.substr(i, keyEnd - i), nullptr, /*allow_exceptions=*/false);
        if (!parsedKey.is_string()) break;
        const std::string key = parsedKey.get<std::string>();
        i = skipSpace(text, keyEnd);
        i = skipSpace(text, i + 1); // the colon
        const std::size_t valueEnd = skipValue(text, i);
        // A repeated key keeps its last value, as the library's parser does.
        members.insert_or_assign(key, text.substr(i, valueEnd - i));
        i = skipSpace(text, valueEnd);
        if (i < text.size() && text[i] == ',') i = skipSpace(text, i + 1);
    }
    return members;
}

} // namespace

std::string encodeDefaultsFile(const DefaultsFileContents& contents) {
    // Both maps are in byte order; merge them so the file is too. The file is
    // laid out as a two-space indented dump would be, with the text of an
    // unreadable entry spliced in as it came.
    std::map<std::string_view, std::string> entries;
    for (const auto& [key, value] : contents.values) {
        std::string entry = encodeValue(value).dump(2);
        std::string shifted;
        // The dump is indented as if it began at column 0, but the entry sits four columns in.
        // Line breaks inside strings are escaped, so each one met here is layout.
        for (const char c : entry) {
            shifted += c;
            if (c == '\n') shifted += "    ";
        }
        entries.emplace(key, std::move(shifted));
    }
    // The text still carries the indentation it had in its file, so it is not shifted again. A key
    // present in both maps keeps its readable value, because emplace does not replace.
    for (const auto& [key, raw] : contents.unreadable) entries.emplace(key, raw);
    std::string text = fmt::format("{{\n  \"version\": {},\n  \"values\": {{", fileVersion);
    bool first = true;
    for (const auto& [key, entry] : entries) {
        text += first ? "\n    " : ",\n    ";
        first = false;
        text += Json(std::string(key)).dump();
        text += ": ";
        text += entry;
    }
    // Without entries the braces close at once, giving "values": {}.
    text += first ? "}\n}\n" : "\n  }\n}\n";
    return text;
}

tl::expected<DefaultsFileContents, std::string> decodeDefaultsFile(std::string_view text) {
    Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return tl::unexpected(std::string("not JSON"));
    if (!root.is_object()) return tl::unexpected(std::string("not an object"));
    const auto version = root.find("version");
    // The type is tested before the value is read, so "1" and 1.0 are refused like a missing
    // version.
    if (version == root.end() || !version->is_number_integer() || version->get<std::int64_t>() != fileVersion)
        return tl::unexpected(std::string("no version 1"));
    const auto values = root.find("values");
    if (values == root.end() || !values->is_object()) return tl::unexpected(std::string("no values object"));

    // The parsed form of an entry may round a number (an integer beyond 64
    // bits becomes a double); an entry kept unread keeps its text instead.
    std::map<std::string, std::string_view> rawValues;
    const auto rootMembers = objectMembers(text, 0);
    if (const auto found = rootMembers.find("values"); found != rootMembers.end())
        rawValues = objectMembers(found->second, 0);

    DefaultsFileContents contents;
    // One bad entry does not fail the file; it moves to the unreadable ones and the rest still
    // load.
    for (const auto& [key, entry] : values->items()) {
        if (auto value = decodeValue(entry)) {
            contents.values.insert_or_assign(key, std::move(*value));
            continue;
        }
        const auto raw = rawValues.find(key);
        // The dump is the fallback when the scanner has no such key, for instance after a leading
        // byte order mark, which the parser skips and objectMembers does not.
        contents.unreadable.insert_or_assign(key, raw != rawValues.end() ? std::string(raw->second) : entry.dump());
    }
    return contents;
}

} // namespace quillotte::platform
