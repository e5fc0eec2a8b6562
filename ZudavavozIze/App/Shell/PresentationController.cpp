/*
 * Decides which surface the user sees, the tray icon with its panel or the main window, and routes
 * requests for pages and settings to it. make() prepares makers for the real desktop surfaces and
 * hands them to create(), which runs them in order and calls wire() to connect icon, panel and
 * window through callbacks. apply() then brings the desktop in line with the settings, and the two
 * tracking methods repeat their work after a change. The window's selection is the shared state:
 * the panel is made over the same one, so a presenter set there counts for both.
 */
#include "ZudavavozIze/App/Shell/PresentationController.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationUI/Design/ViewEnvironment.h"
#include "Platform/Panel/X11PanelWindowServices.h"
#include "Platform/Session/DesktopSession.h"
#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/App/EnvironmentPresentation.h"
#include "ZudavavozIze/App/Shell/MainWindowController.h"
#include "ZudavavozIze/App/Shell/ShellPageRegistry.h"
#include "ZudavavozIze/App/Shell/ShellPages.h"
#include "ZudavavozIze/App/Shell/StatusItemController.h"
#include "ZudavavozIze/App/Tray/TrayIcon.h"
#include "ZudavavozIze/History/HistoryStoreBackend.h"
#include "ZudavavozIze/Home/HomeModel.h"
#include "ZudavavozIze/Panel/HomePanelController.h"
#include "ZudavavozIze/Presentation/ActivationPolicy.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <vector>

namespace quillotte {

namespace {

// Returns a reference to the one stored pointer, so callers can fill or reset it in place.
std::shared_ptr<PresentationController>& slot() {
    static std::shared_ptr<PresentationController> instance;
    return instance;
}

// The settings are no page of their own: they answer none, and open() raises them through the
// selection instead.
std::optional<MainWindowItem> pageOf(PresentationController::Destination destination) {
    using D = PresentationController::Destination;
    switch (destination) {
    case D::home:
        return MainWindowItem::home;
    case D::history:
        return MainWindowItem::history;
    case D::insights:
        return MainWindowItem::insights;
    case D::voice:
        return MainWindowItem::voice;
    case D::settings:
        return std::nullopt;
    }
    // Only a value outside the enumeration gets here.
    return std::nullopt;
}

} // namespace

std::shared_ptr<PresentationController> PresentationController::shared() { return slot(); }

// The first instance stays: while one is stored, a later one is ignored, and only releaseShared()
// makes room for another.
void PresentationController::setShared(std::shared_ptr<PresentationController> controller) {
    if (!slot()) slot() = std::move(controller);
}

// Drops only this reference; the controller lives on while someone else still holds one.
void PresentationController::releaseShared() { slot().reset(); }

// The environment must already be owned by a shared_ptr, or shared_from_this() throws here.
PresentationController::PresentationController(AppEnvironment& environment)
    : environment_(environment), status_(std::make_shared<EnvironmentPresentation>(environment.shared_from_this())) {}

std::shared_ptr<PresentationController> PresentationController::create(AppEnvironment& environment, Makers makers,
                                                                       std::shared_ptr<HistoryBackend> backend) {
    // The constructor is private, so make_shared can't reach it. Wiring waits until this pointer
    // exists, because weak_from_this() gives an empty pointer inside the constructor and the
    // callbacks would then do nothing.
    std::shared_ptr<PresentationController> controller(new PresentationController(environment));
    controller->statusItem_ = makers.statusItem();
    if (!backend) backend = HistoryStoreBackend::over(environment.store().historyStore());
    controller->homeModel_ = std::make_shared<HomeModel>(std::move(backend), environment.settings().dailyGoal.get());
    controller->mainWindow_ = makers.mainWindow(controller->homeModel_);
    controller->panel_ = makers.panel(controller->homeModel_, controller->mainWindow_->selection());
    controller->wire();
    return controller;
}

std::shared_ptr<PresentationController>
PresentationController::makeForTesting(AppEnvironment& environment, Makers makers,
                                       std::shared_ptr<HistoryBackend> backend) {
    return create(environment, std::move(makers), std::move(backend));
}

std::shared_ptr<PresentationController> PresentationController::make(AppEnvironment& environment, TrayMenu& menu,
                                                                     AppFormattingCenter* formatting,
                                                                     std::shared_ptr<HistoryBackend> backend) {
    // The makers run inside create(); what they make is recorded here.
    Desktop desktop;
    // Held here while create() runs, as there is no controller to own it yet; it moves into the
    // controller at the end.
    std::unique_ptr<platform::PanelWindowServices> panelWindows;
    // The pages go into the process's one view registry, beside the settings' panes.
    std::shared_ptr<ShellPageRegistry> pages(&ViewRegistry::shared(), [](ShellPageRegistry*) {});
    Makers makers;
    makers.statusItem = [&] {
        auto item = std::make_unique<StatusItemController>(menu);
        desktop.statusItem = item.get();
        return item;
    };
    makers.mainWindow = [&](std::shared_ptr<HomeModel> home) {
        // The pages are registered before the factories are built over the same registry. The
        // shared pointer to it has an empty deleter, so dropping the last copy leaves the
        // process's registry alone.
        registerShellPages(*pages, environment, formatting, std::move(home));
        AppSettings& settings = environment.settings();
        auto window = std::make_unique<MainWindowController>(settings, environment.services().defaults,
                                                             ShellPages::factories(settings, pages));
        desktop.mainWindow = window.get();
        return window;
    };
    makers.panel = [&](std::shared_ptr<HomeModel> home, MainWindowSelection& selection) {
        MainExecutor& main = *environment.services().main;
        // On a Wayland session an X server (XWayland) sees only its own clients'
        // presses: watching it would miss the clicks that should close the panel.
        using Made = tl::expected<std::unique_ptr<platform::X11PanelWindowServices>, std::string>;
        // On Wayland the X11 services are not even tried. The ready-made error takes the same path
        // as a failed create(): a notice is logged and the panel gets a null pointer.
        Made windows =
            platform::DesktopSession::current() == platform::DesktopSessionType::wayland
                ? Made(tl::unexpected(std::string("a Wayland session tells no application of presses elsewhere")))
                : platform::X11PanelWindowServices::create(main);
        if (windows)
            panelWindows = std::move(*windows);
        else
            environment.log().notice("nothing outside the application closes the panel: %{public}s",
                                     windows.error().c_str());
        HomePanelController::Services services;
        // Null when presses elsewhere can't be watched. Otherwise the pointer stays good after the
        // later move into the controller, since moving a unique_ptr leaves the object where it is.
        services.windows = panelWindows.get();
        std::weak_ptr<AppEnvironment> weak = environment.shared_from_this();
        // The callbacks hold the environment weakly; once it is gone, this one and the next answer
        // false and the others do nothing.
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
        // The model is held weakly too, so this callback does not keep it alive. The load is
        // started detached: the panel does not wait for it.
        services.reloadHome = [weak, model = std::weak_ptr(home), main = &main] {
            auto env = weak.lock();
            if (!env) return;
            const WallClock* wall = env->services().wallClock;
            const Date now =
                Date::fromUnixSeconds(std::chrono::duration<double>(wall->now().time_since_epoch()).count());
            spawnDetached(*main, HomeModel::load(model, now));
        };
        auto panel = std::make_unique<HomePanelController>(
            selection, ShellPages::factories(environment.settings(), pages), std::move(services));
        desktop.panel = panel.get();
        return panel;
    };
    // The makers run inside this call, so the pointers in `desktop` are set only once it returns.
    std::shared_ptr<PresentationController> controller = create(environment, std::move(makers), std::move(backend));
    // These pointers own nothing; the objects belong to the controller's own surface members.
    controller->desktop_ = desktop;
    controller->panelWindows_ = std::move(panelWindows);
    std::weak_ptr<PresentationController> weak = controller;
    // Set only now because it needs the finished controller. The capture is weak since the
    // controller owns the panel: a strong one would form a cycle, and neither would be freed.
    desktop.panel->anchorRect = [weak]() -> std::optional<QRect> {
        auto self = weak.lock();
        TrayIcon* icon = self ? self->desktop_.statusItem->icon() : nullptr;
        return icon ? icon->geometry() : std::nullopt;
    };
    // Where a tray of XEmbed icons moves the icon, a shown panel follows.
    desktop.panel->anchorWindow = [weak]() -> std::optional<platform::NativeWindowId> {
        auto self = weak.lock();
        TrayIcon* icon = self ? self->desktop_.statusItem->icon() : nullptr;
        return icon ? icon->nativeWindow() : std::nullopt;
    };
    return controller;
}

// Sets the starting state and the callbacks but installs no icon and shows no window; that is left
// to apply().
void PresentationController::wire() {
    const AppSettings& settings = environment_.settings();
    mode_.set(settings.presentationMode.get());
    // False in one case only: the window presentation with the keep-icon setting off. In the tray
    // presentation the setting does not count, as the icon is the way to the panel.
    showsStatusItem_.set(mode_.get() != AppPresentationMode::dockWindow || settings.keepsMenuBarIconInDock.get());
    std::weak_ptr<PresentationController> weak = weak_from_this();
    // A left click toggles the panel. Showing it this way names no page.
    statusItem_->onLeftClick = [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (self->panel_->isShown())
            self->panel_->hide();
        else
            self->panel_->show(std::nullopt);
    };
    // Asked through the window each time, so the panel follows its present size. The fixed body,
    // 1080 x 680 under a chrome of 52, serves only when the controller is gone.
    panel_->bodyMetrics = [weak] {
        auto self = weak.lock();
        return self ? self->mainWindow_->panelBody() : PanelBody{1080, 680, 52};
    };
    // The flag and the icon's highlight change only here, on the panel's own report, so code that
    // shows or hides the panel need not set them.
    panel_->onVisibilityChange = [weak](bool shown) {
        auto self = weak.lock();
        if (!self) return;
        self->isPanelShown_.set(shown);
        self->statusItem_->setHighlighted(shown);
        self->log_.info("panel %{public}s", shown ? "shown" : "hidden");
    };
    mainWindow_->selection().presenter.set(
        mode_.get() == AppPresentationMode::menuBarPanel ? MainWindowPresenter::panel : MainWindowPresenter::window);
}

void PresentationController::apply(bool isLaunch) {
    const AppSettings& settings = environment_.settings();
    const AppPresentationMode next = settings.presentationMode.get();
    // Compared before mode_ is overwritten. At launch wire() has already stored the same mode, so
    // without isLaunch the comparison would be false and the window presentation would start with
    // no window.
    const bool changed = isLaunch || next != mode_.get();
    mode_.set(next);
    const bool inMenuBar = next == AppPresentationMode::menuBarPanel;
    mainWindow_->selection().presenter.set(inMenuBar ? MainWindowPresenter::panel : MainWindowPresenter::window);
    showsStatusItem_.set(inMenuBar || settings.keepsMenuBarIconInDock.get());
    ActivationPolicy::presentsInMenuBar = inMenuBar;
    ActivationPolicy::update();
    if (showsStatusItem_.get()) {
        // Runs at each apply() that wants the icon, also when it is already there, so install()
        // has to bear repeated calls.
        statusItem_->install();
        statusItem_->setSymbol(status_->menuBarSymbolName(), status_->menuBarAccessibilityTitle());
    } else {
        statusItem_->uninstall();
        // With the icon gone the panel has nothing to hang from, so it goes too.
        panel_->hide();
    }
    // Switching only the keep-icon setting leaves `changed` false, so the window does not jump
    // forward. A change to the tray presentation does not hide a main window that is open.
    if (!inMenuBar && changed) {
        panel_->hide();
        bringMainWindowForward(std::nullopt);
    }
    log_.notice("presentation %{public}s, status item %{bool,public}d", caseName(next), showsStatusItem_.get());
}

void PresentationController::bringMainWindowForward(std::optional<MainWindowItem> item) {
    mainWindow_->showMainWindow(item);
}

void PresentationController::open(Destination destination) {
    // For the settings this is none, so the host comes up without being asked for a page.
    const std::optional<MainWindowItem> page = pageOf(destination);
    const bool inPanel = mode_.get() == AppPresentationMode::menuBarPanel;
    if (inPanel) {
        panel_->show(page);
    } else {
        panel_->hide();
        mainWindow_->showMainWindow(page);
    }
    if (destination != Destination::settings) return;
    // The settings show in the host just brought forward, whichever host
    // showed them last (the window's own row may have named the window
    // while the panel is what is on screen now): else they would open
    // where nothing is on screen, and the request would seem to do nothing.
    MainWindowSelection& selection = mainWindow_->selection();
    // The presenter is set before the flag, so whoever reacts to the flag already finds the right
    // host named.
    selection.presenter.set(inPanel ? MainWindowPresenter::panel : MainWindowPresenter::window);
    selection.isShowingSettings.set(true);
}

bool PresentationController::showMainWindow(bool hasVisibleWindows) {
    // A second start stands in for the click on a Dock icon there is none of.
    if (mode_.get() == AppPresentationMode::menuBarPanel) return hasVisibleWindows;
    // Passes no page, so the window comes back on the one last selected.
    bringMainWindowForward(std::nullopt);
    return false;
}

void PresentationController::showVoicePage() {
    // open() leaves this flag alone for ordinary pages, so settings that were showing would
    // otherwise stay up when the voice page is asked for.
    mainWindow_->selection().isShowingSettings.set(false);
    open(Destination::voice);
}

HomeStatus PresentationController::statusLine() const { return status_->homeStatus(); }

StatusReadoutState PresentationController::readoutOf(const HomeStatus& status) {
    return StatusReadoutState{status.symbolName, status.title, status.detail};
}

// Watches the two settings apply() depends on. After a change the posted task applies them and
// calls this method again to watch for the next one; without that call later changes would go
// unnoticed.
void PresentationController::trackPresentationSettings() {
    std::weak_ptr<PresentationController> weak = weak_from_this();
    MainExecutor* main = environment_.services().main;
    trackObservation(
        [this] {
            // The pair itself is not used: reading both values inside the tracking is what makes a
            // change to either count.
            const AppSettings& settings = environment_.settings();
            return std::make_pair(settings.presentationMode.get(), settings.keepsMenuBarIconInDock.get());
        },
        [weak, main] {
            // The task holds the controller weakly, so one still queued when the controller goes
            // does nothing.
            main->post([weak] {
                auto self = weak.lock();
                if (!self) return;
                self->apply(false);
                self->trackPresentationSettings();
            });
        });
}

// Reads symbol, label and readout under tracking, then passes them on. A change to what was read
// posts another run, which reads afresh and arms the tracking again.
void PresentationController::refreshStatusSymbol() {
    std::weak_ptr<PresentationController> weak = weak_from_this();
    MainExecutor* main = environment_.services().main;
    struct Shown {
        std::string symbol, label;
        StatusReadoutState readout;
    };
    // The readout is read inside the tracking, so it follows its inputs too.
    const Shown shown = trackObservation(
        [this] {
            return Shown{status_->menuBarSymbolName(), status_->menuBarAccessibilityTitle(), readoutOf(statusLine())};
        },
        [weak, main] {
            main->post([weak] {
                if (auto self = weak.lock()) self->refreshStatusSymbol();
            });
        });
    // Sent without asking whether the icon is installed; apply() sets the symbol again after
    // install().
    statusItem_->setSymbol(shown.symbol, shown.label);
    // The listener is optional: with none set, only the icon is refreshed.
    if (onStatusLine) onStatusLine(shown.readout);
}

} // namespace quillotte
