#pragma once

#include <QImage>

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

struct _XDisplay;

namespace quillotte::testing {

using Display = _XDisplay;
using Window = unsigned long;

// (No Xlib header here: its macros break gtest.)
// What the tests see of a process's windows on the test desktop's X server.
struct ShellWindow {
    Window id = 0;
    std::string name;
    std::string instance;
    int x = 0, y = 0, width = 0, height = 0;
    bool isViewable = false;
    bool isOverrideRedirect = false;
    // Inside trayer's panel: a tray icon.
    bool isInTray = false;
    // WM_WINDOW_ROLE: "panel" and "panel-backdrop" for the tray panel's
    // windows, which bear the main window's title.
    std::string role;
};

std::vector<ShellWindow> windowsOf(Display* display, pid_t pid);
std::optional<ShellWindow> trayIconOf(Display* display, pid_t pid);
// The tray icon once the tray has laid it out: trayer maps a new icon first
// and moves it (and resizes its own panel) after, so a click aimed at the
// first place can miss. Settled means wholly inside the tray's panel and the
// screen, at the same place on two reads in a row.
std::optional<ShellWindow> waitForTrayIcon(Display* display, pid_t pid,
                                           std::chrono::milliseconds timeout = std::chrono::seconds(20));
// Whether the X input focus is on the window or inside it: keys typed
// before it gets there go elsewhere.
bool hasInputFocus(Display* display, Window window);
// The process's windows, the pointer and the input focus, for a failure's message.
std::string describeWindows(Display* display, pid_t pid);
// The viewable top-level window titled "Quillotte" that is not a tray icon,
// a pop-up or one of the tray panel's windows.
std::optional<ShellWindow> mainWindowOf(Display* display, pid_t pid);
// The tray panel's content window while it is viewable.
std::optional<ShellWindow> panelOf(Display* display, pid_t pid);
// The main window's content under its menu bar and toolbar is 1080 x 680 at
// first and 960 x 560 at the smallest; these are the window's heights for
// those, from the window at its first size.
inline int chromeOfMainWindow(const ShellWindow& atFirstSize) { return atFirstSize.height - 680; }
inline int smallestMainWindowHeight(const ShellWindow& atFirstSize) { return 560 + chromeOfMainWindow(atFirstSize); }
// A viewable pop-up (a menu) of the process.
std::optional<ShellWindow> popupOf(Display* display, pid_t pid);
// A pointer click through XTest at the centre of the window.
void clickCentre(Display* display, const ShellWindow& window, unsigned button);
// Right-clicks the process's settled tray icon and waits until its menu is
// on screen; false when there is no icon or no menu opens.
bool openTrayMenu(Display* display, pid_t pid);
// What a window manager sends when the user closes a window.
void movePointer(Display* display, int x, int y);
void requestClose(Display* display, Window window);
void moveResize(Display* display, Window window, int x, int y, int width, int height);
// A tooltip of the process: a small viewable override-redirect window.
std::optional<ShellWindow> tooltipOf(Display* display, pid_t pid);
// What the screen shows in the rectangle (clipped to the screen); null when
// nothing of it is on the screen.
QImage screenArea(Display* display, int x, int y, int width, int height);
// The same, as a PNG file.
bool saveScreenArea(Display* display, int x, int y, int width, int height, const std::string& path);

} // namespace quillotte::testing
