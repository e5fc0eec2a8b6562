// Renders the guide's layer images at build time: every layer of the rig's
// 120-point set from its group in the drawing, cropped to the layer's box on
// the canvas, one canvas pixel to one image pixel; and the flat image of the
// 24-point set from the resting layers of the whole figure.
//
//   quillotte-render-guide-layers DRAWING.svg QuibRig.json OUTPUT_DIR
//
// Fails (exit 1) when a layer the rig names has no group in the drawing, or
// when a box is empty.

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <cstdio>

namespace {

// The layers the flat image is made of, back to front.
const char* const flatLayers[] = {"arm-L-rest",  "arm-R-rest",  "leg-L",       "leg-R",       "body",
                                  "eye-white-L", "eye-white-R", "iris-L",      "iris-R",      "lid-lower-L",
                                  "lid-lower-R", "lid-upper-L", "lid-upper-R", "brow-L",      "brow-R",
                                  "hair"};

// Returns false so that callers can report and leave in one statement.
bool fail(const QString& message) {
    std::fprintf(stderr, "render-guide-layers: %s\n", qPrintable(message));
    return false;
}

// The drawing with only the named top-level groups, seen through `viewBox`.
QByteArray drawingOf(const QDomDocument& source, const QStringList& groups, const QRectF& viewBox, const QSize& size,
                     QString* missing) {
    // Copies of a QDomDocument share their nodes, so only a deep clone lets groups be removed here
    // and still be there for the next layer.
    QDomDocument doc = source.cloneNode(true).toDocument();
    QDomElement root = doc.documentElement();
    QStringList found;
    for (QDomNode n = root.firstChild(); !n.isNull();) {
        // Taken before the node may be removed, because a removed node no longer has a next
        // sibling and the walk would end early.
        QDomNode next = n.nextSibling();
        const QDomElement e = n.toElement();
        // Only top-level g elements are dropped. Others, such as defs with gradients, stay, so
        // that references from the kept groups still resolve. The kept groups stay in document
        // order, so the drawing decides what lies on top, not the order of `groups`.
        if (!e.isNull() && e.tagName() == QStringLiteral("g")) {
            if (groups.contains(e.attribute(QStringLiteral("id")))) found << e.attribute(QStringLiteral("id"));
            else root.removeChild(n);
        }
        n = next;
    }
    // Left untouched when every group is found, so callers pass an empty string and test it
    // afterwards. With several absent, the last one is named.
    for (const QString& g : groups)
        if (!found.contains(g)) *missing = g;
    // The view box does the cropping and the size sets the scale. A box at 40, 60 of 80 by 50
    // gives "40 60 80 50", drawn on an 80 by 50 image at one unit to a pixel.
    root.setAttribute(QStringLiteral("viewBox"), QStringLiteral("%1 %2 %3 %4")
                                                     .arg(viewBox.x())
                                                     .arg(viewBox.y())
                                                     .arg(viewBox.width())
                                                     .arg(viewBox.height()));
    root.setAttribute(QStringLiteral("width"), size.width());
    root.setAttribute(QStringLiteral("height"), size.height());
    return doc.toByteArray();
}

bool render(const QByteArray& svg, const QSize& size, const QString& path) {
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return fail("the drawing for " + path + " does not render");
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    if (!image.save(path, "PNG")) return fail("cannot write " + path);
    return true;
}

// A missing key reads as 0, so an absent or incomplete box comes out empty and is caught by the
// size checks in run().
QRectF boxOf(const QJsonObject& layer) {
    const QJsonObject b = layer.value(QStringLiteral("box")).toObject();
    return {b.value(QStringLiteral("x")).toDouble(), b.value(QStringLiteral("y")).toDouble(),
            b.value(QStringLiteral("w")).toDouble(), b.value(QStringLiteral("h")).toDouble()};
}

bool run(const QString& drawingPath, const QString& rigPath, const QString& outDir) {
    QFile drawingFile(drawingPath);
    if (!drawingFile.open(QIODevice::ReadOnly)) return fail("cannot read " + drawingPath);
    QDomDocument drawing;
    if (!drawing.setContent(&drawingFile)) return fail(drawingPath + " is not XML");
    QFile rigFile(rigPath);
    if (!rigFile.open(QIODevice::ReadOnly)) return fail("cannot read " + rigPath);
    // JSON that does not parse gives an empty object here, and so ends in the message about no
    // layers below.
    const QJsonObject rig = QJsonDocument::fromJson(rigFile.readAll()).object();
    const QJsonObject shipping = rig.value(QStringLiteral("shipping")).toObject().value(QStringLiteral("2x")).toObject();
    const QJsonObject rigSet = shipping.value(QStringLiteral("rig-120pt")).toObject();
    const QJsonObject layers = rigSet.value(QStringLiteral("layers")).toObject();
    if (layers.isEmpty()) return fail(rigPath + " ships no layers in rig-120pt");
    // If the directory cannot be made, the first save fails and reports it.
    QDir().mkpath(outDir);
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        const QRectF box = boxOf(it.value().toObject());
        // Rounds to whole pixels: 79.6 becomes 80, while 0.4 becomes 0 and counts as empty.
        const QSize size(static_cast<int>(std::lround(box.width())), static_cast<int>(std::lround(box.height())));
        if (size.isEmpty()) return fail("layer " + it.key() + " has an empty box");
        QString missing;
        const QByteArray svg = drawingOf(drawing, {it.key()}, box, size, &missing);
        // Stops at the first layer that fails; images already written stay in the directory.
        if (!missing.isEmpty()) return fail("the drawing has no group for layer " + missing);
        if (!render(svg, size, outDir + "/quib-rig-" + it.key() + ".png")) return false;
    }
    const double canvas = rigSet.value(QStringLiteral("canvas_px")).toDouble();
    const QJsonObject flat = shipping.value(QStringLiteral("flat-24pt")).toObject();
    const QRectF flatBox = boxOf(flat.value(QStringLiteral("layers")).toObject().value(QStringLiteral("flat-rest")).toObject());
    QStringList groups;
    for (const char* name : flatLayers) groups << QString::fromLatin1(name);
    QString missing;
    const QSize flatSize(static_cast<int>(std::lround(flatBox.width())), static_cast<int>(std::lround(flatBox.height())));
    if (flatSize.isEmpty()) return fail("the flat layer has an empty box");
    // Here the view is the whole canvas and only the size comes from the flat box, so the figure
    // is scaled down: a canvas of 240 on an image of 48 would be drawn at one fifth.
    const QByteArray svg = drawingOf(drawing, groups, QRectF(0, 0, canvas, canvas), flatSize, &missing);
    if (!missing.isEmpty()) return fail("the drawing has no group for layer " + missing);
    return render(svg, flatSize, outDir + "/quib-flat-rest.png");
}

} // namespace

// Exits with 2 for a wrong number of arguments, 1 when a step fails and 0 when all images are
// written, so a build can stop on it.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DRAWING.svg QuibRig.json OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    return run(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3])) ? 0 : 1;
}
