/*
 * Turns the rig's JSON text into a QuibRig, or into one error that names the place in the data.
 * QuibRig::decode parses the text, then hands pieces of the tree to a single Decoder, whose
 * readers return an empty value on failure and leave the reason in its shared error. The order
 * matters: the master list is read before the shipped sets, because each set's layers take their
 * depth, group and pose from it by name.
 */
#include "DictationUI/Guide/QuibRig.h"

#include "DictationCore/Support/JsonNumbers.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace quillotte {

namespace {

using Json = nlohmann::json;

// Holds the first failure of one decode. Every reader that returns null or an empty optional has
// gone through fail() first, itself or in a reader it called, so a caller that gets an empty
// result can return error without checking failed.
struct Decoder {
    RigDecodingError error;
    bool failed = false;

    // Later failures do not replace the first. Callers below run several reads before they test
    // the results, so without this guard the error would name the last bad key instead of the
    // first.
    bool fail(RigDecodingError::Kind kind, std::string path, std::string description) {
        if (!failed) error = {kind, std::move(path), std::move(description)};
        failed = true;
        return false;
    }

    // The result points into the parsed document and is valid while that document lives. A missing
    // key is reported at the path of the object that lacks it, with the key in the sentence; a key
    // holding null counts as present and is left to the caller's type check.
    const Json* member(const Json& object, const char* key, const std::string& path) {
        if (!object.is_object()) {
            fail(RigDecodingError::Kind::typeMismatch, path, "expected an object");
            return nullptr;
        }
        const auto it = object.find(key);
        if (it == object.end()) {
            fail(RigDecodingError::Kind::keyNotFound, path, std::string("no value for the key \"") + key + "\"");
            return nullptr;
        }
        return &*it;
    }

    std::optional<double> number(const Json& object, const char* key, const std::string& path) {
        const Json* v = member(object, key, path);
        if (!v) return std::nullopt;
        if (!v->is_number()) {
            fail(RigDecodingError::Kind::typeMismatch, path + "." + key, "expected a number");
            return std::nullopt;
        }
        return v->get<double>();
    }

    std::optional<std::int64_t> integer(const Json& value, const std::string& path) {
        // A whole number written with a fraction (2.0) reads as the integer; 2.5 does not.
        if (const auto n = JsonNumbers::integer(value)) return n;
        // Sorts the refusal: 1e300 is whole and reports dataCorrupted, while 2.5 or a string
        // reports typeMismatch. The is_number_float test has to come before get, which would throw
        // on a string.
        if (value.is_number_integer() ||
            (value.is_number_float() && std::trunc(value.get<double>()) == value.get<double>()))
            fail(RigDecodingError::Kind::dataCorrupted, path, "the integer does not fit in 64 bits");
        else
            fail(RigDecodingError::Kind::typeMismatch, path, "expected an integer");
        return std::nullopt;
    }

    std::optional<std::string> string(const Json& object, const char* key, const std::string& path) {
        const Json* v = member(object, key, path);
        if (!v) return std::nullopt;
        if (!v->is_string()) {
            fail(RigDecodingError::Kind::typeMismatch, path + "." + key, "expected a string");
            return std::nullopt;
        }
        return v->get<std::string>();
    }

    struct Master {
        std::int64_t z;
        std::string group;
        std::string pose;
        std::optional<std::string> replaces;
    };

    std::optional<std::map<std::string, Master>> masters(const Json& root) {
        const Json* layers = member(root, "layers", "");
        if (!layers) return std::nullopt;
        if (!layers->is_object()) {
            fail(RigDecodingError::Kind::typeMismatch, "layers", "expected an object");
            return std::nullopt;
        }
        std::map<std::string, Master> out;
        for (const auto& [name, value] : layers->items()) {
            const std::string path = "layers." + name;
            const Json* z = member(value, "z", path);
            if (!z) return std::nullopt;
            const auto zValue = integer(*z, path + ".z");
            const auto group = string(value, "group", path);
            const auto pose = string(value, "pose", path);
            // All three reads have run by now; if z and pose are both wrong, the error kept is the
            // one for z, which was read first.
            if (!zValue || !group || !pose) return std::nullopt;
            std::optional<std::string> replaces;
            // An absent key and an explicit null both leave replaces empty. The value is known to
            // be an object here, because member() above refused anything else.
            if (const auto it = value.find("replaces"); it != value.end() && !it->is_null()) {
                if (!it->is_string()) {
                    fail(RigDecodingError::Kind::typeMismatch, path + ".replaces", "expected a string");
                    return std::nullopt;
                }
                replaces = it->get<std::string>();
            }
            out.emplace(name, Master{*zValue, *group, *pose, replaces});
        }
        return out;
    }

    std::optional<RigSet> shipSet(const Json& set, const std::map<std::string, Master>& master,
                                  const std::string& path) {
        const auto canvas = number(set, "canvas_px", path);
        // A canvas of zero or less would scale every layer by an infinite factor: refused as bad data.
        if (canvas && !(*canvas > 0)) {
            fail(RigDecodingError::Kind::dataCorrupted, path + ".canvas_px", "the canvas must be larger than zero");
            return std::nullopt;
        }
        const Json* layers = member(set, "layers", path);
        if (!canvas || !layers) return std::nullopt;
        if (!layers->is_object()) {
            fail(RigDecodingError::Kind::typeMismatch, path + ".layers", "expected an object");
            return std::nullopt;
        }
        RigSet result;
        result.canvasPixels = *canvas;
        for (const auto& [name, value] : layers->items()) {
            const std::string layerPath = path + ".layers." + name;
            const Json* box = member(value, "box", layerPath);
            const Json* pivot = member(value, "pivot", layerPath);
            if (!box || !pivot) return std::nullopt;
            const auto x = number(*box, "x", layerPath + ".box");
            const auto y = number(*box, "y", layerPath + ".box");
            const auto w = number(*box, "w", layerPath + ".box");
            const auto h = number(*box, "h", layerPath + ".box");
            const auto px = number(*pivot, "x", layerPath + ".pivot");
            const auto py = number(*pivot, "y", layerPath + ".pivot");
            if (!x || !y || !w || !h || !px || !py) return std::nullopt;
            RigLayer layer;
            layer.name = name;
            // Joins the two lists by name. The loop runs over the set's own layers, so a master
            // layer that this set does not ship is left out of it.
            if (const auto it = master.find(name); it != master.end()) {
                layer.z = it->second.z;
                layer.group = it->second.group;
                layer.pose = it->second.pose;
                layer.replaces = it->second.replaces;
            } else {
                // A layer the master list lacks: depth 0, its own group, the rest pose.
                layer.group = name;
                layer.pose = "rest";
            }
            layer.box = {*x, *y, *w, *h};
            layer.pivot = {*px, *py};
            result.layers[name] = std::move(layer);
        }
        return result;
    }
};

} // namespace

tl::expected<QuibRig, RigDecodingError> QuibRig::decode(std::string_view json) {
    // The arguments ask for no callback and no exceptions, so bad text yields a discarded value
    // instead of a throw.
    const Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded())
        return tl::unexpected(RigDecodingError{RigDecodingError::Kind::notJSON, "", "the data is not valid JSON"});
    Decoder d;
    QuibRig rig;
    const Json* zOrder = d.member(root, "z_order_low_to_high", "");
    if (!zOrder) return tl::unexpected(d.error);
    if (!zOrder->is_array())
        return tl::unexpected(
            RigDecodingError{RigDecodingError::Kind::typeMismatch, "z_order_low_to_high", "expected an array"});
    for (std::size_t i = 0; i < zOrder->size(); ++i) {
        const auto z = d.integer((*zOrder)[i], "z_order_low_to_high[" + std::to_string(i) + "]");
        if (!z) return tl::unexpected(d.error);
        rig.zOrder.push_back(*z);
    }
    const auto master = d.masters(root);
    if (!master) return tl::unexpected(d.error);
    const Json* shipping = d.member(root, "shipping", "");
    if (!shipping) return tl::unexpected(d.error);
    if (!shipping->is_object())
        return tl::unexpected(RigDecodingError{RigDecodingError::Kind::typeMismatch, "shipping", "expected an object"});
    // Every scale is decoded as the format says; only "2x" is kept.
    std::optional<QuibRig> kept;
    // A fault in any scale fails the whole decode: a broken "1x" entry is reported even when "2x"
    // is sound.
    for (const auto& [scale, value] : shipping->items()) {
        const std::string path = "shipping." + scale;
        const Json* rigSet = d.member(value, "rig-120pt", path);
        const Json* eyes = d.member(value, "eyes-44pt", path);
        const Json* flat = d.member(value, "flat-24pt", path);
        if (!rigSet || !eyes || !flat) return tl::unexpected(d.error);
        auto r = d.shipSet(*rigSet, *master, path + ".rig-120pt");
        auto e = d.shipSet(*eyes, *master, path + ".eyes-44pt");
        auto f = d.shipSet(*flat, *master, path + ".flat-24pt");
        if (!r || !e || !f) return tl::unexpected(d.error);
        // zOrder is already filled, so the copy into kept is complete. Keys in the parsed object
        // are unique, so these moves happen at most once.
        if (scale == "2x") {
            rig.rig = std::move(*r);
            rig.eyes = std::move(*e);
            rig.flat = std::move(*f);
            kept = rig;
        }
    }
    // Reached only when everything decoded, so noScale means a well-formed file; an empty shipping
    // object ends here too. load() relies on this when it stays silent for that kind alone.
    if (!kept) return tl::unexpected(RigDecodingError{RigDecodingError::Kind::noScale, "shipping", "no \"2x\" entry"});
    return *kept;
}

} // namespace quillotte
