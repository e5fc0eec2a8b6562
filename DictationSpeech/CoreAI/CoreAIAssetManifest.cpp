#include "DictationSpeech/CoreAI/CoreAIAssetManifest.h"

#include "DictationCore/Personalization/JsonFields.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace quillotte {

namespace {

using Json = nlohmann::ordered_json;
using Kind = DecodingError::Kind;

// Why a manifest path cannot be used, if it cannot. Every path is appended
// to the folder as a relative one ("/e" and "./e" both name "e", "a/" the
// folder "a"); only what would reach outside the folder, or write over the
// staging receipt, is refused.
std::optional<std::string> pathProblem(const std::string& path) {
    // Refused, input handled unsafely: the file system reads a name only up to a NUL, so "..\0" is "..".
    if (path.find('\0') != std::string::npos) return "must not hold a NUL character";
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = std::string_view(path).substr(start, end - start);
        // Refused, input handled unsafely: ".." climbs out of the folder (after links, even as "a/../e").
        if (part == "..") return "must not climb out of the folder";
        if (!part.empty() && part != ".") parts.push_back(part);
        start = end + 1;
    }
    // Refused, corrupted data: staging links the asset at this name and then writes the receipt through the link.
    if (parts.size() == 1 && parts.front() == "staged.json") return "must not be the folder's own staged.json";
    return std::nullopt;
}

tl::expected<std::optional<std::string>, DecodingError> optionalString(const Json& object, const char* key,
                                                                       const std::vector<std::string>& path) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (!it->is_string()) {
        auto at = path;
        at.push_back(key);
        return tl::unexpected(
            DecodingError{Kind::typeMismatch, at, "Expected to decode String but found another type."});
    }
    return it->get<std::string>();
}

tl::expected<CoreAIAssetManifestEntry, DecodingError> decodeEntry(const Json& object, const char* key) {
    auto member = JsonFields::member(object, key, {});
    if (!member) return tl::unexpected(member.error());
    const std::vector<std::string> path{key};
    if (auto isObject = JsonFields::requireObject(**member, path); !isObject) return tl::unexpected(isObject.error());
    CoreAIAssetManifestEntry entry;
    auto assetPath = JsonFields::string(**member, "path", path);
    if (!assetPath) return tl::unexpected(assetPath.error());
    auto compute = JsonFields::string(**member, "compute", path);
    if (!compute) return tl::unexpected(compute.error());
    auto sha = JsonFields::string(**member, "sha256", path);
    if (!sha) return tl::unexpected(sha.error());
    entry.path = *assetPath;
    entry.compute = *compute;
    entry.sha256 = *sha;
    if (auto it = (*member)->find("bytes"); it != (*member)->end() && !it->is_null()) {
        auto bytes = JsonFields::integer(**member, "bytes", path);
        if (!bytes) return tl::unexpected(bytes.error());
        entry.bytes = *bytes;
    }
    if (auto problem = pathProblem(entry.path))
        return tl::unexpected(DecodingError{
            Kind::dataCorrupted,
            {key, "path"},
            fmt::format("The {} path {} {}.", key,
                        Json(entry.path).dump(-1, ' ', false, Json::error_handler_t::replace), *problem)});
    return entry;
}

Json encodeEntry(const CoreAIAssetManifestEntry& e) {
    Json json;
    json["path"] = e.path;
    json["compute"] = e.compute;
    json["sha256"] = e.sha256;
    if (e.bytes) json["bytes"] = *e.bytes;
    return json;
}

} // namespace

tl::expected<CoreAIAssetManifest, DecodingError> CoreAIAssetManifest::decode(std::string_view text) {
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
        return tl::unexpected(DecodingError{Kind::dataCorrupted, {}, "The given data was not valid JSON."});
    if (auto isObject = JsonFields::requireObject(json, {}); !isObject) return tl::unexpected(isObject.error());
    CoreAIAssetManifest manifest;
    auto schema = JsonFields::integer(json, "schema", {});
    if (!schema) return tl::unexpected(schema.error());
    auto variant = JsonFields::string(json, "variant", {});
    if (!variant) return tl::unexpected(variant.error());
    auto model = optionalString(json, "model", {});
    if (!model) return tl::unexpected(model.error());
    auto encoder = decodeEntry(json, "encoder");
    if (!encoder) return tl::unexpected(encoder.error());
    auto decoder = decodeEntry(json, "decoder");
    if (!decoder) return tl::unexpected(decoder.error());
    manifest.schema = *schema;
    manifest.variant = *variant;
    manifest.model = *model;
    manifest.encoder = *encoder;
    manifest.decoder = *decoder;
    return manifest;
}

std::string CoreAIAssetManifest::encode() const {
    Json json;
    json["schema"] = schema;
    json["variant"] = variant;
    if (model) json["model"] = *model;
    json["encoder"] = encodeEntry(encoder);
    json["decoder"] = encodeEntry(decoder);
    return json.dump();
}

} // namespace quillotte
