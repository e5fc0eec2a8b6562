#include "Platform/Defaults/DefaultsFileFormat.h"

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
    if (!entry.is_object() || entry.size() != 1) return std::nullopt;
    const auto only = entry.begin();
    const std::string& kind = only.key();
    const Json& payload = only.value();
    if (kind == "bool" && payload.is_boolean()) return DefaultsValue(payload.get<bool>());
    if (kind == "int") {
        if (payload.is_number_integer() && !payload.is_number_unsigned())
            return DefaultsValue(payload.get<std::int64_t>());
        if (payload.is_number_unsigned() &&
            payload.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return DefaultsValue(static_cast<std::int64_t>(payload.get<std::uint64_t>()));
        return std::nullopt;
    }
    if (kind == "double") {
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

} // namespace

std::string encodeDefaultsFile(const DefaultsFileContents& contents) {
    // Both maps are in byte order; merge them so the file is too.
    std::map<std::string_view, Json> entries;
    for (const auto& [key, value] : contents.values) entries.emplace(key, encodeValue(value));
    for (const auto& [key, raw] : contents.unreadable) entries.emplace(key, raw);
    Json values = Json::object();
    for (auto& [key, entry] : entries) values[std::string(key)] = std::move(entry);
    Json root = Json::object();
    root["version"] = fileVersion;
    root["values"] = std::move(values);
    return root.dump(2) + "\n";
}

tl::expected<DefaultsFileContents, std::string> decodeDefaultsFile(std::string_view text) {
    Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return tl::unexpected(std::string("not JSON"));
    if (!root.is_object()) return tl::unexpected(std::string("not an object"));
    const auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() || version->get<std::int64_t>() != fileVersion)
        return tl::unexpected(std::string("no version 1"));
    const auto values = root.find("values");
    if (values == root.end() || !values->is_object()) return tl::unexpected(std::string("no values object"));

    DefaultsFileContents contents;
    for (const auto& [key, entry] : values->items()) {
        if (auto value = decodeValue(entry)) contents.values.insert_or_assign(key, std::move(*value));
        else contents.unreadable.insert_or_assign(key, entry);
    }
    return contents;
}

} // namespace quillotte::platform
