/*
 * Turns the portal's press and release signals into key events and remembers the key code of each
 * hold, so that a hold ends with the key it began with.
 */
#include "Platform/Input/PortalShortcutHolds.h"

namespace quillotte::platform {

const PortalShortcut* PortalShortcutHolds::shortcut(std::string_view id) const {
    for (const PortalShortcut& s : shortcuts_)
        if (s.id == id) return &s;
    return nullptr;
}

std::optional<KeyEvent> PortalShortcutHolds::activated(std::string_view id, MonotonicTime at) {
    const PortalShortcut* bound = shortcut(id);
    if (!bound || heldKeys_.contains(id)) return std::nullopt;
    // Copies the key code, since `bound` points into a list that setShortcuts may replace during
    // the hold.
    heldKeys_.emplace(std::string(id), bound->keyCode);
    return KeyEvent{KeyEventType::flagsChanged, bound->keyCode, bound->flags, at};
}

std::optional<KeyEvent> PortalShortcutHolds::deactivated(std::string_view id, MonotonicTime at) {
    const auto held = heldKeys_.find(id);
    if (held == heldKeys_.end()) return std::nullopt;
    const KeyEvent release{KeyEventType::flagsChanged, held->second, 0, at};
    heldKeys_.erase(held);
    return release;
}

std::vector<PortalShortcutHolds::Release> PortalShortcutHolds::releaseAll(MonotonicTime at) {
    std::vector<Release> releases;
    for (const auto& [id, keyCode] : heldKeys_) releases.push_back({id, {KeyEventType::flagsChanged, keyCode, 0, at}});
    // Once cleared, a late Deactivated for one of these ids finds no hold and gives no second
    // release.
    heldKeys_.clear();
    return releases;
}

} // namespace quillotte::platform
