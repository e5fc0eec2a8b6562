#pragma once

#include "DictationData/Records/HistoryExportFormat.h"

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Task.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QFileDialog;

namespace quillotte {

class HistoryStore;

// The desktop's file dialogs through which the history leaves and enters
// the application (the portal's where the session has one, else Qt's own).
// The export asks where to save, then writes every dictation straight into
// the file a page at a time, so no history is too long and none is cut
// short; the file takes its name only when it is whole. Main thread; the
// dialogs are shown with open(), never with a nested event loop.
namespace HistoryExportPanel {

// "Quillotte history 2024-03-09.md": the ISO 8601 date of `now` in UTC,
// whatever the user's time zone (just after local midnight east of UTC it
// is still the day before).
std::string defaultExportFileName(HistoryExportFormat format, Date now);
// The MIME type the save dialog allows: the format's own; for Markdown
// plain text when the system knows no Markdown type.
std::string exportMimeType(HistoryExportFormat format);

// The save dialog, not yet shown, with the default file name.
QFileDialog* makeExportPanel(HistoryExportFormat format, Date now, QWidget* parent);

struct ExportOutcome {
    enum class Kind {
        cancelled,  // nothing written, nothing logged
        written,    // every dictation is in the file
        notBuilt,   // the store could not make the export; nothing written
        notWritten, // the file could not be written; the alert was shown
    };
    Kind kind = Kind::cancelled;
    std::int64_t dictations = 0;
    // User-perceived characters written, not bytes.
    std::int64_t characters = 0;
    std::string path;
};
using ExportDone = std::function<void(const ExportOutcome&)>;

// Who tells the user that the file could not be written: the alert below,
// or the caller, which shows the failure in its own place.
enum class WriteFailure { alerted, toldByCaller };
// True when the export was wanted and did not reach the file.
bool failed(const ExportOutcome& outcome);

// Asks where to save the export and writes it there. With a window the
// dialog and the failure alert are modal to that window; without one they
// are modal to the application, which is brought to the front first.
// `done` runs on the main executor when the user cancelled or the export ended.
void presentExportPanel(std::shared_ptr<HistoryStore> store, HistoryExportFormat format, QWidget* window,
                        Executor& main, ExportDone done, WriteFailure told = WriteFailure::alerted);

// Writes every dictation to `path`: logs "exported N characters as json"
// in the category "HistoryExport", or logs the failure and, when `told` is
// `alerted`, shows the alert on `window` (or the application, without one).
// A build failure of the store is the caller's to tell.
Task<ExportOutcome> writeExport(std::shared_ptr<HistoryStore> store, HistoryExportFormat format, std::string path,
                                QPointer<QWidget> window, WriteFailure told = WriteFailure::alerted);

// The alert that the export could not be written, shown with open().
void showWriteFailure(QWidget* window);

// The open dialog for one JSON history file, not yet shown, titled and
// (in Qt's own dialog) showing "Choose the history JSON to import.".
QFileDialog* makeImportPanel(QWidget* parent);
// Asks for the history file to import; `chosen` gets its path, or nothing
// when the user cancelled. The application is brought to the front first.
void runImportPanel(QWidget* parent, std::function<void(std::optional<std::string>)> chosen);

} // namespace HistoryExportPanel

} // namespace quillotte
