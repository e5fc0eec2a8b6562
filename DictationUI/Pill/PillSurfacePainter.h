#pragma once

#include "DictationUI/Pill/PillSurfaceStyle.h"

#include <QColor>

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

void paintBackground(QPainter& painter, const QRectF& capsule, const PillSurfaceStyle& style);
void paintOverlay(QPainter& painter, const QRectF& capsule, const PillSurfaceStyle& style);

} // namespace PillSurfacePainter

} // namespace quillotte
