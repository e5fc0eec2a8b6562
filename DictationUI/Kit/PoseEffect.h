#pragma once

#include "DictationUI/Motion/DrawnPose.h"

#include <QGraphicsEffect>

namespace quillotte {

// Draws the widget it is set on in a pose: scaled about its centre, moved
// down and faded. Disabled at rest, so the widget is then drawn straight.
// Main thread.
class PoseEffect final : public QGraphicsEffect {
public:
    explicit PoseEffect(QObject* parent = nullptr);

    const DrawnPose& pose() const { return pose_; }
    void setPose(const DrawnPose& pose);

protected:
    void draw(QPainter* painter) override;

private:
    DrawnPose pose_;
};

} // namespace quillotte
