/*
 * Paints the guide and its plinth from rig data and cached images. Rig boxes are in pixels, two to
 * a canvas point, so they are halved before drawing. Layers and the body are drawn in canvas
 * points and rely on applyCanvas() having scaled the painter; paintFlat() does that itself, while
 * paintPlinth() works directly in points of the requested size. Irises and the plinth's shadow are
 * first drawn into images of their own, at a resolution taken from the painter's current scale.
 */
#include "DictationUI/Guide/GuidePainter.h"

#include "DictationUI/Guide/GuideLog.h"
#include "DictationUI/Kit/ShadowBlur.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace quillotte::GuidePainter {

QString imagesPath() { return QStringLiteral(":/guide"); }

// Failures are cached too, as an empty optional, so a missing file is tried only once. The cache
// has no lock. Copies of a QImage share their pixels, so returning one by value is cheap.
std::optional<QImage> image(const std::string& asset) {
    static std::map<std::string, std::optional<QImage>> cache;
    if (const auto it = cache.find(asset); it != cache.end()) return it->second;
    QImage loaded(imagesPath() + "/" + QString::fromStdString(asset) + ".png");
    std::optional<QImage> result;
    if (!loaded.isNull()) result = loaded.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cache.emplace(asset, result);
    return result;
}

namespace {
void reportMissing(const std::string& asset) {
    static std::set<std::string> reported;
    // insert() reports true only the first time a name is added, which keeps a repaint from
    // logging the same asset again.
    if (reported.insert(asset).second)
        GuideLog::write(GuideLog::Event::layerMissing, asset, imagesPath().toStdString());
}

QRectF frameOf(const RigLayer& layer) {
    return {layer.box.x / 2, layer.box.y / 2, layer.box.width / 2, layer.box.height / 2};
}

// The pivot as a point of the layer's frame: 0.5 on an axis whose size is 0.
QPointF pivotIn(const RigLayer& layer) {
    const QRectF f = frameOf(layer);
    // For a box at x 20, 40 wide, with its pivot at 30, ux is 0.25; the frame starts at 10 and is
    // 20 wide, so the pivot lies at 15. On an axis of size 0 the fraction avoids a division by
    // zero and the result is the frame's own origin.
    const double ux = layer.box.width != 0 ? (layer.pivot.x - layer.box.x) / layer.box.width : 0.5;
    const double uy = layer.box.height != 0 ? (layer.pivot.y - layer.box.y) / layer.box.height : 0.5;
    return {f.x() + ux * f.width(), f.y() + uy * f.height()};
}
} // namespace

void applyCanvas(QPainter& painter, const RigSet& set, double size) {
    // A canvas of 192 pixels is 96 points, so a size of 48 scales by 0.5. A canvas of 0 leaves the
    // painter unscaled.
    const double points = set.canvasPixels / 2;
    if (points > 0) painter.scale(size / points, size / points);
}

void paintLayer(QPainter& painter, const RigLayer* layer, const std::string& asset, double opacity, double rotation,
                double offsetX, double offsetY) {
    if (!layer) {
        reportMissing(asset);
        return;
    }
    // A fully faded layer returns before its image is loaded, so a missing image is reported only
    // once the layer would show.
    if (opacity <= 0) return;
    const auto picture = image(asset);
    if (!picture) {
        reportMissing(asset);
        return;
    }
    painter.save();
    // Multiplied, not replaced, so an opacity the caller has set still counts.
    painter.setOpacity(painter.opacity() * opacity);
    // The offset comes before the rotation, so the layer moves along the canvas axes however far
    // it is turned, and its pivot moves with it.
    painter.translate(offsetX, offsetY);
    const QPointF pivot = pivotIn(*layer);
    painter.translate(pivot);
    painter.rotate(rotation);
    painter.translate(-pivot);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(frameOf(*layer), *picture);
    painter.restore();
}

namespace {
void paintIris(QPainter& painter, const RigSet& set, const GuideRigPose::Layer& iris) {
    const RigLayer* irisLayer = set.layer(iris.name);
    const RigLayer* eyeLayer = set.layer(iris.eyeWhite);
    if (!irisLayer || !eyeLayer) return;
    const auto irisImage = image("quib-rig-" + iris.name);
    const auto eyeImage = image("quib-rig-" + iris.eyeWhite);
    if (!irisImage || !eyeImage) return;
    const QSizeF irisSize(irisLayer->box.width / 2, irisLayer->box.height / 2);
    const QSizeF eyeSize(eyeLayer->box.width / 2, eyeLayer->box.height / 2);
    // Only the iris takes the pose's offset. The mask below ignores it, so the iris slides behind
    // a fixed opening.
    const QRectF drawn(QPointF(irisLayer->box.x / 2 + iris.offset.dx, irisLayer->box.y / 2 + iris.offset.dy), irisSize);
    // The mask is centred on the iris's unmoved frame, then moved by the eye white's origin.
    const QRectF mask(QPointF((irisSize.width() - eyeSize.width()) / 2 + eyeLayer->box.x / 2,
                              (irisSize.height() - eyeSize.height()) / 2 + eyeLayer->box.y / 2),
                      eyeSize);
    const double device = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform world = painter.worldTransform();
    // hypot gives the painter's horizontal scale even when it is rotated. The factor 2 draws the
    // iris at twice the device's resolution: a scale of 0.5 on a display with ratio 2 gives k = 2.
    // It never falls below 1.
    const double k = std::max(1.0, std::hypot(world.m11(), world.m12()) * device * 2);
    QImage layer(QSize(static_cast<int>(std::ceil(mask.width() * k)), static_cast<int>(std::ceil(mask.height() * k))),
                 QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(k, k);
        // Puts the mask's corner at the image's origin, so both pictures can be drawn in canvas
        // coordinates.
        p.translate(-mask.topLeft());
        p.drawImage(drawn, *irisImage);
        // Keeps the iris only where the eye white is opaque. This needs the separate image: used
        // on the painter directly, the mode would also erase what is already painted beneath it.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(mask, *eyeImage);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(mask, layer);
    painter.restore();
}

void paintLayers(QPainter& painter, const RigSet& set, const std::vector<GuideRigPose::Layer>& layers) {
    // Painted in list order, so later layers cover earlier ones.
    for (const auto& l : layers) {
        if (l.isIris) paintIris(painter, set, l);
        else paintLayer(painter, set.layer(l.name), "quib-rig-" + l.name, l.opacity, l.rotation, l.offset.dx, l.offset.dy);
    }
}

void applyUpperBody(QPainter& painter, const RigSet& set, const GuideRigPose& pose) {
    const double points = set.canvasPixels / 2;
    // The anchor is a fraction of the canvas: 0.5 on 96 points is 48. Drawing is scaled first,
    // then tilted, both about this point, which stays where it is.
    const QPointF anchor(pose.anchor.x * points, pose.anchor.y * points);
    painter.translate(anchor);
    painter.rotate(pose.tilt);
    painter.scale(pose.scaleX, pose.scaleY);
    painter.translate(-anchor);
}
} // namespace

// The order sets what covers what: back arms, then legs, then the front. The legs lie between two
// parts of the upper body, so its transform is applied twice, and they are painted outside it,
// keeping them free of the tilt and squash. The bounce moves everything.
void paintBody(QPainter& painter, const RigSet& set, const GuideRigPose& pose, double bounce) {
    painter.save();
    painter.translate(0, bounce);
    painter.save();
    applyUpperBody(painter, set, pose);
    paintLayers(painter, set, pose.backArms);
    painter.restore();
    paintLayers(painter, set, pose.legs);
    painter.save();
    applyUpperBody(painter, set, pose);
    paintLayers(painter, set, pose.front);
    painter.restore();
    painter.restore();
}

void paintPlinth(QPainter& painter, const RigSet& set, double size, const ViewEnvironment& environment) {
    const double canvas = set.canvasPixels;
    if (canvas <= 0) return;
    const RigLayer* body = set.layer("body");
    // Without a body layer the plinth is centred at the bottom of the canvas. Both values are in
    // pixels.
    const PointF pivot = body ? body->pivot : PointF{canvas / 2, canvas};
    // Pixels to points of the requested size: a 192-pixel canvas at size 96 gives 0.5, so a pivot
    // at y 180 lands at 90.
    const double toPoints = 0.5 * (size / (canvas / 2));
    const QPointF anchor(pivot.x * toPoints, pivot.y * toPoints);
    double left = 0, right = 0;
    bool any = false;
    // The glow is as wide as these layers together. Ones the rig lacks are skipped; if none is
    // found, half the canvas width stands in.
    for (const char* name : {"hair", "body", "leg-L", "leg-R", "arm-L-rest", "arm-R-rest"}) {
        const RigLayer* l = set.layer(name);
        if (!l) continue;
        left = any ? std::min(left, l->box.x) : l->box.x;
        right = any ? std::max(right, l->box.right()) : l->box.right();
        any = true;
    }
    const double unionWidth = any ? right - left : canvas / 2;
    const double w = unionWidth / canvas * size;
    const bool dark = environment.colorScheme == ColorScheme::dark;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (!environment.reduceTransparency) {
        const double h = w * 0.20018198362147407;
        const QRectF glow(anchor.x() - w / 2, anchor.y() + size * 0.02075 - h / 2, w, h);
        QRadialGradient gradient(0.5, 0.5, 0.5);
        // In object mode the gradient runs from 0 to 1 across the shape's bounds, so it stretches
        // with the flat ellipse.
        gradient.setCoordinateMode(QGradient::ObjectMode);
        gradient.setColorAt(0, dark ? QColor::fromRgbF(1, 1, 1, 0.26f) : QColor::fromRgbF(0, 0, 0, 0.06f));
        gradient.setColorAt(1, dark ? QColor::fromRgbF(1, 1, 1, 0.05f) : QColor::fromRgbF(0, 0, 0, 0));
        painter.setBrush(gradient);
        painter.drawEllipse(glow);
    }
    // The shadow: the solid ellipse blurred over its radius, drawn at the
    // device's resolution so the blur keeps its size in points.
    const double sw = size * 0.308125, sh = size * 0.061681073703366694, blur = size * 0.012336214740673338;
    const float alpha = dark ? 0.45f : 0.25f;
    const double device = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform world = painter.worldTransform();
    const double k = std::max(1.0, std::hypot(world.m11(), world.m12()) * device);
    // Room for the blur to spread; without it the soft edge would be cut off at the image's
    // border.
    const double margin = 2 * blur;
    const QRectF area(anchor.x() - sw / 2 - margin, anchor.y() - sh / 2 - margin, sw + 2 * margin, sh + 2 * margin);
    QImage shape(QSize(static_cast<int>(std::ceil(area.width() * k)), static_cast<int>(std::ceil(area.height() * k))),
                 QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgbF(0, 0, 0, alpha));
        p.scale(k, k);
        p.drawEllipse(QRectF(margin, margin, sw, sh));
    }
    const QImage shadow = ShadowBlur::blurred(shape, blur * k);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The target size comes from the image, not from `area`, because the pixel size was rounded
    // up. A width of 40.3 at k = 2 becomes 81 pixels, drawn 40.5 points wide and so not squeezed.
    painter.drawImage(QRectF(area.topLeft(), QSizeF(shadow.width() / k, shadow.height() / k)), shadow);
    painter.restore();
}

void paintFlat(QPainter& painter, const QuibRig* rig, double size) {
    // Without a rig the square stays empty.
    if (!rig) return;
    painter.save();
    // Scales to the flat set's own canvas, inside save and restore so that the caller's transform
    // is untouched.
    applyCanvas(painter, rig->flat, size);
    paintLayer(painter, rig->flat.layer("flat-rest"), "quib-flat-rest", 1, 0, 0, 0);
    painter.restore();
}

} // namespace quillotte::GuidePainter
