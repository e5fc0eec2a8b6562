#pragma once

#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QCheckBox>

#include <optional>

namespace quillotte {

// An on/off control drawn in the switch style: a capsule track, filled with
// the tint when on and with a faint wash of the text colour when off, and a
// round white knob at the end it stands at. The tint and the text colour are
// the palette's (its highlight), or the environment's accent and ink once an
// environment is given, so it reads on a light or a dark card alike. Still a
// check box to the toolkit and to assistive technologies, read and toggled
// like one, by its accessible name; it draws no label. Main thread.
class SwitchToggle final : public QCheckBox, public EnvironmentAware {
public:
    enum class Size { regular, small, mini };

    static constexpr int knobInset = 2;
    // The off track's wash and, in an environment's colours, its outline, as
    // shares of the text colour.
    static constexpr double offFill = 0.16;
    static constexpr double offOutline = 0.32;

    explicit SwitchToggle(QWidget* parent = nullptr);
    // A switch in the small control size, drawn in the environment's colours.
    explicit SwitchToggle(const ViewEnvironment& environment, QWidget* parent = nullptr);
    // A switch in the given control size, drawn in the environment's colours.
    SwitchToggle(const ViewEnvironment& environment, Size size, QWidget* parent = nullptr);

    void setEnvironment(const ViewEnvironment& environment) override;

    // 38 x 22 in the regular size, 32 x 18 in the small one, 26 x 15 in the mini one.
    static QSize trackSize(Size size);
    Size controlSize() const { return size_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The knob's and the track's rectangles in the control's coordinates.
    QRectF knobRect() const;
    QRectF trackRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    Size size_ = Size::regular;
    std::optional<ViewEnvironment> environment_;
};

} // namespace quillotte
