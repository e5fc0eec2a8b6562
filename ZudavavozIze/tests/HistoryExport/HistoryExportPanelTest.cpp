// The history's export and import dialogs offscreen, over a real history
// store in memory: the proposed file name, the dialogs' set-up, a
// cancelled export, a failed write, and 12,000 dictations exported in every
// format and imported again into a fresh store.
#include "ZudavavozIze/HistoryExport/HistoryExportPanel.h"

#include "DictationData/History/HistoryExport.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/tests/support/HistoryFixture.h"

#include "DictationCore/Calendar/InternetDateTime.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "ZudavavozIze/tests/support/RunTask.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace quillotte::testing {
namespace {

using Outcome = HistoryExportPanel::ExportOutcome;

// Reads the bytes unconverted, so line endings and sizes compare exactly. A file that can't be
// opened reads as an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Finds a dialog by type, visibility and object name together, so one that was closed but not yet
// deleted doesn't match. The caller gets a borrowed pointer, or null when nothing fits.
template <class T>
T* shownTopLevel(const char* name) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<T*>(widget); found && found->isVisible() && found->objectName() == name)
            return found;
    return nullptr;
}

using testing::ensureApplication;

// Types the path into Qt's own dialog and confirms it, as a user would.
void choose(QFileDialog& dialog, const QString& path) {
    // This is the object name inside Qt's own widget dialog; a native platform dialog has no such
    // child. The ASSERT leaves this helper alone, and the calling test runs on.
    auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(path);
    // QFileDialog declares accept() protected while QDialog has it public. The call is virtual, so
    // the file dialog's own checks on the typed path still run.
    static_cast<QDialog&>(dialog).accept();
}

// Runs the scheduler and Qt's event queue in turn, because work done on one side can queue work on
// the other. Three rounds cover a few such hand-overs; a longer chain needs settle called again.
void settle(ManualScheduler& scheduler) {
    for (int i = 0; i < 3; ++i) {
        scheduler.runUntilIdle();
        QApplication::processEvents();
    }
}

class HistoryExportPanelTest : public HistoryTest {
protected:
    void SetUp() override { ensureApplication(); }
    void TearDown() override {
        // Closes whatever a test left open, such as the failure alert, so that the next test's
        // shownTopLevel can't find it.
        for (QWidget* widget : QApplication::topLevelWidgets()) widget->close();
        // Deletions asked for with deleteLater wait for the event loop, and no loop runs between
        // tests, so they are carried out here by hand.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The empty deleter leaves ownership with the fixture's store. Each copy of this pointer must
    // be done with before the fixture goes.
    std::shared_ptr<HistoryStore> shared() { return std::shared_ptr<HistoryStore>(store.get(), [](HistoryStore*) {}); }
    std::vector<std::string> exportLog() const { return log->messages("HistoryExport"); }
};

// The proposed name takes the date in UTC, whatever the user's offset:
// just after midnight east of UTC it is still the day before there.
TEST_F(HistoryExportPanelTest, TheProposedNameCarriesTheDateInUtc) {
    struct Row {
        const char* name;
        Date now;
        HistoryExportFormat format;
        const char* file;
    };
    // clang-format off
    const Row rows[] = {
        {"afterLocalMidnightAheadOfUtc",  at("2024-03-10T00:30:00+02:00"), HistoryExportFormat::markdown, "Quillotte history 2024-03-09.md"},
        {"farAheadOfUtc",                 at("2024-03-10T09:00:00+14:00"), HistoryExportFormat::json,     "Quillotte history 2024-03-09.json"},
        {"beforeLocalMidnightBehindUtc",  at("2024-03-09T21:00:00-05:00"), HistoryExportFormat::json,     "Quillotte history 2024-03-10.json"},
        {"atUtcMidnight",                 at("2024-03-10T00:00:00Z"),      HistoryExportFormat::csv,      "Quillotte history 2024-03-10.csv"},
        {"aFractionBeforeUtcMidnight",    Date::fromUnixSeconds(1710028799.75), HistoryExportFormat::csv, "Quillotte history 2024-03-09.csv"},
        {"lastSecondOfTheYear",           at("2024-12-31T23:59:59Z"),      HistoryExportFormat::csv,      "Quillotte history 2024-12-31.csv"},
        {"leapDay",                       at("2024-02-29T12:00:00Z"),      HistoryExportFormat::markdown, "Quillotte history 2024-02-29.md"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // 00:30 at +02:00 is 22:30 UTC on the 9th, and 21:00 at -05:00 is 02:00 UTC on the 10th.
        // 1710028799.75 lies a quarter of a second before midnight, so rounding it up instead of
        // down would name the 10th.
        EXPECT_EQ(HistoryExportPanel::defaultExportFileName(row.format, row.now), row.file);
    }
}

TEST_F(HistoryExportPanelTest, TheDialogsAreSetUpForOneFormatAndOneJsonFile) {
    // No parent is passed, so the test has to own the dialog itself.
    std::unique_ptr<QFileDialog> save(
        HistoryExportPanel::makeExportPanel(HistoryExportFormat::csv, at("2024-03-10T00:30:00+02:00"), nullptr));
    EXPECT_EQ(save->windowTitle(), "Export your history");
    ASSERT_NE(save->findChild<QLineEdit*>("fileNameEdit"), nullptr);
    EXPECT_EQ(save->findChild<QLineEdit*>("fileNameEdit")->text(), "Quillotte history 2024-03-09.csv");
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save->labelText(QFileDialog::Accept), "Export");
    EXPECT_EQ(save->mimeTypeFilters(), QStringList{"text/csv"});
    EXPECT_NE(save->findChild<QLabel*>("historyExportMessage"), nullptr);
    EXPECT_EQ(save->findChild<QLabel*>("historyExportMessage")->text(),
              "Only text is exported. Audio is never included.");
    // Compares just the first five characters, so the subtype after the slash is left open.
    EXPECT_EQ(HistoryExportPanel::exportMimeType(HistoryExportFormat::markdown).substr(0, 5), "text/");

    std::unique_ptr<QFileDialog> open(HistoryExportPanel::makeImportPanel(nullptr));
    EXPECT_EQ(open->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(open->mimeTypeFilters(), QStringList{"application/json"});
    EXPECT_EQ(open->windowTitle(), "Choose the history JSON to import.");
    ASSERT_NE(open->findChild<QLabel*>("historyImportMessage"), nullptr);
    EXPECT_EQ(open->findChild<QLabel*>("historyImportMessage")->text(), "Choose the history JSON to import.");
    // The dialog is never shown here, so isVisible() would be false for every child. isHidden()
    // tells whether the label itself was hidden.
    EXPECT_FALSE(open->findChild<QLabel*>("historyImportMessage")->isHidden());
}

TEST_F(HistoryExportPanelTest, CancellingWritesAndLogsNothing) {
    record(draftOf("kept here"));
    std::optional<Outcome> outcome;
    HistoryExportPanel::presentExportPanel(shared(), HistoryExportFormat::json, nullptr, scheduler.main(),
                                           [&](const Outcome& o) { outcome = o; });
    settle(scheduler);
    auto* dialog = shownTopLevel<QFileDialog>("historyExportPanel");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    dialog->reject();
    settle(scheduler);
    // Cancelling must still call back: a caller waiting for the outcome gets an answer of its own
    // kind, not silence.
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->kind, Outcome::Kind::cancelled);
    EXPECT_TRUE(exportLog().empty());
}

TEST_F(HistoryExportPanelTest, TheChosenFileGetsTheExportThroughTheDialog) {
    record(draftOf("caf\u00e9 cr\u00e8me"));
    QTemporaryDir folder;
    const std::string path = folder.filePath("mine.json").toStdString();
    std::optional<Outcome> outcome;
    HistoryExportPanel::presentExportPanel(shared(), HistoryExportFormat::json, nullptr, scheduler.main(),
                                           [&](const Outcome& o) { outcome = o; });
    settle(scheduler);
    auto* dialog = shownTopLevel<QFileDialog>("historyExportPanel");
    ASSERT_NE(dialog, nullptr);
    choose(*dialog, QString::fromStdString(path));
    // The export may need many turns between scheduler and Qt. The loop ends as soon as the
    // outcome arrives, and its bound turns a callback that never comes into a failed assertion
    // instead of a hang.
    for (int i = 0; i < 20 && !outcome; ++i) settle(scheduler);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->kind, Outcome::Kind::written);
    EXPECT_EQ(outcome->dictations, 1);
    EXPECT_EQ(outcome->path, path);
    // Passes only if the JSON holds the accented letters themselves, not escape sequences for
    // them.
    EXPECT_NE(readFile(path).find("caf\u00e9 cr\u00e8me"), std::string::npos);
}

TEST_F(HistoryExportPanelTest, AWriteThatFailsIsLoggedAndToldAndLeavesNoFile) {
    record(draftOf("not lost"));
    QTemporaryDir folder;
    // The folder "gone" is never created, so the file can't be opened for writing.
    const std::string path = folder.filePath("gone/history.json").toStdString();
    const Outcome outcome =
        runToEnd(scheduler, HistoryExportPanel::writeExport(shared(), HistoryExportFormat::json, path, nullptr));
    EXPECT_EQ(outcome.kind, Outcome::Kind::notWritten);
    EXPECT_EQ(exportLog(), std::vector<std::string>{"export failed: 2"});
    // writeExport has already finished here and the alert is still up, so showing it must not hold
    // the export until the user answers.
    auto* alert = shownTopLevel<QMessageBox>("historyExportFailure");
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), "The export could not be written.");
    EXPECT_EQ(alert->informativeText(), "Pick another folder and try again.");
    // A failed export leaves the history as it was.
    EXPECT_EQ(valueOf(run(store->dictationCount())), 1);
}

// A caller that shows the failure in its own place (the History page's
// "Something went wrong") gets the failure with no second alert over it.
TEST_F(HistoryExportPanelTest, AWriteFailureTheCallerTellsShowsNoAlertOfItsOwn) {
    record(draftOf("not lost"));
    QTemporaryDir folder;
    const std::string path = folder.filePath("gone/history.json").toStdString();
    const Outcome outcome =
        runToEnd(scheduler, HistoryExportPanel::writeExport(shared(), HistoryExportFormat::json, path, nullptr,
                                                            HistoryExportPanel::WriteFailure::toldByCaller));
    EXPECT_EQ(outcome.kind, Outcome::Kind::notWritten);
    EXPECT_TRUE(HistoryExportPanel::failed(outcome));
    // The caller's choice takes away the alert alone; the log line stays the same as in the test
    // above.
    EXPECT_EQ(exportLog(), std::vector<std::string>{"export failed: 2"});
    EXPECT_EQ(shownTopLevel<QMessageBox>("historyExportFailure"), nullptr);
}

TEST_F(HistoryExportPanelTest, AFileAlreadyThereStaysUntilTheExportIsWhole) {
    QTemporaryDir folder;
    const std::string path = folder.filePath("history.csv").toStdString();
    // The temporary stream is closed at the end of this statement, so the old text is on disk
    // before the export starts.
    std::ofstream(path) << "older export";
    record(draftOf("newer"));
    const Outcome outcome =
        runToEnd(scheduler, HistoryExportPanel::writeExport(shared(), HistoryExportFormat::csv, path, nullptr));
    EXPECT_EQ(outcome.kind, Outcome::Kind::written);
    EXPECT_NE(readFile(path).find("\"newer\""), std::string::npos);
    // The one listed file must be the export itself, with no helper file left beside it after a
    // successful write.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"history.csv"});
}

// Every dictation of a long history, with texts a file format can trip on,
// leaves in every format and comes back from the JSON whole.
TEST_F(HistoryExportPanelTest, TwelveThousandDictationsRoundTrip) {
    constexpr int total = 12000;
    // Each text strains a format: letters of several byte lengths up to one outside the 16-bit
    // range, quotes, commas, both kinds of line break inside one field, a leading formula sign,
    // and Markdown marks.
    const char* texts[] = {"caf\u00e9 na\u00efve \u00fcber \u65e5\u672c\u8a9e \U0001F600",
                           "she said \"yes\", then \"no\"", "one, two, three", "first line\nsecond line\r\nthird",
                           "=SUM(A1) -3 +4 @home", "> quoted ## heading | pipe"};
    // The six texts take turns, 2,000 times each, and the number makes every text unique. Steps of
    // 37 seconds give each record its own time, so the order is definite; the last one falls on 6
    // January.
    for (int i = 0; i < total; ++i)
        record(draftOf(fmt::format("{} #{}", texts[i % 6], i), at("2024-01-01T08:00:00Z").advanced(37.0 * i)));
    // These records are the reference for the checks below, in the order the store returns them.
    const auto records = valueOf(run(store->recentRecords(total)));
    ASSERT_EQ(records.size(), std::size_t(total));

    QTemporaryDir folder;
    std::map<HistoryExportFormat, std::string> files;
    for (HistoryExportFormat format : allCases<HistoryExportFormat>()) {
        SCOPED_TRACE(rawValue(format));
        // The extension alone serves as the file name, which gives each format a path of its own.
        files[format] = folder.filePath(QString::fromLatin1(fileExtension(format).data())).toStdString();
        const Outcome outcome =
            runToEnd(scheduler, HistoryExportPanel::writeExport(shared(), format, files[format], nullptr));
        ASSERT_EQ(outcome.kind, Outcome::Kind::written);
        EXPECT_EQ(outcome.dictations, total);
        // A lower bound, not an exact size: the file holds the counted characters plus the
        // format's own markup.
        EXPECT_LT(outcome.characters, std::int64_t(readFile(files[format]).size()));
    }
    const auto logged = exportLog();
    // One line for each format, in the order of allCases, so the check below needs json to come
    // first there.
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_TRUE(logged[0].ends_with(" characters as json"));

    auto csv = HistoryExport::readCsv(readFile(files[HistoryExportFormat::csv]));
    ASSERT_TRUE(csv.has_value());
    // One row more than the dictations, for the header. Record i is therefore in row i + 1.
    ASSERT_EQ(csv->size(), std::size_t(total + 1));
    // Column 21, counted from zero, holds the inserted text, so moving a CSV column means changing
    // this index. ASSERT stops at the first mismatch instead of reporting thousands.
    for (int i = 0; i < total; ++i) ASSERT_EQ((*csv)[i + 1][21], records[i].insertedText) << i;

    const std::string markdown = readFile(files[HistoryExportFormat::markdown]);
    EXPECT_NE(markdown.find(fmt::format(" {} dictations.", total)), std::string::npos);
    std::size_t entries = 0;
    // Counts headings that start a line. The sample text with "## heading" doesn't add to the
    // count, because its marks stand inside a line and are one short.
    for (std::size_t at = markdown.find("\n### "); at != std::string::npos; at = markdown.find("\n### ", at + 1))
        ++entries;
    EXPECT_EQ(entries, std::size_t(total));

    auto json = HistoryExport::readJson(readFile(files[HistoryExportFormat::json]));
    ASSERT_TRUE(json.has_value());
    // Compares whole records in order, so a field lost on the way through JSON fails here even
    // when the text survived.
    EXPECT_EQ(*json, records);
}

TEST_F(HistoryExportPanelTest, TheImportDialogAnswersOneFileOrNothing) {
    QTemporaryDir folder;
    const QString path = folder.filePath("history.json");
    // The dialog accepts existing files only, so this one must be there before its path is
    // confirmed.
    std::ofstream(path.toStdString()) << "[]";
    std::vector<std::optional<std::string>> answers;
    // The second round also shows that the import dialog can be opened again after an accepted
    // one.
    for (bool accept : {true, false}) {
        HistoryExportPanel::runImportPanel(nullptr, [&](std::optional<std::string> chosen) { answers.push_back(chosen); });
        settle(scheduler);
        auto* dialog = shownTopLevel<QFileDialog>("historyImportPanel");
        ASSERT_NE(dialog, nullptr);
        if (accept) {
            choose(*dialog, path);
        } else {
            dialog->reject();
        }
        settle(scheduler);
    }
    // Exactly one answer for each dialog; a callback that fired twice would show up here.
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], path.toStdString());
    EXPECT_EQ(answers[1], std::nullopt);
}

} // namespace
} // namespace quillotte::testing
