#pragma once

#include <QGraphicsEffect>

namespace quillotte {

// Draws the widget it is set on scaled about a point of its top edge: the
// panel's content growing out of the arrow's tip, and shrinking back into
// it. Set only while the panel comes and goes; at a scale of 1 it draws the
// widget as it is. Main thread.
class PanelScaleEffect final : public QGraphicsEffect {
public:
    explicit PanelScaleEffect(QObject* parent = nullptr) : QGraphicsEffect(parent) {}

    double scale() const { return scale_; }
    void setScale(double scale);
    // 0 is the left end of the top edge, 1 the right end.
    double anchorUnitX() const { return anchorUnitX_; }
    void setAnchorUnitX(double unitX);

protected:
    void draw(QPainter* painter) override;

private:
    double scale_ = 1;
    double anchorUnitX_ = 0.5;
};

} // namespace quillotte
