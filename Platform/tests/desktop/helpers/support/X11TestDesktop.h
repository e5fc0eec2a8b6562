#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct _XDisplay;

namespace quillotte::testing {

// Bounded polling for desktop tests: true as soon as `condition` holds,
// false after `timeout` of real time. Waits in small steps; the pass
// criterion is the condition, never the time slept.
bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(20));

// A connection to the test desktop's X server for arranging windows and the
// focus, and for typing through XTest by raw key code.
class X11TestDesktop {
public:
    // Fails the calling test (and returns null) without a display.
    static std::unique_ptr<X11TestDesktop> connect();
    ~X11TestDesktop();

    _XDisplay* display() const { return display_; }

    // A mapped top-level window with the given WM_CLASS and _NET_WM_PID.
    unsigned long createWindow(const std::string& instanceName, const std::string& className, std::int32_t pid);
    void destroyWindow(unsigned long window);
    // What a window manager would do: the root's _NET_ACTIVE_WINDOW names the
    // window and it gets the input focus.
    void makeFrontmost(unsigned long window);
    // No window manager: no _NET_ACTIVE_WINDOW, only the input focus.
    void clearActiveWindowProperty();
    void focusWithoutActiveWindowProperty(unsigned long window);

    // XTest key events by X key code (evdev code + 8). Keys still pressed
    // when the connection goes are released then.
    void press(unsigned keycode);
    void release(unsigned keycode);
    void tap(unsigned keycode) {
        press(keycode);
        release(keycode);
    }

    // Asks for the CLIPBOARD's content as `target` ("UTF8_STRING", "TARGETS")
    // from `window`, as an application does when it pastes, and waits for
    // the answer, calling `serve` meanwhile (the owner may be this process).
    // The bytes given, or none when the owner refused or nobody owns it.
    std::optional<std::string> askForClipboard(unsigned long window, const std::string& target,
                                               const std::function<void()>& serve);

    // Releases every key the X server holds down, whoever pressed it: the
    // desktop tests' main runs it before the first test and after each one,
    // so that a key left down by a failed or crashed test cannot change the
    // keys of the tests after it. The key codes it released.
    static std::vector<unsigned> releaseEveryHeldKey();

private:
    explicit X11TestDesktop(_XDisplay* display) : display_(display) {}
    _XDisplay* display_;
    std::set<unsigned> pressed_;
};

// X key codes of the keys the tests press.
namespace XKeys {
inline constexpr unsigned escape = 9;
inline constexpr unsigned a = 38;
inline constexpr unsigned leftShift = 50;
inline constexpr unsigned leftAlt = 64;
inline constexpr unsigned leftControl = 37;
inline constexpr unsigned rightAlt = 108;
inline constexpr unsigned rightControl = 105;
inline constexpr unsigned leftSuper = 133;
inline constexpr unsigned left = 113;
} // namespace XKeys

} // namespace quillotte::testing
