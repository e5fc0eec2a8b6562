/*
 * Collects what the History page needs as values and callbacks, and makes the process's one
 * history window from them. The page never sees the environment: it calls back for settings, time,
 * clipboard and export. The window's page factories copy these services, and the window takes over
 * the loading that the pages would otherwise do themselves. The settings and the wall clock are
 * captured as plain pointers, so both must outlive every page made from the struct.
 */
#include "ZudavavozIze/App/Shell/HistoryPageServices.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Hotkey/TriggerKeyName.h"
#include "DictationUI/Kit/AppDisplayName.h"
#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/App/EngineRegistry.h"
#include "ZudavavozIze/App/Shell/InsightsPageServices.h"
#include "ZudavavozIze/History/HistoryStoreBackend.h"
#include "ZudavavozIze/HistoryExport/HistoryExportPanel.h"
#include "ZudavavozIze/Insights/InsightsPage.h"
#include "ZudavavozIze/Personalization/PersonalizationCoordinator.h"
#include "ZudavavozIze/Settings/AppSettings.h"


#include <chrono>

namespace quillotte {

HistoryPage::Services historyPageServices(AppEnvironment& environment) {
    const AppServices& services = environment.services();
    AppSettings* settings = &environment.settings();
    HistoryPage::Services s;
    s.model.backend = HistoryStoreBackend::over(environment.store().historyStore());
    // The bus personalization learns from (the environment's own has no listener).
    const auto& personalization = environment.personalization();
    s.model.bus = personalization ? personalization->correctionBus() : environment.store().correctionEvents();
    s.model.lab = ReCleanLab{seconds(30)};
    s.model.labClock = services.continuousClock;
    // Reads the count and stores it one higher, so a stored 4 becomes 5.
    s.model.recordFixThisUse = [settings] { settings->fixThisUses.set(settings->fixThisUses.get() + 1); };
    std::weak_ptr<AppEnvironment> weak = environment.weak_from_this();
    // The coordinator holds the last inserted text apart from the store, and the menu bar offers a
    // paste while it is not empty. Erasing only the stored rows would leave that text within
    // reach.
    s.model.deletedAll = [weak] {
        if (auto env = weak.lock(); env && env->coordinator()) env->coordinator()->forgetLastDictation();
    };
    const WallClock* clock = services.wallClock;
    // Goes through seconds as a double, so fractions survive: 1500 milliseconds after the epoch
    // become 1.5, not 1.
    s.model.now = [clock] {
        return Date::fromUnixSeconds(std::chrono::duration<double>(clock->now().time_since_epoch()).count());
    };
    s.main = services.main;
    s.appName = [](const std::string& identifier) { return AppDisplayName::of(identifier); };
    // Without a pasteboard `copyText` stays unset, so whoever uses it has to test it first.
    if (auto pasteboard = services.pasteboard)
        s.copyText = [pasteboard](const std::string& text) { HistoryPage::copyTextToPasteboard(*pasteboard, text); };
    // The lab's engines are its own, never the session's: its on-device
    // model knows nothing of the speaker and obeys only the standard commands.
    s.engineOptions = [settings, engines = environment.cleanupServices()] {
        return ReCleanLab::engineOptions(
            [settings, &engines] { return EngineRegistry::makeLabOnDeviceEngine(*settings, engines); });
    };
    s.showsWhatChanged = [settings] { return settings->showsWhatChanged.get(); };
    s.setShowsWhatChanged = [settings](bool shown) { settings->showsWhatChanged.set(shown); };
    s.followHistory = environment.store().historyFollower();
    s.triggerName = [settings] { return TriggerKeyName::of(settings->triggerDescriptor()); };
    // Export reads the store directly; without one `presentExport` stays unset.
    if (auto store = environment.store().historyStore()) {
        MainExecutor* main = services.main;
        // A failure reaches the user as the page's own "Something went wrong".
        s.presentExport = [store, main](HistoryExportFormat format, QWidget* window, std::function<void(bool)> done) {
            HistoryExportPanel::presentExportPanel(
                store, format, window, *main,
                [done](const HistoryExportPanel::ExportOutcome& outcome) {
                    // `done` takes success while the panel reports failure, so the test is turned
                    // round: a failed outcome gives false, any other gives true.
                    done(!HistoryExportPanel::failed(outcome));
                },
                HistoryExportPanel::WriteFailure::toldByCaller);
        };
    }
    return s;
}

// The environment of the first call builds the window. Later calls return the same controller and
// leave their argument unused.
HistoryWindowController& historyWindow(AppEnvironment& environment) {
    // Never destroyed: its window may outlive the application object.
    static HistoryWindowController* controller = [&environment] {
        HistoryWindowController::Pages pages;
        // The window reads both itself, the history first.
        HistoryPage::Services history = historyPageServices(environment);
        // Must be off before the factory below copies the services; a page that also loaded itself
        // would read the store a second time.
        history.loadsWhenShown = false;
        InsightsPage::Services insights = insightsPageServices(environment);
        insights.readsWhenMade = false;
        // The services are captured by value, because the factory runs after this initializer has
        // returned and its locals are gone.
        pages.history = [history] { return HistoryPage::make(history); };
        pages.insights = [insights] { return InsightsPage::make(insights); };
        pages.main = environment.services().main;
        pages.loadHistory = [](QWidget* page) { return HistoryPage::load(page); };
        pages.loadInsightsOnce = [](QWidget* page) { return InsightsPage::loadUnlessLoaded(page); };
        // After a read in progress, which may be older than the switch.
        pages.reloadInsights = [](QWidget* page) {
            // A page without a model is passed over.
            if (auto model = InsightsPage::modelOf(page)) model->reload();
        };
        return new HistoryWindowController(std::move(pages));
    }();
    return *controller;
}

} // namespace quillotte
