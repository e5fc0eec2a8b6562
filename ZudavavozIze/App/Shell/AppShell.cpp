#include "ZudavavozIze/App/Shell/AppShell.h"

#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "Platform/Panel/X11PanelWindowServices.h"
#include "Platform/Session/DesktopSession.h"
#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/App/EnvironmentPresentation.h"
#include "ZudavavozIze/App/Shell/AcknowledgementsWindowController.h"
#include "ZudavavozIze/App/Shell/HistoryPageServices.h"
#include "ZudavavozIze/App/Shell/MainWindowController.h"
#include "ZudavavozIze/App/Shell/ShellMenuBar.h"
#include "ZudavavozIze/App/Shell/ShellPageRegistry.h"
#include "ZudavavozIze/App/Shell/ShellPages.h"
#include "ZudavavozIze/App/Shell/StatusItemController.h"
#include "ZudavavozIze/App/Shell/StreakHistory.h"
#include "ZudavavozIze/App/Tray/TrayIcon.h"
#include "ZudavavozIze/App/Tray/TrayMenu.h"
#include "ZudavavozIze/App/UnsavedHistoryRows.h"
#include "ZudavavozIze/History/HistoryStoreBackend.h"
#include "ZudavavozIze/Home/HomeModel.h"
#include "ZudavavozIze/Panel/HomePanelController.h"
#include "ZudavavozIze/Presentation/ActivationPolicy.h"
#include "ZudavavozIze/Presentation/MenuBarCommands.h"
#include "ZudavavozIze/Presentation/PresentationController.h"
#include "ZudavavozIze/Presentation/StreakStatusModel.h"
#include "ZudavavozIze/Presentation/SystemSettingsLink.h"
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <QApplication>
#include <QLayout>
#include <QMenuBar>
#include <QWidget>

namespace quillotte {

AppShell::~AppShell() = default;

std::unique_ptr<HomePanelController> AppShell::makePanel(AppShell& shell, MainWindowView::Factories factories,
                                                         MainExecutor& main) {
    AppShell* self = &shell;
    // On a Wayland session an X server (XWayland) sees only its own clients'
    // presses: watching it would miss the clicks that should close the panel.
    using Made = tl::expected<std::unique_ptr<platform::X11PanelWindowServices>, std::string>;
    Made windows = platform::DesktopSession::current() == platform::DesktopSessionType::wayland
                       ? Made(tl::unexpected(std::string("a Wayland session tells no application of presses elsewhere")))
                       : platform::X11PanelWindowServices::create(main);
    if (windows)
        shell.panelWindows_ = std::move(*windows);
    else
        shell.environment_->log().notice("nothing outside the application closes the panel: %{public}s",
                                         windows.error().c_str());
    HomePanelController::Services services;
    services.windows = shell.panelWindows_.get();
    std::weak_ptr<AppEnvironment> weak = shell.environment_;
    services.reducesMotion = [weak] {
        auto env = weak.lock();
        return env && env->viewEnvironment()->current().reduceMotion;
    };
    services.reducesTransparency = [weak] {
        auto env = weak.lock();
        return env && env->viewEnvironment()->current().reduceTransparency;
    };
    services.refreshPermissions = [weak] {
        if (auto env = weak.lock()) env->permissions().refreshInBackground();
    };
    services.reloadHome = [weak, home = std::weak_ptr(shell.home_), main = &main] {
        auto env = weak.lock();
        if (!env) return;
        const WallClock* wall = env->services().wallClock;
        const Date now =
            Date::fromUnixSeconds(std::chrono::duration<double>(wall->now().time_since_epoch()).count());
        spawnDetached(*main, HomeModel::load(home, now));
    };
    auto panel = std::make_unique<HomePanelController>(shell.mainWindow_->selection(), std::move(factories),
                                                       std::move(services));
    panel->anchorRect = [self]() -> std::optional<QRect> {
        TrayIcon* icon = self->statusItem_->icon();
        return icon ? icon->geometry() : std::nullopt;
    };
    // Where a tray of XEmbed icons moves the icon, a shown panel follows.
    panel->anchorWindow = [self]() -> std::optional<platform::NativeWindowId> {
        TrayIcon* icon = self->statusItem_->icon();
        return icon ? icon->nativeWindow() : std::nullopt;
    };
    return panel;
}

std::unique_ptr<AppShell> AppShell::make(Inputs in) {
    std::unique_ptr<AppShell> shell(new AppShell());
    AppShell* self = shell.get();
    shell->environment_ = in.environment;
    AppEnvironment& environment = *in.environment;
    AppSettings& settings = environment.settings();

    ActivationPolicy::setBackend({[](ActivationPolicy::Policy) {},
                                  [] {
                                      if (QWidget* window = QApplication::activeWindow()) window->raise();
                                  }});

    shell->menu_ = std::make_unique<TrayMenu>(*in.formatting, *in.main, in.terminate);
    MenuBarCommands::Hooks hooks;
    std::weak_ptr<AppEnvironment> weak = in.environment;
    hooks.openSetupWindow = [weak](bool activates) {
        auto env = weak.lock();
        if (!env || !env->setup().openSetupWindow()) return;
        if (activates && env->services().activate) env->services().activate();
    };
    hooks.openSystemSettings = [](const std::string& page) {
        openSystemSettings(page == "accessibility" ? SystemSettingsLink::accessibility
                                                   : SystemSettingsLink::inputMonitoring);
    };
    hooks.showMainWindow = [self] {
        self->panel_->hide();
        self->mainWindow_->showMainWindow(MainWindowItem::home);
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
    shell->menu_->setRows([self] { return MenuBarMenu::items(self->commands_->inputs(self->streak_->menuLine())); },
                          [self](MenuBarAction action) { self->commands_->perform(action); });

    shell->statusItem_ = std::make_unique<StatusItemController>(*shell->menu_);
    // A dictation whose history row could not be saved is said from the icon too.
    if (const auto& unsaved = environment.store().unsavedRows()) {
        unsaved->addObserver([self](const UnsavedHistoryRows::Notice& told) {
            if (TrayIcon* icon = self->statusItem_->icon()) icon->showMessage("Quillotte", told.message);
        });
    }
    // The one home model, shared by the main window's home page and the panel's.
    shell->home_ = std::make_shared<HomeModel>(HistoryStoreBackend::over(environment.store().historyStore()),
                                               settings.dailyGoal.get());
    // Home and the panel measure against the goal of the moment, as Insights does.
    shell->goalWatch_ = settings.dailyGoal.subscribe([home = std::weak_ptr(shell->home_)](const DailyGoal& goal) {
        if (auto model = home.lock()) model->setGoal(goal);
    });
    // The pages go into the process's one view registry, beside the settings' panes.
    std::shared_ptr<ShellPageRegistry> pages(&ViewRegistry::shared(), [](ShellPageRegistry*) {});
    registerShellPages(*pages, environment, in.formatting, shell->home_);
    shell->mainWindow_ = std::make_unique<MainWindowController>(settings, environment.services().defaults,
                                                                ShellPages::factories(settings, pages));
    shell->panel_ = makePanel(*shell, ShellPages::factories(settings, pages), *in.main);
    if (const auto& coordinator = environment.coordinator())
        shell->sessionWatch_ = coordinator->sessionStateObservable().subscribe([self](const SessionState& state) {
            if (state.is<SessionState::Listening>()) self->panel_->yieldFocus();
        });
    // The window made later takes the status line of the moment, and its menu bar.
    AppFormattingCenter* formatting = in.formatting;
    shell->mainWindow_->onMade = [self, formatting] {
        if (auto* v = self->mainWindow_->view())
            v->setStatus(PresentationController::readoutOf(self->presentation_->statusLine()));
        QWidget* window = self->mainWindow_->window();
        window->layout()->setMenuBar(makeShellMenuBar(
            window,
            [self] {
                PresentationCommands::Inputs in;
                if (const auto& c = self->environment_->coordinator()) {
                    in.hasLastTranscript = !c->lastInsertedText().empty();
                    in.isPaused = c->isPaused();
                }
                return in;
            },
            [self](PresentationCommands::Command command) { self->perform(command); }, formatting));
    };
    // The panel has no menu bar: the menus' shortcuts work in it all the same.
    shell->panel_->onContentMade = [self](QWidget* content) {
        addShellShortcuts(content, [self](PresentationCommands::Command command) { self->perform(command); });
    };
    shell->followViewSettings();
    shell->presentation_ =
        PresentationController::make(settings, *in.main, presentation, *shell->statusItem_, *shell->panel_,
                                     *shell->mainWindow_);
    PresentationController::setShared(shell->presentation_);
    historyWindow(environment).followRequests(shell->presentation_->requestedHistorySection());
    historyWindow(environment).followEnvironment(environment.viewEnvironment());
    return shell;
}

void AppShell::apply() {
    presentation_->onStatusLine = [this](const StatusReadoutState& status) {
        if (auto* view = mainWindow_->view()) view->setStatus(status);
        panel_->setStatus(status);
    };
    presentation_->apply(true);
    presentation_->trackPresentationSettings();
    presentation_->refreshStatusSymbol();
}

void AppShell::perform(PresentationCommands::Command command) {
    using C = PresentationCommands::Command;
    switch (command) {
    case C::about:
        commands_->perform(MenuBarAction::showAbout);
        return;
    case C::openHome:
        presentation_->open(PresentationController::Destination::home);
        return;
    case C::settings:
        presentation_->open(PresentationController::Destination::settings);
        return;
    case C::showWindow:
        panel_->hide();
        mainWindow_->showMainWindow(MainWindowItem::home);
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
        mainWindow_->setEnvironment(view);
        panel_->setEnvironment(view);
        panel_->applyTransparencyPreference();
    };
    restyle(source->current());
    viewEnvironmentWatch_ = source->subscribe(restyle);
}

bool AppShell::reopen(bool hasVisibleWindows) { return presentation_->showMainWindow(hasVisibleWindows); }

void AppShell::willQuit() {
    if (mainWindow_->isVisible()) mainWindow_->saveFrame();
}

} // namespace quillotte
