#pragma once

#include "DictationUI/Pill/PillSurfaceStyle.h"

#include <QColor>
#include <QPainterPath>

#include <optional>

class QPainter;
class QRectF;

namespace quillotte {

// Paints the pill's surface: the capsule's background behind its content,
// and the resting mark's layers and the border over it. The pill is always
// dark (black glass), so its ink is light.
namespace PillSurfacePainter {

// The primary ink of the pill's texts and symbols.
QColor primaryInk();
// The quaternary fill (the tag's capsule).
QColor quaternaryFill();
QColor separator();

// The surface's outline, with continuous corners: a capsule, or corners of `cornerRadius` points
// when one is given and it is smaller than half the shorter side.
QPainterPath outline(const QRectF& rect, std::optional<double> cornerRadius = std::nullopt);

void paintBackground(QPainter& painter, const QRectF& capsule, const PillSurfaceStyle& style,
                     std::optional<double> cornerRadius = std::nullopt);
void paintOverlay(QPainter& painter, const QRectF& capsule, const PillSurfaceStyle& style,
                  std::optional<double> cornerRadius = std::nullopt);

} // namespace PillSurfacePainter

} // namespace quillotte
