/*
 * Renders kind marks into square images and remembers them. image looks in a map shared by the
 * whole process first and on a miss paints with KindMarkPainter, stores the result and returns it.
 * Nothing is ever evicted, so the map grows with each new combination of key values.
 */
#include "DictationUI/Kinds/KindMarkImage.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Kinds/KindMarkPainter.h"
#include "DictationUI/Kit/Painting.h"

#include <QPainter>

#include <cmath>
#include <unordered_map>

namespace quillotte {

namespace {

struct KeyHash {
    // Must cover no field that Key's equality ignores, or equal keys could miss each other.
    std::size_t operator()(const KindMarkImage::Key& key) const noexcept {
        std::size_t h = std::hash<KindMarkKind>{}(key.kind);
        const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
        mix(std::hash<double>{}(key.size));
        mix(std::hash<double>{}(key.tint.red));
        mix(std::hash<double>{}(key.tint.green));
        mix(std::hash<double>{}(key.tint.blue));
        mix(std::hash<double>{}(key.tint.alpha));
        mix(static_cast<std::size_t>(key.colorScheme));
        return h;
    }
};

std::unordered_map<KindMarkImage::Key, QImage, KeyHash>& cache() {
    static std::unordered_map<KindMarkImage::Key, QImage, KeyHash> images;
    return images;
}

std::size_t renders = 0;

} // namespace

std::optional<QImage> KindMarkImage::image(const KindMarkKind& kind, double size, Rgba tint, ColorScheme colorScheme) {
    const double pixelRatio = scale;
    Key key{kind, size, tint, colorScheme};
    if (auto found = cache().find(key); found != cache().end()) return found->second;
    // Rounded up so that a fractional size still fits: 16.3 points give 32.6 and so 33 pixels.
    const int pixels = static_cast<int>(std::ceil(size * pixelRatio));
    if (pixels <= 0) return std::nullopt;
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return std::nullopt;
    ++renders;
    image.fill(Qt::transparent);
    // Set before the painter opens, so that drawing below is in points and not in pixels.
    image.setDevicePixelRatio(pixelRatio);
    {
        // The inner block ends the painter before the image is copied into the cache.
        QPainter painter(&image);
        KindMarkPainter::Style style;
        style.ink = Painting::toQColor(tint);
        style.background =
            Painting::toQColor(EditorialColors::color(ColorToken::windowBackground).resolve(colorScheme));
        KindMarkPainter::paint(painter, kind, QRectF(0, 0, size, size), style);
    }
    cache().emplace(std::move(key), image);
    return image;
}

std::size_t KindMarkImage::renderCountForTesting() { return renders; }

} // namespace quillotte
