#pragma once

#include "DictationUI/Motion/Animation.h"

#include <QObject>

#include <memory>

namespace quillotte {

// One number that moves to its targets along an Animation (a spring or a
// timed curve), redrawing its owner on every frame through `changed`. A new
// target starts from wherever the value is. Frames come from Qt's animation
// timer; nothing here waits on a deadline. Main thread.
class AnimatedValue final : public QObject {
    Q_OBJECT
public:
    explicit AnimatedValue(double initial = 0, QObject* parent = nullptr);
    ~AnimatedValue() override;

    double value() const { return value_; }
    double target() const { return target_; }
    bool isAnimating() const;

    // Moves to `target` along `animation`; a target equal to the current one
    // changes nothing.
    void animateTo(double target, const Animation& animation);
    // Jumps to `value` and stops any motion.
    void set(double value);
    // Ends the running motion at its target.
    void finish();
    // Puts a running motion at `seconds` after its start (renders of one
    // frame of a transition).
    void seekForTesting(double seconds);

Q_SIGNALS:
    void changed();

private:
    void step(double seconds);

    struct Motion;
    double value_;
    double target_;
    std::unique_ptr<Motion> motion_;
};

} // namespace quillotte
