/*
 * Turns the pill's appearance, the accessibility settings and the display scale into a plain
 * description of the surface. Reduced transparency is applied first and overrides the requested
 * appearance. The glass branch returns early, and what remains describes the plain material.
 */
#include "DictationUI/Pill/PillSurfaceStyle.h"

#include "DictationUI/Pill/PillMetrics.h"

namespace quillotte {

PillSurfaceStyle::MarkLayers PillSurfaceStyle::MarkLayers::make(bool isRestingMark, double displayScale) {
    if (!isRestingMark) return none();
    return {PillMetrics::fillWhite, PillMetrics::strokeOpacity, PillMetrics::hairlineWidth(displayScale)};
}

PillSurfaceStyle PillSurfaceStyle::make(PillAppearance appearance, std::string_view identity, bool isRestingMark,
                                        bool reduceTransparency, bool increasedContrast, double displayScale) {
    PillSurfaceStyle style;
    style.effectiveAppearance = reduceTransparency ? PillAppearance::plainMaterial : appearance;
    style.mark = MarkLayers::make(isRestingMark, displayScale);
    // Not reached as glass under reduced transparency, so this branch need not test for it.
    if (style.effectiveAppearance == PillAppearance::liquidGlass) {
        style.material = Material::glass;
        style.blackOpacity = PillMetrics::glassTintOpacity;
        style.identity = std::string(identity);
        if (increasedContrast) {
            style.border = BorderStyle::primary;
            style.borderWidth = 1;
        }
        return style;
    }
    style.material = reduceTransparency ? Material::background : Material::regular;
    style.blackOpacity = 0.55;
    if (increasedContrast) {
        style.border = BorderStyle::primary;
        style.borderWidth = 1;
    } else {
        style.border = BorderStyle::separator;
        // The resting mark keeps the separator style but at width 0, which the painter's stroke
        // treats as nothing to draw.
        style.borderWidth = isRestingMark ? 0 : 0.5;
    }
    return style;
}

} // namespace quillotte
