#pragma once

#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationUI/History/HistoryWindowView.h"
#include "DictationUI/Home/HomeStatus.h"
#include "DictationUI/Shell/StatusReadoutState.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Presentation/AppStatusSource.h"
#include "ZudavavozIze/Presentation/PresentationHosts.h"
#include "ZudavavozIze/Settings/AppPresentationMode.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace quillotte {

class AppEnvironment;
class AppFormattingCenter;
class HistoryBackend;
class HomeModel;
class HomePanelController;
class MainWindowController;
class StatusItemController;
class TrayMenu;
namespace platform {
class PanelWindowServices;
}

// Turns the presentation setting into what the desktop shows: the tray
// icon with its drop-down panel ("menuBarPanel"), or a regular window
// ("dockWindow"), with or without the tray icon. Installs and removes the
// icon, keeps the activation policy, routes every request to open a page
// to the panel or the window, names the host that shows the settings box,
// keeps the icon's symbol in step with the session and computes the status
// line of the window's toolbar. Made from the environment, it makes the
// tray icon, the home model, the main window over that model and the panel
// that shares the window's selection, and owns them. One per process; main
// thread only; made with make() so the observations can hold it weakly.
// The environment and the tray menu outlive it.
class PresentationController : public std::enable_shared_from_this<PresentationController> {
public:
    enum class Destination { home, history, insights, voice, settings };

    // The home model reads `backend`, else the environment's history store
    // when it is open, else nothing. `menu` is the icon's right-click menu;
    // `formatting` the next-dictation kind menu the pages show (none hides it).
    // Both are handed in: a tray icon hosts no view to build its menu or run
    // launch hooks in (the set-up opener is handed to the root where the shell
    // is built), and Qt's views have no environment to read the center from.
    static std::shared_ptr<PresentationController> make(AppEnvironment& environment, TrayMenu& menu,
                                                        AppFormattingCenter* formatting = nullptr,
                                                        std::shared_ptr<HistoryBackend> backend = nullptr);

    // The three surfaces, each made in its turn at the creation: the
    // window over the home model, then the panel over the same model and
    // the window's selection.
    struct Makers {
        std::function<std::unique_ptr<StatusItemHosting>()> statusItem;
        std::function<std::unique_ptr<MainWindowHosting>(std::shared_ptr<HomeModel> home)> mainWindow;
        std::function<std::unique_ptr<HomePanelHosting>(std::shared_ptr<HomeModel> home,
                                                        MainWindowSelection& selection)>
            panel;
    };
    static std::shared_ptr<PresentationController> makeForTesting(AppEnvironment& environment, Makers makers,
                                                                  std::shared_ptr<HistoryBackend> backend = nullptr);

    // The process-wide instance, once made.
    static std::shared_ptr<PresentationController> shared();
    static void setShared(std::shared_ptr<PresentationController> controller);
    // Lets the instance go while the application object its windows belong
    // to still exists; a later shared() answers none.
    static void releaseShared();

    void apply(bool isLaunch);
    // Takes no scene actions: Qt has no window scenes whose actions a view
    // could hand over, and the routing never needed them.
    void open(Destination destination);
    // A second start of the application: in the window presentation the
    // window comes forward and the answer is false; in the tray presentation
    // nothing changes and the answer is the flag given.
    bool showMainWindow(bool hasVisibleWindows);
    void showVoicePage();
    // The status readout of the window's toolbar and the panel: what the
    // session does, or what keeps dictation from working (tracked).
    HomeStatus statusLine() const;
    // The done line's detail: "+12 words", "+1 word", then ", raw
    // transcript" when the text went in raw. The home status model, which
    // may not reach the application, builds the same line with it.
    static std::string doneDetail(std::int64_t wordCount, bool wasRaw) {
        return HomeStatus::doneDetail(wordCount, wasRaw);
    }
    // The readout's symbol, title and spoken detail of a status.
    static StatusReadoutState readoutOf(const HomeStatus& status);

    // The two observations the delegate arms at launch.
    void trackPresentationSettings();
    void refreshStatusSymbol();
    // Told the status line whenever the icon's symbol is refreshed.
    std::function<void(const StatusReadoutState&)> onStatusLine;

    AppPresentationMode mode() const { return mode_.get(); }
    bool showsStatusItem() const { return showsStatusItem_.get(); }
    bool isPanelShown() const { return isPanelShown_.get(); }
    // A section (history or insights) the history window is asked to show;
    // none at first. Whoever asks the window for a section sets it; the
    // window shows that section and clears it.
    Observable<std::optional<HistoryWindowSection>>& requestedHistorySection() { return requestedHistorySection_; }
    AppEnvironment& environment() const { return environment_; }
    MainWindowHosting& mainWindow() { return *mainWindow_; }
    HomePanelHosting& panel() { return *panel_; }
    const std::shared_ptr<HomeModel>& homeModel() const { return homeModel_; }

    // The desktop's own surfaces, as make() made them; null when made for testing.
    StatusItemController* statusItemController() const { return desktop_.statusItem; }
    MainWindowController* mainWindowController() const { return desktop_.mainWindow; }
    HomePanelController* panelController() const { return desktop_.panel; }

private:
    struct Desktop {
        StatusItemController* statusItem = nullptr;
        MainWindowController* mainWindow = nullptr;
        HomePanelController* panel = nullptr;
    };

    explicit PresentationController(AppEnvironment& environment);
    static std::shared_ptr<PresentationController> create(AppEnvironment& environment, Makers makers,
                                                          std::shared_ptr<HistoryBackend> backend);
    void wire();
    void bringMainWindowForward(std::optional<MainWindowItem> item);

    AppEnvironment& environment_;
    std::shared_ptr<const AppStatusSource> status_;
    // Watches presses outside the panel; outlives the panel that uses it.
    std::unique_ptr<platform::PanelWindowServices> panelWindows_;
    std::unique_ptr<StatusItemHosting> statusItem_;
    // The window before the panel, so the panel goes first on destruction:
    // it holds the window's selection to the end.
    std::unique_ptr<MainWindowHosting> mainWindow_;
    std::unique_ptr<HomePanelHosting> panel_;
    std::shared_ptr<HomeModel> homeModel_;
    Desktop desktop_;
    platform::Logger log_{"Presentation"};
    Observable<AppPresentationMode> mode_{AppPresentationMode::menuBarPanel};
    Observable<bool> showsStatusItem_{true};
    Observable<bool> isPanelShown_{false};
    Observable<std::optional<HistoryWindowSection>> requestedHistorySection_;
};

} // namespace quillotte
