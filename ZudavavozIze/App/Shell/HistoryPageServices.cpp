#include "ZudavavozIze/App/Shell/HistoryPageServices.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/App/Shell/InsightsPageServices.h"
#include "ZudavavozIze/History/HistoryStoreBackend.h"
#include "ZudavavozIze/Insights/AppNameLookup.h"
#include "ZudavavozIze/Insights/InsightsPage.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <QDate>
#include <QFileDialog>
#include <QSaveFile>

#include <chrono>

namespace quillotte {

namespace {

// Until the shared export panel is in place: a save dialog on the window,
// named with the local date, that writes the file whole or not at all.
void presentExportDialog(const std::string& text, HistoryExportFormat format, QWidget* window) {
    auto* dialog = new QFileDialog(window, QStringLiteral("Export your history"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Export"));
    dialog->setMimeTypeFilters({QString::fromLatin1(mimeType(format).data())});
    dialog->selectFile(QStringLiteral("Quillotte history ") + QDate::currentDate().toString(Qt::ISODate) + "." +
                       QString::fromLatin1(fileExtension(format).data()));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [text](const QString& path) {
        QSaveFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(text.data(), qint64(text.size()));
            file.commit();
        }
    });
    dialog->open();
}

} // namespace

HistoryPage::Services historyPageServices(AppEnvironment& environment) {
    const AppServices& services = environment.services();
    AppSettings* settings = &environment.settings();
    HistoryPage::Services s;
    s.model.backend = HistoryStoreBackend::over(environment.historyStore());
    s.model.bus = environment.correctionEvents();
    s.model.labClock = services.continuousClock;
    s.model.recordFixThisUse = [settings] { settings->fixThisUses.set(settings->fixThisUses.get() + 1); };
    const WallClock* clock = services.wallClock;
    s.model.now = [clock] {
        return Date::fromUnixSeconds(std::chrono::duration<double>(clock->now().time_since_epoch()).count());
    };
    s.main = services.main;
    s.appName = appNameLookup();
    if (auto pasteboard = services.pasteboard)
        s.copyText = [pasteboard](const std::string& text) { HistoryPage::copyTextToPasteboard(*pasteboard, text); };
    const auto* engine = &environment.cleanupEngine;
    s.engineOptions = [engine] {
        return ReCleanLab::engineOptions([engine]() -> std::shared_ptr<CleanupEngine> {
            const auto& current = engine->get();
            return current && current->identifier() == "apple.on-device" ? current : nullptr;
        });
    };
    s.showsWhatChanged = [settings] { return settings->showsWhatChanged.get(); };
    s.setShowsWhatChanged = [settings](bool shown) { settings->showsWhatChanged.set(shown); };
    s.triggerName = [settings] { return settings->triggerDescriptor().name; };
    s.presentExport = &presentExportDialog;
    return s;
}

HistoryWindowController& historyWindow(AppEnvironment& environment) {
    // Never destroyed: its window may outlive the application object.
    static HistoryWindowController* controller = [&environment] {
        HistoryWindowController::Pages pages;
        pages.history = [history = historyPageServices(environment)] { return HistoryPage::make(history); };
        pages.insights = [insights = insightsPageServices(environment)] { return InsightsPage::make(insights); };
        pages.reloadInsights = [](QWidget* page) {
            if (auto model = InsightsPage::modelOf(page)) model->load();
        };
        return new HistoryWindowController(std::move(pages));
    }();
    return *controller;
}

} // namespace quillotte
