#pragma once

#include "Platform/Input/KeyEvent.h"
#include "Platform/Input/PortalShortcut.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte::platform {

// Which of a portal session's shortcuts are held, and the key event each of
// their Activated and Deactivated signals stands for: a press is the
// shortcut's key with its flags held, a release is the key the hold began
// with and no flags, even after the shortcuts were replaced. A value; the
// session guards it.
class PortalShortcutHolds {
public:
    struct Release {
        std::string id;
        KeyEvent event;
    };

    explicit PortalShortcutHolds(std::vector<PortalShortcut> shortcuts = {}) : shortcuts_(std::move(shortcuts)) {}

    const std::vector<PortalShortcut>& shortcuts() const { return shortcuts_; }
    const PortalShortcut* shortcut(std::string_view id) const;
    // Holds that are on stay until they are released.
    void setShortcuts(std::vector<PortalShortcut> shortcuts) { shortcuts_ = std::move(shortcuts); }

    // None for a shortcut not bound, and for one already held (some
    // desktops repeat Activated while the keys stay down).
    std::optional<KeyEvent> activated(std::string_view id, MonotonicTime at);
    // None for a shortcut that is not held.
    std::optional<KeyEvent> deactivated(std::string_view id, MonotonicTime at);
    // The releases of every hold that is on, which then ends.
    std::vector<Release> releaseAll(MonotonicTime at);
    bool isAnyHeld() const { return !heldKeys_.empty(); }

private:
    std::vector<PortalShortcut> shortcuts_;
    // The key code each held shortcut's hold was reported with.
    std::map<std::string, std::int64_t, std::less<>> heldKeys_;
};

} // namespace quillotte::platform
