#pragma once

class QWidget;

namespace quillotte {

// The platform's small control size for buttons and menu buttons: their
// label in the system font at 11 points, so the style draws a smaller
// bezel around it. Main thread.
namespace ControlSize {

inline constexpr double smallFontSize = 11;

void makeSmall(QWidget& control);
bool isSmall(const QWidget& control);

} // namespace ControlSize

} // namespace quillotte
