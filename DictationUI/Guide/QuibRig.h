#pragma once

#include "DictationUI/Kit/Geometry.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// One layer of a rig set: where its image sits on the set's canvas and the
// point it turns about, both in canvas pixels (a 2x canvas: halved to
// points when drawn), with what the master list says of it.
struct RigLayer {
    std::string name;
    std::int64_t z = 0;
    std::string group;
    std::string pose;
    std::optional<std::string> replaces;
    RectF box;
    PointF pivot;
    friend bool operator==(const RigLayer&, const RigLayer&) = default;
};

struct RigSet {
    double canvasPixels = 0;
    std::map<std::string, RigLayer, std::less<>> layers;

    const RigLayer* layer(std::string_view name) const {
        const auto it = layers.find(name);
        return it == layers.end() ? nullptr : &it->second;
    }
    friend bool operator==(const RigSet&, const RigSet&) = default;
};

// Why a rig file did not decode: the JSON path of what is wrong and a sentence.
struct RigDecodingError {
    enum class Kind { notJSON, keyNotFound, typeMismatch, noScale, dataCorrupted };
    Kind kind = Kind::notJSON;
    std::string path;
    std::string description;
    friend bool operator==(const RigDecodingError&, const RigDecodingError&) = default;
};

// The guide character's rig, decoded from "QuibRig.json": the master list
// of layers and, for the "2x" scale, three shipped sizes: the layered rig
// drawn from 44 points up, an eyes-only set nothing draws, and the flat
// image drawn below 44 points. Decoding is strict: every key the format
// names is required (only "replaces" is optional), "z" must be an integer
// (2.5 is refused) that fits in 64 bits, numbers may be written with or
// without a fraction, a canvas must be larger than zero, and keys the
// format does not name are ignored.
struct QuibRig {
    std::vector<std::int64_t> zOrder;
    RigSet rig;
    RigSet eyes;
    RigSet flat;

    // A decoded file; `noScale` when it ships no "2x" entry.
    [[nodiscard]] static tl::expected<QuibRig, RigDecodingError> decode(std::string_view json);

    // Decodes the bytes when given, else the resource; logs a failure (one
    // line, naming the source: the file's path or "data handed in") and
    // answers none. A file without a "2x" entry answers none silently.
    static std::optional<QuibRig> load(std::optional<std::string_view> data = std::nullopt);
    // The rig of the process, loaded once on first use and never again.
    static const std::optional<QuibRig>& shared();
    // Loads the shared rig if it has not been; answers whether it holds one.
    static bool preload();
    // Where the resource is read from.
    static const char* resourcePath();

    friend bool operator==(const QuibRig&, const QuibRig&) = default;
};

} // namespace quillotte
