#pragma once

#include <QImage>

class QWidget;

namespace quillotte::testing {

// The one QApplication of the view tests, on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise, with the fonts loaded by file.
void ensureApplication();
// The widget laid out at its size hint and rendered over a mid-grey desktop.
QImage renderOverDesktop(QWidget& widget);

} // namespace quillotte::testing
