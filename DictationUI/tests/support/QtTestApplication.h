#pragma once

#include <QImage>

#include <functional>

class QPainter;
class QWidget;

namespace quillotte::testing {

// The one QApplication of the view tests, on the offscreen platform unless
// QT_QPA_PLATFORM says otherwise, with the fonts loaded by file.
void ensureApplication();
// The widget laid out at its size hint and rendered over a mid-grey desktop.
QImage renderOverDesktop(QWidget& widget);
// What the widget paints itself at its current size, without its children,
// on a clear ground.
QImage renderOwnPaint(QWidget& widget);
// A clear image of `size` with `paint` run over it, antialiased: the
// expected drawing to hold a render against.
QImage paintedImage(QSize size, const std::function<void(QPainter&)>& paint);

} // namespace quillotte::testing
