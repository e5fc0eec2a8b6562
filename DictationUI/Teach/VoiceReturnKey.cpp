/*
 * Binds single keys to actions as shortcuts of the owner's window, all through one helper. Return
 * and Enter share one action that can be swapped or disabled, while Escape and Space run a fixed
 * one.
 */
#include "DictationUI/Teach/VoiceReturnKey.h"

#include <QShortcut>
#include <QWidget>

namespace quillotte {

namespace {
QShortcut* windowShortcut(QWidget* owner, QKeySequence key, std::function<void()> action) {
    auto* shortcut = new QShortcut(key, owner);
    shortcut->setContext(Qt::WindowShortcut);
    // Holding the key down runs the action once, not repeatedly.
    shortcut->setAutoRepeat(false);
    QObject::connect(shortcut, &QShortcut::activated, owner, [action = std::move(action)] {
        if (action) action();
    });
    return shortcut;
}
} // namespace

VoiceReturnKey::VoiceReturnKey(QWidget* owner, std::function<void()> action)
    : QObject(owner), action_(std::move(action)) {
    // The closure goes through activate, which reads action_ at the key press, so setAction needs
    // no new connection.
    return_ = windowShortcut(owner, QKeySequence(Qt::Key_Return), [this] { activate(); });
    enter_ = windowShortcut(owner, QKeySequence(Qt::Key_Enter), [this] { activate(); });
}

void VoiceReturnKey::setAction(std::function<void()> action) { action_ = std::move(action); }

void VoiceReturnKey::setEnabled(bool enabled) {
    enabled_ = enabled;
    return_->setEnabled(enabled);
    enter_->setEnabled(enabled);
}

void VoiceReturnKey::activate() {
    // Checked here too, because activate can be called directly, without the disabled shortcuts in
    // between.
    if (enabled_ && action_) action_();
}

QShortcut* addCancelKey(QWidget* owner, std::function<void()> action) {
    return windowShortcut(owner, QKeySequence(Qt::Key_Escape), std::move(action));
}

QShortcut* addSpaceKey(QWidget* owner, std::function<void()> action) {
    return windowShortcut(owner, QKeySequence(Qt::Key_Space), std::move(action));
}

} // namespace quillotte
