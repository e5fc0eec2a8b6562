#pragma once

#include "DictationCore/Support/DecodingError.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// One asset of a model pair's "manifest.json".
struct CoreAIAssetManifestEntry {
    std::string path;    // relative to the manifest's folder; a file or a package folder
    std::string compute; // "cpu", "gpu" or "neuralEngine", exactly; anything else means cpu
    std::string sha256;  // either letter case
    std::optional<std::int64_t> bytes;

    friend bool operator==(const CoreAIAssetManifestEntry&, const CoreAIAssetManifestEntry&) = default;
};

// The content of "manifest.json". Decoding also rejects an asset path that
// could reach outside the manifest's folder (a ".." part or a NUL) or that
// names the staging receipt "staged.json", since staging removes, links and
// writes what the paths name.
struct CoreAIAssetManifest {
    std::int64_t schema = 1;
    std::string variant;
    std::optional<std::string> model;
    CoreAIAssetManifestEntry encoder;
    CoreAIAssetManifestEntry decoder;

    [[nodiscard]] static tl::expected<CoreAIAssetManifest, DecodingError> decode(std::string_view json);
    // The same keys, "model" and "bytes" left out when absent.
    std::string encode() const;

    friend bool operator==(const CoreAIAssetManifest&, const CoreAIAssetManifest&) = default;
};

} // namespace quillotte
