#pragma once

#include "DictationCore/Pill/PillAppearance.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// The background every shape of the pill stands on, decided without a
// display: tinted glass or plain material, the resting mark's layers and the
// border. The widgets paint what this says (PillSurfacePainter).
struct PillSurfaceStyle {
    // What the resting mark draws over the surface.
    struct MarkLayers {
        double bodyWhite = 0;
        double edgeOpacity = 0;
        double edgeWidth = 0;
        static MarkLayers none() { return {}; }
        // The resting mark's body and hairline edge; nothing for other shapes.
        static MarkLayers make(bool isRestingMark, double displayScale);
        bool isVisible() const { return bodyWhite > 0 || edgeOpacity > 0; }
        friend bool operator==(const MarkLayers&, const MarkLayers&) = default;
    };
    enum class Material { glass, regular, background };
    enum class BorderStyle { none, primary, separator };

    PillAppearance effectiveAppearance = PillAppearance::liquidGlass;
    Material material = Material::glass;
    // Black behind the glass (its tint) or behind the plain material.
    double blackOpacity = 0;
    MarkLayers mark;
    BorderStyle border = BorderStyle::none;
    double borderWidth = 0;
    // The shape's glass identity; the plain surface has none, so nothing
    // morphs there.
    std::optional<std::string> identity;

    // No glass namespace: Qt has no shared glass container, and the one content
    // view that morphs the shapes tells them apart by identity alone.
    static PillSurfaceStyle make(PillAppearance appearance, std::string_view identity, bool isRestingMark,
                                 bool reduceTransparency, bool increasedContrast, double displayScale);

    friend bool operator==(const PillSurfaceStyle&, const PillSurfaceStyle&) = default;
};

} // namespace quillotte
