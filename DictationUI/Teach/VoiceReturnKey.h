#pragma once

#include <QObject>

#include <functional>

class QShortcut;
class QWidget;

namespace quillotte {

// The Return key (and the keypad's Enter) of a voice screen as a shortcut of
// its window: it runs the action while its owner is visible and it is
// enabled, takes no space and no focus, and is never seen. A screen keeps
// exactly one enabled at a time, so one button owns Return. Main thread.
class VoiceReturnKey final : public QObject {
    Q_OBJECT

public:
    VoiceReturnKey(QWidget* owner, std::function<void()> action);
    void setAction(std::function<void()> action);
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // What pressing Return does.
    void activate();

private:
    std::function<void()> action_;
    QShortcut* return_;
    QShortcut* enter_;
    bool enabled_ = true;
};

// Escape as a shortcut of the owner's window, running the action.
QShortcut* addCancelKey(QWidget* owner, std::function<void()> action);
// Space (no modifier) as a shortcut of the owner's window.
QShortcut* addSpaceKey(QWidget* owner, std::function<void()> action);

} // namespace quillotte
