#pragma once

#include <memory>
#include <string>
#include <sys/types.h>

namespace quillotte::testing {

// The stand-in global shortcuts portal (quillotte-test-shortcuts-portal) on
// the session bus, run as a child process for one test: `start` returns
// once it owns the portal's name; it ends with this object. press and
// release play the user holding a bound shortcut ("dictate" unless named).
class ShortcutsPortalProcess {
public:
    // Fails the calling test (and returns null) when it does not come up.
    static std::unique_ptr<ShortcutsPortalProcess> start();
    ~ShortcutsPortalProcess();

    // Waits until a session has bound the shortcut; false after `timeoutMs`
    // (0: only looks).
    bool waitUntilBound(int timeoutMs = 30'000);
    // The line of the last binding waitUntilBound saw: "bound dictate=Alt_R",
    // each id with the keys it was asked for.
    const std::string& lastBinding() const { return lastLine_; }
    bool press() { return call("Press"); }
    bool release() { return call("Release"); }
    bool press(const std::string& shortcutId) { return call("PressShortcut", shortcutId.c_str()); }
    bool release(const std::string& shortcutId) { return call("ReleaseShortcut", shortcutId.c_str()); }

private:
    ShortcutsPortalProcess(pid_t pid, int output) : pid_(pid), output_(output) {}
    // `id`: the shortcut's, for the methods that name one.
    bool call(const char* method, const char* id = nullptr);
    bool waitForLine(const std::string& prefix, int timeoutMs);

    pid_t pid_;
    int output_;
    std::string pending_;
    std::string lastLine_;
};

} // namespace quillotte::testing
