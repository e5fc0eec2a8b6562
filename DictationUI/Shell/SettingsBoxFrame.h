#pragma once

#include "DictationUI/Kit/EnvironmentAware.h"

#include <QImage>
#include <QWidget>

#include <functional>

class QPainter;

namespace quillotte {

// The floating box the settings show in over a window's content: the
// content clipped to a rounded rectangle on the window's ground, closed by
// Escape. Its shadow and the dimmed backdrop under it are drawn by the
// host (paintBackdrop), which lies beneath the box. The box adds no margin
// of its own: it takes the size its content asks for. Main thread.
class SettingsBoxFrame final : public QWidget, public EnvironmentAware {
public:
    static constexpr double cornerRadius = 12;
    static constexpr double backdropOpacity = 0.2;
    static constexpr double shadowOpacity = 0.28;
    static constexpr double shadowRadius = 24;
    static constexpr double shadowOffsetY = 8;

    // Takes `content` in; `close` runs on Escape.
    SettingsBoxFrame(QWidget* content, std::function<void()> close, QWidget* parent = nullptr);

    QWidget* content() const { return content_; }
    void setEnvironment(const ViewEnvironment& environment) override;

    // The backdrop over `area` and the box's shadow around `box`, at
    // `opacity` of their strength (the box's entrance).
    static void paintBackdrop(QPainter& painter, const QRect& area, const QRect& box, double opacity);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* content_;
    std::function<void()> close_;
    ViewEnvironment environment_;
};

} // namespace quillotte
