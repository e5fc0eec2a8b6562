/*
 * Joins the settings window to the running application. One stored set of dependencies serves two
 * forms of the window: installSettingsWindow fills it, and the sheet maker and showSettingsWindow
 * read it each time they are called. Both pass the map from settingsPaneBuilders to a new
 * SettingsWindow, and a pane's services are put together only when its builder runs. The builders
 * hold copies of the dependencies, but the raw pointers among them still point into the
 * application, so that must outlive the panes.
 */
#include "ZudavavozIze/SettingsWindow/SettingsWindowInstall.h"

#include "ZudavavozIze/Activation/ApplicationActivation.h"
#include "ZudavavozIze/HistoryExport/HistoryExportPanel.h"
#include "ZudavavozIze/SettingsWindow/AboutPane.h"
#include "ZudavavozIze/SettingsWindow/CleanupPane.h"
#include "ZudavavozIze/SettingsWindow/GeneralPane.h"
#include "ZudavavozIze/SettingsWindow/HistoryPane.h"
#include "ZudavavozIze/SettingsWindow/SoundsPane.h"
#include "ZudavavozIze/SettingsWindow/TriggerPane.h"
#include "ZudavavozIze/SettingsWindow/VoicePane.h"

#include <QPointer>

#include <chrono>

namespace quillotte {

namespace {

// One set for the process, created empty at the first call. Callers get a reference, so they see
// whatever the last installSettingsWindow assigned.
SettingsWindowDependencies& installed() {
    static SettingsWindowDependencies dependencies;
    return dependencies;
}

Date now() {
    return Date::fromUnixSeconds(
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// The switch has no default, so a compiler that checks enum switches can point out a kind added
// later.
HistoryPaneModel::ExportEnd endOf(HistoryExportPanel::ExportOutcome::Kind kind) {
    using K = HistoryExportPanel::ExportOutcome::Kind;
    using E = HistoryPaneModel::ExportEnd;
    switch (kind) {
    case K::cancelled: return E::cancelled;
    case K::written: return E::written;
    case K::notBuilt: return E::notBuilt;
    case K::notWritten: return E::notWritten;
    }
    // Reached only by a value outside the four cases; it counts as cancelled.
    return E::cancelled;
}

} // namespace

// d.settings must not be null, as it is dereferenced before any builder runs. Capturing &settings
// is sound after the return: settings is itself a reference, so the lambdas refer to the
// AppSettings object and not to a local variable.
SettingsWindow::Builders settingsPaneBuilders(const SettingsWindowDependencies& d) {
    SettingsWindow::Builders builders;
    AppSettings& settings = *d.settings;
    builders[SettingsPane::general] = [d, &settings] {
        GeneralPane::Services s;
        s.settings = &settings;
        s.loginItem = d.loginItem;
        s.executable = d.executable;
        s.setInsertionDenied = d.setInsertionDenied;
        s.runSetupAgain = d.runSetupAgain;
        // The pointer is copied into the getter, which reads the current value at each call. With
        // a null pointer the getter stays empty.
        if (const auto* decision = d.syncDecision) s.syncDecision = [decision] { return decision->get(); };
        if (const auto* activity = d.syncActivity)
            s.lastSyncSuccess = [activity] { return activity->get().lastSuccess; };
        s.locale = d.locale;
        if (d.openSettings) s.openSoundSettings = [open = d.openSettings] { open(SystemSettingsLink::soundInput); };
        s.readInputChannels = d.readInputChannels;
        s.cleanupModelIsMissing = d.cleanupModelIsMissing;
        s.speechModelIsBuilt = d.speechModelIsBuilt;
        return new GeneralPane(std::move(s));
    };
    builders[SettingsPane::voice] = [d, &settings] {
        VoicePane::Services s;
        s.settings = &settings;
        s.inputDevices = d.inputDevices;
        s.whisperModel = d.whisperModel;
        s.recommendedVariant = d.recommendedVariant;
        s.downloadWhisperModel = d.downloadWhisperModel;
        s.askRecommendedVariant = d.askRecommendedVariant;
        s.dataFolder = d.dataFolder;
        s.showVoicePage = d.showVoicePage;
        s.capability = d.capability;
        s.customModelStatus = d.customModelStatus;
        s.listeningFor = d.listeningFor;
        s.applyEngineConfiguration = d.applyEngineConfiguration;
        return new VoicePane(std::move(s));
    };
    builders[SettingsPane::trigger] = [d, &settings] {
        TriggerPane::Services s;
        s.settings = &settings;
        // Asked each time the pane is built, because the service may come to exist after
        // installation. A pane built before that gets null and keeps it until it is built again.
        s.editByVoiceProblem = d.editByVoiceProblem ? d.editByVoiceProblem() : nullptr;
        s.openSettings = d.openSettings;
        s.triggerIsDesktopShortcut = d.triggerIsDesktopShortcut;
        return new TriggerPane(std::move(s));
    };
    builders[SettingsPane::cleanup] = [d, &settings] {
        CleanupPane::Services s;
        s.settings = &settings;
        s.main = d.main;
        s.availability = d.cleanupAvailability;
        s.loadProblem = d.cleanupProblem;
        s.openHistory = d.openHistory;
        s.installedApplications = d.installedApplications;
        s.personalization = d.personalization;
        s.clock = d.clock;
        return new CleanupPane(std::move(s));
    };
    builders[SettingsPane::about] = [d, &settings] {
        return new AboutPane({&settings, d.versionText, d.showLicences});
    };
    builders[SettingsPane::sounds] = [&settings, preview = d.previewCue] { return new SoundsPane(settings, preview); };
    builders[SettingsPane::history] = [d, &settings] {
        HistoryPaneModel::Services s;
        s.settings = &settings;
        s.history = d.history;
        s.personalization = d.personalization;
        s.main = d.main;
        s.now = &now;
        s.erased = d.historyErased;
        s.followHistory = d.followHistory;
        // Copied out so that the export closure holds just these two; its shared pointer keeps the
        // history store alive as long as the closure. main is dereferenced when an export is
        // started, so it must be set by then.
        Executor* main = d.main;
        std::shared_ptr<HistoryStore> history = d.history;
        s.exportPanel = [main, history](HistoryExportFormat format,
                                        std::function<void(HistoryPaneModel::ExportEnd)> done) {
            HistoryExportPanel::presentExportPanel(
                history, format, nullptr, *main,
                [done](const HistoryExportPanel::ExportOutcome& outcome) { done(endOf(outcome.kind)); });
        };
        s.importPanel = [](std::function<void(std::optional<std::string>)> chosen) {
            HistoryExportPanel::runImportPanel(nullptr, std::move(chosen));
        };
        s.syncDecision = d.syncDecision;
        s.entitledContainers = d.entitledContainers;
        s.cloudAccount = d.cloudAccount;
        s.syncActivity = d.syncActivity;
        s.recheckCloudAccount = d.recheckCloudAccount;
        s.locale = d.locale;
        return new HistoryPane(HistoryPaneModel::make(std::move(s)), settings);
    };
    return builders;
}

// Returned by reference so that installSettingsWindow can assign it in place. Calling it while
// empty throws std::bad_function_call, so test it first.
std::function<QWidget*(std::function<void()>)>& settingsSheetMaker() {
    static std::function<QWidget*(std::function<void()>)> maker;
    return maker;
}

// A second call replaces the set for windows made afterwards; the builders of a window already
// open keep their earlier copies.
void installSettingsWindow(SettingsWindowDependencies dependencies) {
    installed() = std::move(dependencies);
    settingsSheetMaker() = [](std::function<void()> close) -> QWidget* {
        const auto& d = installed();
        // Tested before *d.settings is touched, since that pointer may dangle once the application
        // is gone.
        if (d.isLive && !d.isLive()) return nullptr;
        // The sheet has no open-window count of its own.
        return new SettingsWindow(*d.settings, SettingsWindowModel::Presentation::sheet, d.hooks,
                                  settingsPaneBuilders(d), std::move(close));
    };
}

SettingsWindow* showSettingsWindow() {
    // The QPointer turns null when the window is destroyed, which closing brings about through
    // WA_DeleteOnClose. Two calls in a row return the same window; a call after it was closed and
    // deleted builds a new one from the current dependencies.
    static QPointer<SettingsWindow> window;
    const auto& d = installed();
    if (!d.settings || (d.isLive && !d.isLive())) return nullptr;
    if (!window) {
        window = new SettingsWindow(*d.settings, SettingsWindowModel::Presentation::window, d.hooks,
                                    settingsPaneBuilders(d));
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    ApplicationActivation::bringForward(window);
    return window;
}

} // namespace quillotte
