#pragma once

#include "DictationCore/Hotkey/TriggerDescriptor.h"
#include "Platform/Input/KeyWatcher.h"

#include <tl/expected.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace quillotte::platform {

// How the trigger's keys reach this process.
enum class TriggerSource {
    // The X server's raw key events (XInput2).
    xInput2,
    // A shortcut the desktop binds for us (the global shortcuts portal).
    shortcutsPortal,
    // The keyboard devices themselves (evdev).
    inputDevices,
    none,
};

// Where the trigger's keys come from, and what that road cannot do of the
// trigger and of the edit chord, in words for the user (empty: nothing).
struct TriggerRoute {
    TriggerRoute() = default;
    TriggerRoute(TriggerSource source, std::string limitation,
                 std::optional<std::string> editChordLimitation = std::nullopt)
        : source(source), limitation(std::move(limitation)), editChordLimitation(std::move(editChordLimitation)) {}

    TriggerSource source = TriggerSource::none;
    std::string limitation;
    // Where the desktop binds the edit chord too, while it is watched: what
    // that road cannot do of the chord (empty: nothing).
    std::optional<std::string> editChordLimitation;
    friend bool operator==(const TriggerRoute&, const TriggerRoute&) = default;
};

// Whether this process may watch the keyboard.
struct ListenAccess {
    enum class Status {
        granted,
        // There are keyboards, but this process may not read them (on
        // Wayland: not in the "input" group).
        denied,
        // Nothing to watch: no X server with XInput2 and no keyboard device.
        unavailable,
    };
    Status status = Status::unavailable;
    // For denied and unavailable: what is missing, in words for the user.
    std::string reason;

    bool isGranted() const { return status == Status::granted; }
};

// The keyboard of the desktop session. Callable from any thread.
class KeyboardAccess {
public:
    virtual ~KeyboardAccess() = default;

    virtual ListenAccess listenAccess() = 0;
    // A new watch of the keyboard; its owner drives it from one thread. The
    // error is a short reason for the log.
    [[nodiscard]] virtual tl::expected<std::unique_ptr<KeyWatcher>, std::string> makeWatcher() = 0;
    // The trigger the user chose, for a session where the desktop binds
    // keys for it (its global shortcut); the trigger monitor tells it before
    // each watch it makes. Elsewhere every key is seen and this does nothing.
    virtual void setTrigger(const TriggerDescriptor&) {}
    // The edit chord, for such a session (a shortcut of its own beside the
    // trigger's); none while the chord is not watched. Edit by voice tells
    // it before each watch of the chord it makes.
    virtual void setEditChord(const std::optional<TriggerDescriptor>&) {}
    // A new watch of the edit chord: where the desktop binds the keys, the
    // hold of the chord's own shortcut; elsewhere the keyboard, as
    // makeWatcher gives it.
    [[nodiscard]] virtual tl::expected<std::unique_ptr<KeyWatcher>, std::string> makeEditChordWatcher() {
        return makeWatcher();
    }
    // How the trigger reaches this process now; asks as listenAccess does.
    virtual TriggerRoute triggerRoute() { return {}; }
};

} // namespace quillotte::platform
