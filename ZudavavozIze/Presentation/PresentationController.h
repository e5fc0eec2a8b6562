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

class AppSettings;

// Turns the presentation setting into what the desktop shows: the tray
// icon with its drop-down panel ("menuBarPanel"), or a regular window
// ("dockWindow"), with or without the tray icon. Installs and removes the
// icon, keeps the activation policy, routes every request to open a page
// to the panel or the window, names the host that shows the settings box,
// keeps the icon's symbol in step with the session and computes the status
// line of the window's toolbar. One per process; main thread only; made
// with make() so the observations can hold it weakly. The settings, the
// main executor and the hosts outlive it.
class PresentationController : public std::enable_shared_from_this<PresentationController> {
public:
    enum class Destination { home, history, insights, voice, settings };

    static std::shared_ptr<PresentationController> make(const AppSettings& settings, MainExecutor& main,
                                                        std::shared_ptr<const AppStatusSource> status,
                                                        StatusItemHosting& statusItem, HomePanelHosting& panel,
                                                        MainWindowHosting& mainWindow);

    // The process-wide instance, once made.
    static std::shared_ptr<PresentationController> shared();
    static void setShared(std::shared_ptr<PresentationController> controller);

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
    MainWindowHosting& mainWindow() { return mainWindow_; }
    HomePanelHosting& panel() { return panel_; }

private:
    PresentationController(const AppSettings& settings, MainExecutor& main,
                           std::shared_ptr<const AppStatusSource> status, StatusItemHosting& statusItem,
                           HomePanelHosting& panel, MainWindowHosting& mainWindow);
    void wire();
    void bringMainWindowForward(std::optional<MainWindowItem> item);

    const AppSettings& settings_;
    MainExecutor& main_;
    std::shared_ptr<const AppStatusSource> status_;
    StatusItemHosting& statusItem_;
    HomePanelHosting& panel_;
    MainWindowHosting& mainWindow_;
    platform::Logger log_{"Presentation"};
    Observable<AppPresentationMode> mode_{AppPresentationMode::menuBarPanel};
    Observable<bool> showsStatusItem_{true};
    Observable<bool> isPanelShown_{false};
    Observable<std::optional<HistoryWindowSection>> requestedHistorySection_;
};

} // namespace quillotte
