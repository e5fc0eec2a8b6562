#pragma once

class QWidget;

namespace quillotte {

// Makes a widget one element to assistive technologies that contains the
// elements drawn inside it (a group a screen reader enters, its texts and
// controls still read one by one), instead of a bare frame they pass
// through. Call right after the widget is made. Main thread.
void markContainer(QWidget& widget);

} // namespace quillotte
