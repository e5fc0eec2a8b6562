#pragma once

#include "DictationUI/Design/DynamicColor.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kit/Geometry.h"

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QPointF>
#include <QRectF>

namespace quillotte::Painting {

inline QColor toQColor(const Rgba& c) { return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha)); }
inline QColor resolve(const DynamicColor& c, const ViewEnvironment& e) { return toQColor(c.resolve(e.colorScheme)); }
inline QColor resolve(ColorToken token, const ViewEnvironment& e) { return resolve(EditorialColors::color(token), e); }
inline QRectF toQt(const RectF& r) { return {r.x, r.y, r.width, r.height}; }
inline QPointF toQt(const PointF& p) { return {p.x, p.y}; }
inline RectF fromQt(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }

// The primary label colour at an opacity.
inline QColor primary(const ViewEnvironment& e, double opacity = 1) {
    return toQColor(EditorialColors::color(ColorToken::label).resolve(e.colorScheme).faded(opacity));
}

// The font of a text style, at `scale` of its size (a shrinking label).
QFont font(const TextStyle& style, double scale = 1);
// The colour of a text style's ink: the inherited (primary) colour, quiet ink
// or the style's tint.
QColor ink(const TextStyle& style, const ViewEnvironment& environment);

// `base` with the roles the platform's own controls (push buttons, check
// boxes, fields) draw with resolved in the environment's appearance, so a
// window drawn dark on a light desktop has no light controls in it.
QPalette controlPalette(QPalette base, const ViewEnvironment& environment);

} // namespace quillotte::Painting
