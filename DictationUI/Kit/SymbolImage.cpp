/*
 * Loads SVG symbols from the compiled-in resources and draws them in a single colour. paint works
 * out the pixel density, render turns the symbol into an image at that density, and both render
 * and exists go through renderer, which keeps parsed drawings for the life of the process.
 */
#include "DictationUI/Kit/SymbolImage.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace quillotte::SymbolImage {

namespace {
// A string_view need not end in a null character, so its length is passed along.
QString resourcePath(std::string_view name) {
    return QStringLiteral(":/symbols/") + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())) +
           QStringLiteral(".svg");
}

// A name without a valid drawing is cached as null, so its resource is looked up once. The pointer
// returned belongs to the cache and stays valid as entries are added; std::less<> allows the
// lookup without building a std::string.
QSvgRenderer* renderer(std::string_view name) {
    static std::map<std::string, std::unique_ptr<QSvgRenderer>, std::less<>> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        // Only a drawing that is there is handed to Qt SVG, which otherwise
        // prints an error for every lookup of a name we do not ship.
        std::unique_ptr<QSvgRenderer> svg;
        if (!name.empty() && QFile::exists(resourcePath(name))) {
            svg = std::make_unique<QSvgRenderer>(resourcePath(name));
            if (!svg->isValid()) svg.reset();
        }
        it = cache.emplace(std::string(name), std::move(svg)).first;
    }
    return it->second.get();
}
} // namespace

bool exists(std::string_view name) { return renderer(name) != nullptr; }

QString themeIconName(std::string_view name) {
    static const std::map<std::string_view, const char*> names{
        {"mic.fill", "audio-input-microphone"},
        {"checkmark", "object-select"},
        {"exclamationmark.triangle", "dialog-warning"},
        {"doc.on.clipboard", "edit-paste"},
        {"text.cursor", "insert-text"},
        {"square.and.arrow.up", "document-send"},
        {"app.dashed", "application-x-executable"},
    };
    auto it = names.find(name);
    return it == names.end() ? QString() : QString::fromLatin1(it->second);
}

QSizeF sizeFor(double pointSize) { return {pointSize * 1.25, pointSize * 1.25}; }

QImage render(std::string_view name, QSizeF size, const QColor& tint, double devicePixelRatio) {
    // Rounding up keeps a fractional edge: 17.5 units at ratio 1.5 are 26.25 pixels and get 27.
    const QSize pixels(static_cast<int>(std::ceil(size.width() * devicePixelRatio)),
                       static_cast<int>(std::ceil(size.height() * devicePixelRatio)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer* svg = renderer(name);
    if (!svg || pixels.isEmpty()) return image;
    {
        // The inner block ends the painter before the image is given its ratio. Setting the ratio
        // last lets the drawing above use plain pixel coordinates.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        svg->render(&p, QRectF(QPointF(0, 0), QSizeF(pixels)));
        // Keep the drawing's coverage, take the tint's colour.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(image.rect(), tint);
    }
    image.setDevicePixelRatio(devicePixelRatio);
    return image;
}

void paint(QPainter& painter, const QRectF& rect, std::string_view name, const QColor& tint) {
    // Rendered at the pixels it will cover: the device's ratio times the painter's own scale.
    const QTransform t = painter.worldTransform();
    // The length of the transformed x axis gives the scale even under rotation. A painter scaled
    // by 2 on a device of ratio 1.5 renders at 3, so 20 units take 60 pixels; a painter that
    // shrinks still renders at the device's ratio.
    const double scale = std::max(1.0, std::hypot(t.m11(), t.m12()));
    const double ratio = (painter.device() ? painter.device()->devicePixelRatioF() : 1.0) * scale;
    const QImage image = render(name, rect.size(), tint, ratio);
    painter.drawImage(rect, image);
}

} // namespace quillotte::SymbolImage
