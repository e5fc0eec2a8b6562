#include "ZudavavozIze/Onboarding/DesktopSettingsWindowLocator.h"

#include "Platform/X11/X11Connection.h"

#include <QGuiApplication>
#include <QScreen>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quillotte {

namespace P = SetupGuidePlacement;

DesktopSettingsWindowLocator::DesktopSettingsWindowLocator(std::vector<std::string> ownerNames)
    : ownerNames_(std::move(ownerNames)), x11_(platform::X11Connection::open()) {}

DesktopSettingsWindowLocator::~DesktopSettingsWindowLocator() = default;

std::vector<P::ListedWindow> DesktopSettingsWindowLocator::listWindows() {
    std::vector<P::ListedWindow> listed;
    if (helpPage_ && helpPage_->isVisible()) {
        const QRect frame = helpPage_->frameGeometry();
        listed.push_back({"Quillotte settings help", 0, RectF{double(frame.x()), double(frame.y()),
                                                              double(frame.width()), double(frame.height())}});
    }
    if (!x11_ || x11_->isLost()) return listed;
    Display* display = x11_->display();
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return listed;
    // Front-most first: the tree lists from the bottom of the stack.
    for (unsigned i = count; i-- > 0;) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) continue;
        XClassHint hint{};
        std::optional<std::string> owner;
        if (XGetClassHint(display, children[i], &hint)) {
            if (hint.res_name) owner = hint.res_name;
            if (hint.res_name) XFree(hint.res_name);
            if (hint.res_class) XFree(hint.res_class);
        }
        // Override-redirect windows (menus, tooltips, our own card) are not ordinary windows.
        listed.push_back({owner, attributes.override_redirect ? 1 : 0,
                          RectF{double(attributes.x), double(attributes.y), double(attributes.width),
                                double(attributes.height)}});
    }
    if (children) XFree(children);
    return listed;
}

std::optional<SettingsWindowLocating::Located> DesktopSettingsWindowLocator::locate() {
    const QList<QScreen*> qtScreens = QGuiApplication::screens();
    if (qtScreens.isEmpty()) return std::nullopt;
    const double top = QGuiApplication::primaryScreen()->geometry().height();
    auto flip = [top](const QRect& r) {
        return RectF{double(r.x()), top - double(r.y() + r.height()), double(r.width()), double(r.height())};
    };
    const auto frame = P::settingsWindowFrame(P::settingsWindowBounds(listWindows(), ownerNames_), top);
    if (!frame) return std::nullopt;
    std::vector<P::Screen> screens;
    for (const QScreen* screen : qtScreens)
        screens.push_back({flip(screen->geometry()), flip(screen->availableGeometry()),
                           screen == QGuiApplication::primaryScreen()});
    const auto visible = P::visibleFrameFor(*frame, screens);
    if (!visible) return std::nullopt;
    return Located{*frame, *visible};
}

} // namespace quillotte
