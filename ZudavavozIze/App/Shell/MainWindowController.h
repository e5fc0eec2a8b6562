#pragma once

#include "DictationUI/Design/ViewEnvironment.h"
#include "DictationUI/Shell/MainWindowView.h"
#include "Platform/Defaults/UserDefaults.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Presentation/PresentationHosts.h"

#include <QRect>

#include <memory>
#include <optional>

class QWidget;

namespace quillotte {

class AppSettings;

// Owns the main window: made on first use, hidden (not destroyed) when
// closed, shown again with its state. Its frame is kept in the user
// defaults under "NSWindow Frame main" when it closes and when the
// application quits, and a frame saved earlier wins over the centred
// default at creation. Its content under the toolbar is 1080 x 680 at
// first (less where the screen's free area is smaller, fitted to it) and
// never under 960 x 560; the panel borrows that size, and the height of
// everything above it as its chrome. The sidebar has the keys when the
// window first shows; a later showing leaves them where they were. Every
// showing of a hidden window and every close counts in the activation
// policy. Main thread.
class MainWindowController final : public MainWindowHosting {
public:
    static constexpr const char* title = "Quillotte";

    MainWindowController(AppSettings& settings, std::shared_ptr<platform::UserDefaults> defaults,
                         MainWindowView::Factories factories);
    ~MainWindowController() override;

    MainWindowSelection& selection() override { return selection_; }
    void showMainWindow(std::optional<MainWindowItem> item) override;
    bool isMainWindowShown() const override { return isVisible(); }
    PanelBody panelBody() override;

    // The window, made on the first call.
    QWidget* makeMainWindow();
    QWidget* window() const { return window_; }
    MainWindowView* view() const { return view_; }
    bool isVisible() const;
    void setEnvironment(const ViewEnvironment& environment);
    // Stores the window's frame (when the window exists).
    void saveFrame();
    // The window-will-close handling.
    void windowWillClose();
    // Told once, when the window has been made.
    std::function<void()> onMade;
    // The screen's free area the window is first fitted to, in place of the
    // primary screen's.
    void setAvailableGeometryForTesting(QRect available) { availableForTesting_ = available; }

private:
    AppSettings& settings_;
    std::shared_ptr<platform::UserDefaults> defaults_;
    MainWindowView::Factories factories_;
    MainWindowSelection selection_;
    QWidget* window_ = nullptr;
    MainWindowView* view_ = nullptr;
    ViewEnvironment environment_;
    std::optional<QRect> availableForTesting_;
    std::vector<Subscription> subscriptions_;
    platform::Logger log_{"Presentation"};
};

} // namespace quillotte
