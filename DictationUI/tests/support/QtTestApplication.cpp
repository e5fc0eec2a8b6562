/*
 * Sets up the process-wide QApplication for view tests and turns widgets or paint functions into
 * images that can be compared.
 */
#include "DictationUI/tests/support/QtTestApplication.h"

#include "DictationUI/Kit/Fonts.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace quillotte::testing {

void ensureApplication() {
    if (QApplication::instance()) return;
    // Has to be set before the QApplication is made, which picks its platform plugin then.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps references to argc and argv, so they are static and last as long as it
    // does.
    static int argc = 1;
    static char name[] = "quillotte-ui-tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    Fonts::load();
}

QImage renderOverDesktop(QWidget& widget) {
    widget.resize(widget.sizeHint());
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(128, 128, 128));
    // DrawChildren without DrawWindowBackground: where the widget fills no background, the grey
    // stays visible.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // For a person to look at: QUILLOTTE_RENDER_DIR keeps every render.
    if (const char* dir = std::getenv("QUILLOTTE_RENDER_DIR")) {
        static int count = 0;
        image.save(QString::fromUtf8(dir) + QStringLiteral("/render-%1.png").arg(++count));
    }
    return image;
}

QImage renderOwnPaint(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Empty flags replace the default ones, which would draw the children too.
    widget.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

QImage paintedImage(QSize size, const std::function<void(QPainter&)>& paint) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return image;
}

} // namespace quillotte::testing
