/*
 * Builds the pill's outline and paints its surface in two passes that share one rectangle, one
 * optional corner radius and one style. The background pass fills the outline beneath the content.
 * The overlay pass, meant to run after it, adds the resting mark's body and edge and then the
 * border. Both passes save the painter's state before changing it and restore it at the end, so
 * the pen, brush and render hint they set do not leak into the caller's drawing.
 */
#include "DictationUI/Pill/PillSurfacePainter.h"

#include "DictationUI/Kit/RoundedShapes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quillotte::PillSurfacePainter {

// Half the shorter side is the largest radius that fits, and it gives the capsule. A 200 by 40
// rectangle gets 20 with no radius given, 12 when 12 is asked for, and 20 again when 30 is asked
// for. A negative radius becomes 0.
QPainterPath outline(const QRectF& rect, std::optional<double> cornerRadius) {
    double radius = std::min(rect.width(), rect.height()) / 2;
    if (cornerRadius) radius = std::clamp(*cornerRadius, 0.0, radius);
    return RoundedShapes::continuous(rect, radius);
}

namespace {
// Leaves its own pen and brush set on the painter, so callers wrap it in save and restore.
void strokeInside(QPainter& painter, const QRectF& r, const QColor& colour, double width,
                  std::optional<double> cornerRadius) {
    // Qt draws a pen of width 0 as a one-pixel cosmetic line, so a zero width has to return here
    // to mean no stroke.
    if (width <= 0) return;
    // A pen is centred on its path. Moving the path in by half the width puts the stroke's outer
    // edge on the rectangle instead of outside it.
    const QRectF inset = r.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    painter.setPen(QPen(colour, width));
    painter.setBrush(Qt::NoBrush);
    // The radius shrinks with the inset to keep the corners concentric: radius 12 with a stroke of
    // 2 becomes 11.
    if (cornerRadius) cornerRadius = std::max(0.0, *cornerRadius - width / 2);
    painter.drawPath(outline(inset, cornerRadius));
}
} // namespace

QColor primaryInk() { return QColor(255, 255, 255); }
QColor quaternaryFill() { return QColor(255, 255, 255, 46); }
QColor separator() { return QColor(255, 255, 255, 40); }

void paintBackground(QPainter& painter, const QRectF& capsule, const PillSurfaceStyle& style,
                     std::optional<double> cornerRadius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QPainterPath path = outline(capsule, cornerRadius);
    switch (style.material) {
    case PillSurfaceStyle::Material::glass: {
        // Linux has no platform glass effect: regular glass is drawn as a faint
        // light body with a brighter top edge, tinted black over it.
        QLinearGradient light(capsule.topLeft(), capsule.bottomLeft());
        // The alphas run from about 25 percent at the top to 10 percent at the bottom.
        light.setColorAt(0, QColor(255, 255, 255, 64));
        light.setColorAt(1, QColor(255, 255, 255, 26));
        painter.fillPath(path, light);
        painter.fillPath(path, QColor::fromRgbF(0, 0, 0, static_cast<float>(style.blackOpacity)));
        break;
    }
    case PillSurfaceStyle::Material::regular:
    case PillSurfaceStyle::Material::background: {
        // The black goes down first, so it shows only as far as the material's alpha lets it
        // through.
        painter.fillPath(path, QColor::fromRgbF(0, 0, 0, static_cast<float>(style.blackOpacity)));
        // The regular material is translucent; the background style opaque.
        const QColor material = style.material == PillSurfaceStyle::Material::regular ? QColor(58, 58, 60, 200)
                                                                                       : QColor(30, 30, 30, 255);
        painter.fillPath(path, material);
        break;
    }
    }
    painter.restore();
}

void paintOverlay(QPainter& painter, const QRectF& capsule, const PillSurfaceStyle& style,
                  std::optional<double> cornerRadius) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (style.mark.isVisible()) {
        painter.setPen(Qt::NoPen);
        const float white = static_cast<float>(style.mark.bodyWhite);
        // The body is opaque and covers whatever was painted under the capsule, so its edge and
        // the border must come after it.
        painter.fillPath(outline(capsule, cornerRadius), QColor::fromRgbF(white, white, white, 1));
        strokeInside(painter, capsule, QColor::fromRgbF(1, 1, 1, static_cast<float>(style.mark.edgeOpacity)),
                     style.mark.edgeWidth, cornerRadius);
    }
    switch (style.border) {
    case PillSurfaceStyle::BorderStyle::none: break;
    case PillSurfaceStyle::BorderStyle::primary:
        strokeInside(painter, capsule, primaryInk(), style.borderWidth, cornerRadius);
        break;
    case PillSurfaceStyle::BorderStyle::separator:
        strokeInside(painter, capsule, separator(), style.borderWidth, cornerRadius);
        break;
    }
    painter.restore();
}

} // namespace quillotte::PillSurfacePainter
