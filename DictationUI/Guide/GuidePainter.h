#pragma once

#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Guide/GuideExpression.h"
#include "DictationUI/Guide/GuideRigPose.h"
#include "DictationUI/Guide/QuibRig.h"

#include <QImage>
#include <QString>

#include <optional>
#include <string>

class QPainter;

namespace quillotte {

// Draws the guide from its rig: the layer images framed at half their boxes
// on a canvas scaled to the requested size, turned about their pivots; the
// irises only inside their eye whites; the plinth under a hero-sized guide.
// Main thread.
namespace GuidePainter {

// The layer image of an asset name ("quib-rig-hair", "quib-flat-rest"),
// loaded once; a missing image is logged once per name for the process.
std::optional<QImage> image(const std::string& asset);
// Where the layer images live.
QString imagesPath();

// Scales the painter so that the set's canvas fills a square of `size` points.
void applyCanvas(QPainter& painter, const RigSet& set, double size);
// One layer at its box (canvas points after applyCanvas), turned by
// `rotation` degrees about its pivot, moved by `offset`, at `opacity`. No
// layer: nothing (and the asset is reported missing once).
void paintLayer(QPainter& painter, const RigLayer* layer, const std::string& asset, double opacity, double rotation,
                double offsetX, double offsetY);
// The figure of a pose on the rig set's canvas, moved down by `bounce` points.
void paintBody(QPainter& painter, const RigSet& set, const GuideRigPose& pose, double bounce);
// The soft glow (none under Reduce Transparency) and the shadow under the feet.
void paintPlinth(QPainter& painter, const RigSet& set, double size, const ViewEnvironment& environment);
// The single flat image, filling the square.
void paintFlat(QPainter& painter, const QuibRig* rig, double size);

} // namespace GuidePainter

} // namespace quillotte
