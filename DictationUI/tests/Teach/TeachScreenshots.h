#pragma once

#include <QColor>
#include <QImage>
#include <QLayout>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace quillotte::testing {

// Renders the widget at its current size on the window ground; with
// QUILLOTTE_SCREENSHOT_DIR set, also saves it there under `name` (the
// screenshots in docs/ come from here).
inline QImage saveScreenshot(QWidget& widget, const char* name) {
    if (widget.size().isEmpty()) widget.resize(widget.sizeHint());
    if (widget.layout())
        widget.resize(widget.width(), std::max(widget.height(), widget.layout()->minimumSize().height()));
    QImage image(widget.size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(QColor(250, 249, 246));
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR"))
        image.save(QString::fromUtf8(dir) + QLatin1Char('/') + QString::fromUtf8(name));
    return image;
}

} // namespace quillotte::testing
