/*
 * Builds the application's desktop presence and carries commands between its parts. `make` creates
 * the tray menu, the commands and the streak model first, then the presentation controller with
 * its windows, and only then the subscriptions that need them. `apply` is a separate second step
 * that puts the presentation into effect. Menu commands and shortcuts arrive in `perform`, which
 * opens a page through the presentation or hands the action to the same command object the tray
 * menu uses. Many callbacks hold a plain pointer to the shell, so the shell has to outlive
 * whatever can still call them.
 */
#include "ZudavavozIze/App/Shell/AppShell.h"

#include "DictationCore/Concurrency/Observable.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/App/EnvironmentPresentation.h"
#include "ZudavavozIze/App/Shell/AcknowledgementsWindowController.h"
#include "ZudavavozIze/App/Shell/HistoryPageServices.h"
#include "ZudavavozIze/App/Shell/MainWindowController.h"
#include "ZudavavozIze/App/Shell/PresentationController.h"
#include "ZudavavozIze/App/Shell/ShellMenuBar.h"
#include "ZudavavozIze/App/Shell/ShellPages.h"
#include "ZudavavozIze/App/Shell/StatusItemController.h"
#include "ZudavavozIze/App/Shell/StreakHistory.h"
#include "ZudavavozIze/App/Tray/TrayIcon.h"
#include "ZudavavozIze/App/Tray/TrayMenu.h"
#include "ZudavavozIze/App/UnsavedHistoryRows.h"
#include "ZudavavozIze/Home/HomeModel.h"
#include "ZudavavozIze/Panel/HomePanelController.h"
#include "ZudavavozIze/Presentation/ActivationPolicy.h"
#include "ZudavavozIze/Presentation/MenuBarCommands.h"
#include "ZudavavozIze/Presentation/StreakStatusModel.h"
#include "ZudavavozIze/Presentation/SystemSettingsLink.h"
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <QApplication>
#include <QLayout>
#include <QMenuBar>
#include <QWidget>

namespace quillotte {

// The controller owns the windows: they go while the application object
// they belong to still exists.
AppShell::~AppShell() {
    // Released only while the registered controller is this shell's own: if another has been
    // registered since, it stays in place.
    if (PresentationController::shared() == presentation_) PresentationController::releaseShared();
}

// These three dereference `presentation_` without a check, so they may be called only after `make`
// has assigned it. The hooks below are written earlier but use them only when they run.
MainWindowController& AppShell::mainWindow() const { return *presentation_->mainWindowController(); }
StatusItemController& AppShell::statusItem() const { return *presentation_->statusItemController(); }
HomePanelController& AppShell::panel() const { return *presentation_->panelController(); }

std::unique_ptr<AppShell> AppShell::make(Inputs in) {
    std::unique_ptr<AppShell> shell(new AppShell());
    // The callbacks capture this address. It stays right when the unique_ptr is returned, because
    // moving the pointer does not move the shell.
    AppShell* self = shell.get();
    shell->environment_ = in.environment;
    AppEnvironment& environment = *in.environment;
    AppSettings& settings = environment.settings();

    // Changing the policy has no effect here, and activating only raises the window that is
    // already active; with no active window nothing happens.
    ActivationPolicy::setBackend({[](ActivationPolicy::Policy) {},
                                  [] {
                                      if (QWidget* window = QApplication::activeWindow()) window->raise();
                                  }});

    shell->menu_ = std::make_unique<TrayMenu>(*in.formatting, *in.main, in.terminate);
    MenuBarCommands::Hooks hooks;
    // Hooks that need the environment hold it weakly, so one that runs after the environment has
    // gone returns without doing anything.
    std::weak_ptr<AppEnvironment> weak = in.environment;
    hooks.openSetupWindow = [weak](bool activates) {
        auto env = weak.lock();
        // The application is activated only if the setup window was opened, the caller asked for
        // it and an `activate` function was supplied.
        if (!env || !env->setup().openSetupWindow()) return;
        if (activates && env->services().activate) env->services().activate();
    };
    hooks.openSystemSettings = [](const std::string& page) {
        // Only the exact name "accessibility" selects that page; every other string, an empty one
        // included, leads to input monitoring.
        openSystemSettings(page == "accessibility" ? SystemSettingsLink::accessibility
                                                   : SystemSettingsLink::inputMonitoring);
    };
    // Goes straight to the main window instead of through `open`, so the presentation setting has
    // no say; the panel is therefore put away first.
    hooks.showMainWindow = [self] {
        self->presentation_->panel().hide();
        self->mainWindow().showMainWindow(MainWindowItem::home);
    };
    // The History page, in the panel or the main window as the presentation says.
    hooks.showHistory = [self] { self->presentation_->open(PresentationController::Destination::history); };
    hooks.showSettings = [self] { self->presentation_->open(PresentationController::Destination::settings); };
    hooks.showAbout = [weak] {
        if (auto env = weak.lock())
            AcknowledgementsWindowController::shared().show(readingScaleOf(env->settings().textSize.get()));
    };
    hooks.quit = in.terminate;
    auto presentation = std::make_shared<EnvironmentPresentation>(in.environment);
    shell->commands_ = std::make_unique<MenuBarCommands>(settings, presentation, presentation, std::move(hooks));
    shell->streak_ = StreakStatusModel::make(settings, *in.main, *environment.services().wallClock,
                                             streakStatsQuery(environment.store().historyStore()));
    // Read again after every change of the stored dictations: a dictation,
    // a fix, an erase or an import (after an erase, a line read only after
    // dictations would still tell of the erased streak).
    shell->historyWatch_ =
        environment.store().historyChanges.subscribe([streak = std::weak_ptr(shell->streak_)](std::uint64_t) {
            if (auto model = streak.lock()) model->historyDidChange();
        });
    // The rows come from a function, not a fixed list, so each call works from the inputs and
    // streak line of that moment. Both members it reads are already set above.
    shell->menu_->setRows([self] { return MenuBarMenu::items(self->commands_->inputs(self->streak_->menuLine())); },
                          [self](MenuBarAction action) { self->commands_->perform(action); });

    // The icon, the one home model shared by the main window's home page and
    // the panel's, the window and the panel: all made by the controller.
    shell->presentation_ = PresentationController::make(environment, *shell->menu_, in.formatting);
    // The home page's callbacks look the controller up through `shared()` each time they run.
    // Until this line they find none, and their routes do nothing.
    PresentationController::setShared(shell->presentation_);
    // A dictation whose history row could not be saved is said from the icon too.
    if (const auto& unsaved = environment.store().unsavedRows()) {
        unsaved->addObserver([self](const UnsavedHistoryRows::Notice& told) {
            // Without a tray icon the message is dropped here; the icon is looked up per notice
            // because it may not exist.
            if (TrayIcon* icon = self->statusItem().icon()) icon->showMessage("Quillotte", told.message);
        });
    }
    // Home and the panel measure against the goal of the moment, as Insights does.
    shell->goalWatch_ =
        settings.dailyGoal.subscribe([home = std::weak_ptr(shell->presentation_->homeModel())](const DailyGoal& goal) {
            if (auto model = home.lock()) model->setGoal(goal);
        });
    if (const auto& coordinator = environment.coordinator())
        shell->sessionWatch_ = coordinator->sessionStateObservable().subscribe([self](const SessionState& state) {
            // Only the listening state gives the focus back. Doing it on later states as well
            // would take the focus from a user who has returned to the panel.
            if (state.is<SessionState::Listening>()) self->panel().yieldFocus();
        });
    // The window made later takes the status line of the moment, and its menu bar.
    AppFormattingCenter* formatting = in.formatting;
    // The status handler set in `apply` skips a main view that does not exist yet. Without this
    // hook a window made later would get no status from the shell until the next change.
    shell->mainWindow().onMade = [self, formatting] {
        if (auto* v = self->mainWindow().view())
            v->setStatus(PresentationController::readoutOf(self->presentation_->statusLine()));
        QWidget* window = self->mainWindow().window();
        window->layout()->setMenuBar(makeShellMenuBar(
            window,
            [self] {
                PresentationCommands::Inputs in;
                // With no coordinator both flags keep their defaults. An empty last text counts as
                // no transcript, so it does not offer a paste.
                if (const auto& c = self->environment_->coordinator()) {
                    in.hasLastTranscript = !c->lastInsertedText().empty();
                    in.isPaused = c->isPaused();
                }
                return in;
            },
            [self](PresentationCommands::Command command) { self->perform(command); }, formatting));
    };
    // The panel has no menu bar: the menus' shortcuts work in it all the same.
    shell->panel().onContentMade = [self](QWidget* content) {
        addShellShortcuts(content, [self](PresentationCommands::Command command) { self->perform(command); });
    };
    // Needs the presentation to exist, since it styles the main window and the panel at once.
    shell->followViewSettings();
    // The history window belongs to the process, not to this shell; this call makes it if nothing
    // has asked for it before.
    historyWindow(environment).followRequests(shell->presentation_->requestedHistorySection());
    historyWindow(environment).followEnvironment(environment.viewEnvironment());
    return shell;
}

void AppShell::apply() {
    // Set before the presentation is applied, so that a status line sent during that step already
    // reaches the views. The panel gets each update, the main view only once it has been made.
    presentation_->onStatusLine = [this](const StatusReadoutState& status) {
        if (auto* view = mainWindow().view()) view->setStatus(status);
        panel().setStatus(status);
    };
    presentation_->apply(true);
    presentation_->trackPresentationSettings();
    presentation_->refreshStatusSymbol();
}

void AppShell::perform(PresentationCommands::Command command) {
    using C = PresentationCommands::Command;
    // There is no default case, so a compiler that checks enum switches can point out a new
    // command that is not handled here.
    switch (command) {
    case C::about:
        // About, paste and pause go through `commands_`, so the menu bar and the tray menu run the
        // same action.
        commands_->perform(MenuBarAction::showAbout);
        return;
    case C::openHome:
        presentation_->open(PresentationController::Destination::home);
        return;
    case C::settings:
        presentation_->open(PresentationController::Destination::settings);
        return;
    case C::showWindow:
        panel().hide();
        mainWindow().showMainWindow(MainWindowItem::home);
        return;
    case C::history:
        presentation_->open(PresentationController::Destination::history);
        return;
    case C::pasteLastTranscript:
        commands_->perform(MenuBarAction::pasteLastTranscript);
        return;
    case C::togglePause:
        commands_->perform(MenuBarAction::togglePause);
        return;
    }
}

void AppShell::followViewSettings() {
    const std::shared_ptr<ViewEnvironmentSource>& source = environment_->viewEnvironment();
    auto restyle = [this](const ViewEnvironment& view) {
        mainWindow().setEnvironment(view);
        panel().setEnvironment(view);
        panel().applyTransparencyPreference();
    };
    // Run once by hand for the current values, then again through the subscription for later ones.
    // Keeping the subscription in a member is what keeps it alive.
    restyle(source->current());
    viewEnvironmentWatch_ = source->subscribe(restyle);
}

bool AppShell::reopen(bool hasVisibleWindows) { return presentation_->showMainWindow(hasVisibleWindows); }

void AppShell::willQuit() {
    // A window that is hidden at quitting does not have its frame saved here.
    if (mainWindow().isVisible()) mainWindow().saveFrame();
}

} // namespace quillotte
