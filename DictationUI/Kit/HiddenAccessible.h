#pragma once

class QWidget;

namespace quillotte {

// Keeps a drawing out of what assistive technologies read, wherever it is
// placed: the widget reads as no element, with no name, no role and nothing
// inside it, and says it is not visible, so that a container listing its
// children passes it by. Call right after the widget is made, before
// anything names it: Qt makes a widget's interface once. Main thread.
void hideFromAccessibility(QWidget& widget);

// Whether `widget` was kept out by hideFromAccessibility.
bool isHiddenFromAccessibility(const QWidget& widget);

} // namespace quillotte
