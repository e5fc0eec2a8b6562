#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <string_view>

class QPainter;
class QRectF;

namespace quillotte {

// The symbols the views name ("mic.fill", "checkmark", ...), drawn from the
// project's own SVGs in App/Resources/Symbols, compiled in as resources, and
// tinted with one colour. Main thread.
namespace SymbolImage {

// Whether the project ships a drawing for the name.
bool exists(std::string_view name);
// The freedesktop icon name a theme may have for the symbol, or empty.
QString themeIconName(std::string_view name);
// The symbol's size next to text of `pointSize` points: its drawings are
// square, 1.25 times the text size.
QSizeF sizeFor(double pointSize);
// Draws the symbol into `rect` in `tint`; an unknown name draws nothing.
void paint(QPainter& painter, const QRectF& rect, std::string_view name, const QColor& tint);
// The symbol alone, at a device pixel ratio.
QImage render(std::string_view name, QSizeF size, const QColor& tint, double devicePixelRatio = 1.0);

} // namespace SymbolImage

} // namespace quillotte
