/*
 * Turns Qt's animation timer into a plain tick signal: a private animation without an end forwards
 * each time update to its owner.
 */
#include "DictationUI/Kit/FrameTicker.h"

#include <QAbstractAnimation>

namespace quillotte {

// An animation without an end: Qt drives it from its animation timer.
class FrameTicker::Clock final : public QAbstractAnimation {
public:
    explicit Clock(FrameTicker* owner) : owner_(owner) {}
    // In Qt, -1 means an undefined duration, so the animation runs until stop() is called.
    int duration() const override { return -1; }

protected:
    void updateCurrentTime(int) override { Q_EMIT owner_->tick(); }

private:
    FrameTicker* owner_;
};

FrameTicker::FrameTicker(QObject* parent) : QObject(parent), clock_(std::make_unique<Clock>(this)) {}

// Stops the clock while its owner, which it points back to, is still whole.
FrameTicker::~FrameTicker() { clock_->stop(); }

void FrameTicker::setRunning(bool running) {
    if (running == isRunning()) return;
    if (running) clock_->start();
    else clock_->stop();
}

bool FrameTicker::isRunning() const { return clock_->state() == QAbstractAnimation::Running; }

} // namespace quillotte
