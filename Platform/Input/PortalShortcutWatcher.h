#pragma once

#include "Platform/Input/KeyWatcher.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sd_bus;
struct sd_bus_message;
struct sd_bus_slot;

namespace quillotte::platform {

// The trigger through the desktop's global shortcuts portal
// (org.freedesktop.portal.GlobalShortcuts on the session bus), for Wayland
// sessions, where no application may watch the whole keyboard: the watcher
// binds one shortcut, "dictate", which the desktop lets the user assign, and
// reports its Activated and Deactivated signals as the press and release of
// the key the shortcut stands for, so that holding the shortcut is holding
// the trigger. Listen-only. The session and the binding are made by the
// slices after create() (a desktop may ask the user first), so creating
// never waits for the desktop. A portal that goes away (or a lost bus) ends
// a hold that is on and disables the watch; enable() binds again once a
// portal answers.
class PortalShortcutWatcher final : public KeyWatcher {
public:
    static constexpr const char* shortcutId = "dictate";

    // The key a shortcut's hold is reported as: pressed, a flagsChanged event
    // with `flags` held; released, the same with none.
    struct StandsFor {
        std::int64_t keyCode = 0;
        std::uint64_t flags = 0;
    };

    // Whether a portal on the session bus offers global shortcuts (it is
    // started if the bus can start it); waits at most about two seconds.
    static bool isOffered();
    [[nodiscard]] static tl::expected<std::unique_ptr<PortalShortcutWatcher>, std::string> create(StandsFor key);
    ~PortalShortcutWatcher() override;
    PortalShortcutWatcher(const PortalShortcutWatcher&) = delete;
    PortalShortcutWatcher& operator=(const PortalShortcutWatcher&) = delete;

    void runSlice(Duration slice, const Handler& handle) override;
    bool isEnabled() override;
    bool enable() override;
    void wake() override;
    bool canSwallow() const override { return false; }

private:
    enum class Stage { creatingSession, binding, bound, refused };
    struct Callbacks;

    PortalShortcutWatcher(int wakeFd, StandsFor key) : wakeFd_(wakeFd), key_(key) {}
    // A new connection, its signal matches and the session request.
    std::string connect();
    void disconnect();
    void endHold();
    void waitForWake(Duration slice);
    bool processBus();
    bool subscribe();
    bool requestSession();
    void bind();
    void onResponse(sd_bus_message* message);
    void onShortcut(sd_bus_message* message, bool activated);
    std::string nextToken();
    std::string requestPath(const std::string& token) const;

    sd_bus* bus_ = nullptr;
    int wakeFd_;
    StandsFor key_;
    std::vector<sd_bus_slot*> slots_;
    Stage stage_ = Stage::creatingSession;
    std::string awaitedRequest_;
    std::string session_;
    bool held_ = false;
    bool lost_ = false;
    bool portalGone_ = false;
    std::vector<KeyEvent> pending_;
};

} // namespace quillotte::platform
