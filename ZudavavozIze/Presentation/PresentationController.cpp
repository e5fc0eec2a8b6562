#include "ZudavavozIze/Presentation/PresentationController.h"

#include "ZudavavozIze/Presentation/ActivationPolicy.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <vector>

namespace quillotte {

namespace {

std::shared_ptr<PresentationController>& slot() {
    static std::shared_ptr<PresentationController> instance;
    return instance;
}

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
    return std::nullopt;
}

} // namespace

std::shared_ptr<PresentationController> PresentationController::shared() { return slot(); }

void PresentationController::setShared(std::shared_ptr<PresentationController> controller) {
    if (!slot()) slot() = std::move(controller);
}

PresentationController::PresentationController(const AppSettings& settings, MainExecutor& main,
                                               std::shared_ptr<const AppStatusSource> status,
                                               StatusItemHosting& statusItem, HomePanelHosting& panel,
                                               MainWindowHosting& mainWindow)
    : settings_(settings), main_(main), status_(std::move(status)), statusItem_(statusItem), panel_(panel),
      mainWindow_(mainWindow) {}

std::shared_ptr<PresentationController>
PresentationController::make(const AppSettings& settings, MainExecutor& main, std::shared_ptr<const AppStatusSource> status,
                             StatusItemHosting& statusItem, HomePanelHosting& panel, MainWindowHosting& mainWindow) {
    std::shared_ptr<PresentationController> controller(
        new PresentationController(settings, main, std::move(status), statusItem, panel, mainWindow));
    controller->wire();
    return controller;
}

void PresentationController::wire() {
    const AppSettings& settings = settings_;
    mode_.set(settings.presentationMode.get());
    showsStatusItem_.set(mode_.get() != AppPresentationMode::dockWindow || settings.keepsMenuBarIconInDock.get());
    std::weak_ptr<PresentationController> weak = weak_from_this();
    statusItem_.onLeftClick = [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (self->panel_.isShown())
            self->panel_.hide();
        else
            self->panel_.show(std::nullopt);
    };
    panel_.bodyMetrics = [weak] {
        auto self = weak.lock();
        return self ? self->mainWindow_.panelBody() : PanelBody{1080, 680, 52};
    };
    panel_.onVisibilityChange = [weak](bool shown) {
        auto self = weak.lock();
        if (!self) return;
        self->isPanelShown_.set(shown);
        self->statusItem_.setHighlighted(shown);
        self->log_.info("panel %{public}s", shown ? "shown" : "hidden");
    };
    mainWindow_.selection().presenter.set(
        mode_.get() == AppPresentationMode::menuBarPanel ? MainWindowPresenter::panel : MainWindowPresenter::window);
}

void PresentationController::apply(bool isLaunch) {
    const AppSettings& settings = settings_;
    const AppPresentationMode next = settings.presentationMode.get();
    const bool changed = isLaunch || next != mode_.get();
    mode_.set(next);
    const bool inMenuBar = next == AppPresentationMode::menuBarPanel;
    mainWindow_.selection().presenter.set(inMenuBar ? MainWindowPresenter::panel : MainWindowPresenter::window);
    showsStatusItem_.set(inMenuBar || settings.keepsMenuBarIconInDock.get());
    ActivationPolicy::presentsInMenuBar = inMenuBar;
    ActivationPolicy::update();
    if (showsStatusItem_.get()) {
        statusItem_.install();
        statusItem_.setSymbol(status_->menuBarSymbolName(), status_->menuBarAccessibilityTitle());
    } else {
        statusItem_.uninstall();
        panel_.hide();
    }
    if (!inMenuBar && changed) {
        panel_.hide();
        bringMainWindowForward(std::nullopt);
    }
    log_.notice("presentation %{public}s, status item %{bool,public}d", caseName(next), showsStatusItem_.get());
}

void PresentationController::bringMainWindowForward(std::optional<MainWindowItem> item) {
    mainWindow_.showMainWindow(item);
}

void PresentationController::open(Destination destination) {
    const std::optional<MainWindowItem> page = pageOf(destination);
    const bool inPanel = mode_.get() == AppPresentationMode::menuBarPanel;
    if (inPanel) {
        panel_.show(page);
    } else {
        panel_.hide();
        mainWindow_.showMainWindow(page);
    }
    if (destination != Destination::settings) return;
    // The settings show in the host just brought forward, whichever host
    // showed them last (the window's own row may have named the window
    // while the panel is what is on screen now): else they would open
    // where nothing is on screen, and the request would seem to do nothing.
    MainWindowSelection& selection = mainWindow_.selection();
    selection.presenter.set(inPanel ? MainWindowPresenter::panel : MainWindowPresenter::window);
    selection.isShowingSettings.set(true);
}

bool PresentationController::showMainWindow(bool hasVisibleWindows) {
    // A second start stands in for the click on a Dock icon there is none of.
    if (mode_.get() == AppPresentationMode::menuBarPanel) return hasVisibleWindows;
    bringMainWindowForward(std::nullopt);
    return false;
}

void PresentationController::showVoicePage() {
    mainWindow_.selection().isShowingSettings.set(false);
    open(Destination::voice);
}

HomeStatus PresentationController::statusLine() const { return status_->homeStatus(); }

StatusReadoutState PresentationController::readoutOf(const HomeStatus& status) {
    return StatusReadoutState{status.symbolName, status.title, status.detail};
}

void PresentationController::trackPresentationSettings() {
    std::weak_ptr<PresentationController> weak = weak_from_this();
    MainExecutor* main = &main_;
    trackObservation(
        [this] {
            const AppSettings& settings = settings_;
            return std::make_pair(settings.presentationMode.get(), settings.keepsMenuBarIconInDock.get());
        },
        [weak, main] {
            main->post([weak] {
                auto self = weak.lock();
                if (!self) return;
                self->apply(false);
                self->trackPresentationSettings();
            });
        });
}

void PresentationController::refreshStatusSymbol() {
    std::weak_ptr<PresentationController> weak = weak_from_this();
    MainExecutor* main = &main_;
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
    statusItem_.setSymbol(shown.symbol, shown.label);
    if (onStatusLine) onStatusLine(shown.readout);
}

} // namespace quillotte
