/*
 * Shows the save and open dialogs without blocking and runs the export as a coroutine. Choosing a
 * file spawns exportThenReport on the main executor; it awaits writeExport and hands the outcome
 * to the caller's callback, while a cancelled dialog hands over an outcome directly. writeExport
 * streams the store's text through a sink into an AtomicTextFile and sorts failures into those of
 * the store and those of the file. Since results arrive by signal after the presenting call has
 * returned, the handlers own copies of what they need and share a flag that marks the dialog as
 * answered.
 */
#include "ZudavavozIze/HistoryExport/HistoryExportPanel.h"

#include "ZudavavozIze/HistoryExport/AtomicTextFile.h"

#include "DictationData/History/HistoryStore.h"

#include "DictationCore/Calendar/InternetDateTime.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Text/Graphemes.h"

#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Activation/ApplicationActivation.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QMimeDatabase>

#include <fmt/format.h>

#include <chrono>

namespace quillotte::HistoryExportPanel {

namespace {

const platform::Logger& log() {
    static const platform::Logger logger("HistoryExport");
    return logger;
}

Date currentDate() {
    return Date::fromUnixSeconds(
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
}

// Modal to the window when there is one, else to the application, which
// then comes to the front with the dialog. Never a nested event loop.
void showModal(QDialog* dialog, QWidget* window) {
    // open() returns at once, so the answer can come only through the dialog's signals, which must
    // be connected before this call.
    if (window) return dialog->open();
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    ApplicationActivation::bringForward(dialog);
}

// Qt's own dialog takes the message as a line of its own under the rest; a
// portal's dialog has no place for one.
void addMessage(QFileDialog& dialog, const QString& text, const QString& name) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    if (!grid) return;
    auto* message = new QLabel(text, &dialog);
    message->setObjectName(name);
    // rowCount() is the first free row: in a grid with rows 0 to 3 the label goes into row 4,
    // across the full width.
    grid->addWidget(message, grid->rowCount(), 0, 1, grid->columnCount());
}

// The parameters are taken by value because the coroutine goes on after the dialog, and the
// handler that started it, are gone. `done` may be empty; otherwise it gets the outcome whether
// the export succeeded or failed.
Task<void> exportThenReport(std::shared_ptr<HistoryStore> store, HistoryExportFormat format, std::string path,
                            QPointer<QWidget> window, ExportDone done, WriteFailure told) {
    ExportOutcome outcome = co_await writeExport(std::move(store), format, std::move(path), window, told);
    if (done) done(outcome);
}

} // namespace

std::string defaultExportFileName(HistoryExportFormat format, Date now) {
    // The date part of the UTC date-time: "2024-03-09T23:30:00Z".
    const std::string stamp = internetDateTime(now);
    return fmt::format("Quillotte history {}.{}", stamp.substr(0, stamp.find('T')), fileExtension(format));
}

std::string exportMimeType(HistoryExportFormat format) {
    if (format == HistoryExportFormat::markdown &&
        !QMimeDatabase().mimeTypeForName(QString::fromLatin1(mimeType(format).data())).isValid())
        return "text/plain";
    return std::string(mimeType(format));
}

QFileDialog* makeExportPanel(HistoryExportFormat format, Date now, QWidget* parent) {
    auto* dialog = new QFileDialog(parent, QStringLiteral("Export your history"));
    dialog->setObjectName(QStringLiteral("historyExportPanel"));
    // The dialog deletes itself once closed, and the handlers connected with it as their context
    // go with it, so no caller has to free it after showing it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Export"));
    dialog->setMimeTypeFilters({QString::fromStdString(exportMimeType(format))});
    // Added when the user types a name without an extension, so for a format whose extension is
    // md, "notes" is saved as "notes.md".
    dialog->setDefaultSuffix(QString::fromLatin1(fileExtension(format).data()));
    dialog->selectFile(QString::fromStdString(defaultExportFileName(format, now)));
    addMessage(*dialog, QStringLiteral("Only text is exported. Audio is never included."),
               QStringLiteral("historyExportMessage"));
    return dialog;
}

// A cancelled dialog is neither a success nor a failure, so a caller that shows errors stays quiet
// for it.
bool failed(const ExportOutcome& outcome) {
    return outcome.kind == ExportOutcome::Kind::notBuilt || outcome.kind == ExportOutcome::Kind::notWritten;
}

void presentExportPanel(std::shared_ptr<HistoryStore> store, HistoryExportFormat format, QWidget* window,
                        Executor& main, ExportDone done, WriteFailure told) {
    QFileDialog* dialog = makeExportPanel(format, currentDate(), window);
    // Turns null if the window is destroyed while the export runs; a failure alert is then modal
    // to the application instead of using a dangling parent.
    QPointer<QWidget> host(window);
    // Shared by both handlers, so a rejection that follows a chosen file does not also report a
    // cancelled export.
    auto finished = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [store, format, host, &main, done, finished, told](const QString& path) {
                         *finished = true;
                         // `main` was captured by reference, so the executor has to outlive the
                         // dialog.
                         spawnDetached(main, exportThenReport(store, format, path.toStdString(), host, done, told));
                     });
    QObject::connect(dialog, &QFileDialog::rejected, dialog, [done, finished] {
        if (*finished) return;
        *finished = true;
        // A default outcome has the kind `cancelled`, zero counts and an empty path.
        if (done) done({});
    });
    showModal(dialog, window);
}

Task<ExportOutcome> writeExport(std::shared_ptr<HistoryStore> store, HistoryExportFormat format, std::string path,
                                QPointer<QWidget> window, WriteFailure told) {
    ExportOutcome outcome;
    outcome.path = path;
    int openError = 0;
    // The temporary file is created before the store is asked for anything, so an unwritable
    // folder is reported without reading the history.
    std::unique_ptr<AtomicTextFile> file = AtomicTextFile::open(path, openError);
    if (!file) {
        log().error("export failed: %{public}ld", static_cast<long>(openError));
        if (told == WriteFailure::alerted) showWriteFailure(window);
        outcome.kind = ExportOutcome::Kind::notWritten;
        co_return outcome;
    }
    std::int64_t characters = 0;
    // The sink holds a raw pointer and a reference into this coroutine's frame. Both stay valid
    // because the frame, with `file` and `characters`, lives on while the export is awaited.
    AtomicTextFile* target = file.get();
    // Runs on the store's executor while this task waits; pieces end at a
    // dictation's end, so no character is split between two of them.
    HistoryStore::ExportSink sink = [target, &characters](std::string_view text) {
        // Counted before the write and so possibly too high after a failed one, but the sum is
        // used only once the commit has succeeded.
        characters += static_cast<std::int64_t>(characterCount(text));
        return target->write(text);
    };
    auto written = co_await store->exportHistory(format, std::move(sink));
    // The file's own error tells the two failures apart. With error() at 0 the store failed by
    // itself: the outcome is notBuilt, with no alert. A failed write has set error() and falls
    // through to the next check.
    if (!written && target->error() == 0) {
        // Nothing is left behind: the temporary file goes with the writer.
        outcome.kind = ExportOutcome::Kind::notBuilt;
        co_return outcome;
    }
    // commit() runs only when the store delivered everything, so a partial export never replaces a
    // file already at the path. From here on a failure belongs to the file, and error() holds its
    // errno.
    if (!written || !target->commit()) {
        log().error("export failed: %{public}ld", static_cast<long>(target->error()));
        if (told == WriteFailure::alerted) showWriteFailure(window);
        outcome.kind = ExportOutcome::Kind::notWritten;
        co_return outcome;
    }
    log().notice("exported %{public}ld characters as %{public}s", static_cast<long>(characters),
                 std::string(rawValue(format)));
    outcome.kind = ExportOutcome::Kind::written;
    // The store's result on success is the number of dictations; it is copied to the outcome only
    // after the rename.
    outcome.dictations = *written;
    outcome.characters = characters;
    co_return outcome;
}

// `window` may be null, which makes the alert modal to the application. Like the dialogs, it
// deletes itself when closed.
void showWriteFailure(QWidget* window) {
    auto* alert = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quillotte"),
                                  QStringLiteral("The export could not be written."), QMessageBox::Ok, window);
    alert->setObjectName(QStringLiteral("historyExportFailure"));
    alert->setInformativeText(QStringLiteral("Pick another folder and try again."));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    showModal(alert, window);
}

QFileDialog* makeImportPanel(QWidget* parent) {
    auto* dialog = new QFileDialog(parent, QStringLiteral("Choose the history JSON to import."));
    dialog->setObjectName(QStringLiteral("historyImportPanel"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setMimeTypeFilters({QStringLiteral("application/json")});
    addMessage(*dialog, QStringLiteral("Choose the history JSON to import."), QStringLiteral("historyImportMessage"));
    return dialog;
}

// `chosen` must hold a function, since unlike `done` it is called without a check. It runs at most
// once per dialog, with the first signal deciding the answer.
void runImportPanel(QWidget* parent, std::function<void(std::optional<std::string>)> chosen) {
    QFileDialog* dialog = makeImportPanel(parent);
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [chosen, answered](const QStringList& files) {
        if (*answered) return;
        *answered = true;
        // One existing file only; a folder or several files are no answer.
        if (files.size() != 1 || QFileInfo(files.front()).isDir()) return chosen(std::nullopt);
        chosen(files.front().toStdString());
    });
    QObject::connect(dialog, &QFileDialog::rejected, dialog, [chosen, answered] {
        if (*answered) return;
        *answered = true;
        chosen(std::nullopt);
    });
    // Null is passed even when there is a parent: that makes the dialog modal to the application
    // and brings it to the front.
    showModal(dialog, nullptr);
}

} // namespace quillotte::HistoryExportPanel
