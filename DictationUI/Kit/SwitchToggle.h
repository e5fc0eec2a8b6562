#pragma once

#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Kit/EnvironmentAware.h"

#include <QCheckBox>

namespace quillotte {

// A toggle drawn as a switch in the small control size: a rounded track,
// in the accent while on and in a faint wash of the text colour while off,
// with a round knob at the end it stands for. Drawn in the environment's
// colours, so it reads on a light or a dark card alike. Read by assistive technologies as
// the check box it is, by its accessible name. Main thread.
class SwitchToggle final : public QCheckBox, public EnvironmentAware {
public:
    static constexpr int trackWidth = 32;
    static constexpr int trackHeight = 18;
    // The off track's wash and its outline, as shares of the text colour.
    static constexpr double offFill = 0.16;
    static constexpr double offOutline = 0.32;

    explicit SwitchToggle(const ViewEnvironment& environment, QWidget* parent = nullptr);
    void setEnvironment(const ViewEnvironment& environment) override;

    QSize sizeHint() const override { return {trackWidth, trackHeight}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& point) const override { return rect().contains(point); }

private:
    ViewEnvironment environment_;
};

} // namespace quillotte
