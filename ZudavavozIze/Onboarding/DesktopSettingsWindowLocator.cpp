/*
 * Finds the settings window by listing the help page and the desktop's windows, letting the
 * placement rules choose one, and pairing its frame with the visible area of its screen. Qt's
 * rectangles count y downwards from the top, while the results count upwards from the bottom of
 * the primary screen. Any missing piece (no screen, no match, no visible frame) makes locate()
 * return nothing.
 */
#include "ZudavavozIze/Onboarding/DesktopSettingsWindowLocator.h"

#include "Platform/Panel/X11DesktopWindowList.h"

#include <QGuiApplication>
#include <QScreen>

namespace quillotte {

namespace P = SetupGuidePlacement;

DesktopSettingsWindowLocator::DesktopSettingsWindowLocator(std::vector<std::string> ownerNames,
                                                           std::unique_ptr<platform::DesktopWindowList> windows)
    : ownerNames_(std::move(ownerNames)),
      windows_(windows ? std::move(windows) : std::make_unique<platform::X11DesktopWindowList>()) {}

DesktopSettingsWindowLocator::~DesktopSettingsWindowLocator() = default;

std::vector<P::ListedWindow> DesktopSettingsWindowLocator::listWindows() {
    std::vector<P::ListedWindow> listed;
    // The pointer turns null when the page is destroyed. The page goes in first, and locate()
    // relies on that order to recognise it.
    if (helpPage_ && helpPage_->isVisible()) {
        const QRect frame = helpPage_->frameGeometry();
        listed.push_back({"Quillotte settings help", 0, RectF{double(frame.x()), double(frame.y()),
                                                              double(frame.width()), double(frame.height())}});
    }
    // Override-redirect windows (menus, tooltips, our own card) are not
    // ordinary windows.
    for (const platform::ListedDesktopWindow& window : windows_->mappedWindows())
        listed.push_back({window.className, window.overrideRedirect ? 1 : 0,
                          RectF{window.frame.x, window.frame.y, window.frame.width, window.frame.height}});
    return listed;
}

std::optional<SettingsWindowLocating::Located> DesktopSettingsWindowLocator::locate() {
    const QList<QScreen*> qtScreens = QGuiApplication::screens();
    // Checked first because primaryScreen() is null when there are no screens.
    if (qtScreens.isEmpty()) return std::nullopt;
    const double top = QGuiApplication::primaryScreen()->geometry().height();
    auto flip = [top](const QRect& r) {
        // With a primary screen 1080 high, a rectangle at y 100 and 200 high gets y 1080 - 300 =
        // 780, its lower edge. Every screen is flipped against the same height, so they share one
        // origin.
        return RectF{double(r.x()), top - double(r.y() + r.height()), double(r.width()), double(r.height())};
    };
    const std::vector<P::ListedWindow> listed = listWindows();
    const auto bounds = P::settingsWindowBounds(listed, ownerNames_);
    // The help page is recognised by its bounds: when visible it is the first entry, so the chosen
    // bounds must equal those of the front.
    const bool isHelpPage =
        bounds && helpPage_ && helpPage_->isVisible() && !listed.empty() && listed.front().bounds == *bounds;
    const auto frame = P::settingsWindowFrame(bounds, top);
    if (!frame) return std::nullopt;
    std::vector<P::Screen> screens;
    for (const QScreen* screen : qtScreens)
        screens.push_back({flip(screen->geometry()), flip(screen->availableGeometry()),
                           screen == QGuiApplication::primaryScreen()});
    const auto visible = P::visibleFrameFor(*frame, screens);
    if (!visible) return std::nullopt;
    return Located{*frame, *visible, isHelpPage};
}

} // namespace quillotte
