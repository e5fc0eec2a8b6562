#pragma once

#include <QCheckBox>

namespace quillotte {

// An on/off control drawn in the switch style: a capsule track, filled
// with the tint (the palette's highlight) when on, with a round knob at the
// end it stands at. Still a check box to the toolkit and to assistive
// technologies, so it is read and toggled like one. It draws no label.
// Main thread.
class SwitchToggle final : public QCheckBox {
public:
    static constexpr int trackWidth = 38;
    static constexpr int trackHeight = 22;
    static constexpr int knobInset = 2;

    explicit SwitchToggle(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The knob's rectangle in the control's coordinates.
    QRectF knobRect() const;
    QRectF trackRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
};

} // namespace quillotte
