#pragma once

#include "DictationCore/Concurrency/Subscription.h"
#include "DictationUI/Shell/MainWindowView.h"
#include "Platform/Panel/PanelWindowServices.h"
#include "ZudavavozIze/Presentation/PresentationCommands.h"

#include <functional>
#include <memory>

namespace quillotte {

class AppEnvironment;
class AppFormattingCenter;
class MainExecutor;
class PresentationController;
class TrayMenu;
class MainWindowController;
class HomePanelController;
class HomeModel;
class StatusItemController;
class MenuBarCommands;
class StreakStatusModel;

// How the application shows itself on the desktop, put together once the
// launch has finished: the tray menu, the presentation controller (which
// makes the tray icon, the main window and the panel) and the desktop's
// settings pages. Lives for the process; main thread.
class AppShell {
public:
    struct Inputs {
        std::shared_ptr<AppEnvironment> environment;
        AppFormattingCenter* formatting = nullptr;
        MainExecutor* main = nullptr;
        std::function<void()> terminate;
    };

    static std::unique_ptr<AppShell> make(Inputs inputs);
    ~AppShell();

    // Applies the presentation and follows its settings and the session.
    void apply();
    // A second start came to this one; false when the window was brought
    // forward, in the tray presentation whether a window is shown.
    bool reopen(bool hasVisibleWindows);
    // A command of the main window's menu bar.
    void perform(PresentationCommands::Command command);
    // The application is quitting: the window's frame is kept.
    void willQuit();

    PresentationController& presentation() const { return *presentation_; }
    MainWindowController& mainWindow() const;
    StatusItemController& statusItem() const;
    HomePanelController& panel() const;
    TrayMenu& menu() const { return *menu_; }

private:
    AppShell() = default;
    // The application's view environment, applied to both hosts at once
    // and followed.
    void followViewSettings();

    std::shared_ptr<AppEnvironment> environment_;
    std::unique_ptr<TrayMenu> menu_;
    std::unique_ptr<MenuBarCommands> commands_;
    std::shared_ptr<PresentationController> presentation_;
    std::shared_ptr<StreakStatusModel> streak_;
    Subscription historyWatch_;
    // Hands a changed daily goal to the home model (last: it goes first).
    Subscription goalWatch_;
    Subscription viewEnvironmentWatch_;
    // A dictation that begins while the panel has the focus writes into the
    // window the panel took it from.
    Subscription sessionWatch_;
};

} // namespace quillotte
