#pragma once

#include "DictationUI/Kinds/KindMarkKind.h"

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace quillotte {

// Draws a kind mark into a square: a line mark stroked and its solid parts
// filled, a letter, or a line mark with a letter badge. The mark has no
// colour of its own: everything is drawn in `ink`; the badge's disc is
// filled with `background` so it hides the lines under it. Main thread.
namespace KindMarkPainter {

inline constexpr double normalLineWidth = 1.75;     // grid units
inline constexpr double emphasisedLineWidth = 2.25; // grid units
inline constexpr double letterScale = 0.7;
inline constexpr double badgeSide = 0.42;
inline constexpr double badgeFontScale = 0.34;
inline constexpr double minimumTextScale = 0.5;

// Bold text or increased contrast.
bool isEmphasized(bool boldText, bool increaseContrast);
double lineWidth(double size, bool emphasized);
// The first character, upper-cased in full (ß gives SS); empty for empty text.
QString shownLetter(const std::string& text);

struct Style {
    QColor ink;
    QColor background;
    bool emphasized = false;
    bool rightToLeft = false;
};

void paint(QPainter& painter, const KindMarkKind& kind, const QRectF& square, const Style& style);

} // namespace KindMarkPainter

} // namespace quillotte
