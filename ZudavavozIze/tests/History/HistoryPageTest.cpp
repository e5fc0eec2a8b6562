// The History page over a history in memory, drawn offscreen and driven as a
// user would: the list, search, the fix editor, the lab and the delete
// confirmation. With QUILLOTTE_SCREENSHOT_DIR set, the list with the detail
// and what changed, the fix editor and the lab results are kept as the
// screenshots in docs/.
#include "ZudavavozIze/History/HistoryPage.h"

#include "DictationData/History/CorrectionEventBus.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/History/HistoryListView.h"
#include "DictationUI/History/HistorySearchRow.h"
#include "DictationUI/History/HistorySplitView.h"
#include "DictationUI/Kit/TextBlock.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "ZudavavozIze/Session/SessionHistoryRecorder.h"
#include "ZudavavozIze/tests/History/FakeHistoryBackend.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillotte {
namespace {

using testing::dictation;

using testing::ensureApplication;

// Looks for a text block with exactly this text. Visibility is judged relative to `root`, so
// blocks on a hidden panel inside it do not count, while it does not matter whether `root` itself
// is on screen.
bool shows(QWidget* root, const QString& text) {
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (auto* block = dynamic_cast<TextBlock*>(widget); block && block->isVisibleTo(root) && block->text() == text)
            return true;
    return false;
}

// Types the text into the widget as key presses, as the keyboard would.
void type(QWidget* widget, const QString& text) {
    // sendEvent delivers straight to the widget and returns when it has been handled, so neither
    // focus nor an event loop is needed. The key code is 0 because the text fields insert the
    // event's text.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

// Opens the page over three stored dictations, two from today and one from two days before, with
// each service replaced by a fake or a lambda that records what it was asked. Tests act through
// the widgets or the page's model, call settle(), then read the view's state, the backend or the
// recorded values.
class HistoryPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before any widget is created.
        ensureApplication();
        backend = std::make_shared<testing::FakeHistoryBackend>();
        auto lunch = dictation("2026-03-14", 11, "Lunch moved to Tuesday at noon.", "lunch moved to uh tuesday at noon");
        lunch.insertedWordCount = 6;
        // The detail shows 142 for this speed: the fraction is dropped, not rounded.
        lunch.wordsPerMinute = 142.9;
        lunch.holdDurationMilliseconds = 3400;
        lunch.speechEngineIdentifier = "apple.dictation-transcriber";
        lunch.cleanupEngineIdentifier = "rule-based";
        lunch.insertionStrategy = "accessibilityWrite";
        lunch.appCategory = "workChat";
        auto cafe = dictation("2026-03-14", 9, "The café opens at nine.", "the cafe opens at nine");
        cafe.wasRawFallback = true;
        auto week = dictation("2026-03-12", 17, "See you next week.", "see you next week");
        week.finalText = "See you next Monday.";
        week.finalTextUpdatedAt = Date::fromUnixSeconds(1773300000);
        // Newest first, as the backend expects; tests refer to these rows by index, with lunch at
        // 0 and week at 2.
        backend->rows = {lunch, cafe, week};
        HistoryPage::Services s;
        s.model.backend = backend;
        s.model.bus = CorrectionEventBus::make(scheduler.makeStrand());
        s.model.labClock = &scheduler.continuousClock();
        // Noon UTC on the day of the first two dictations, which is why they appear under "Today".
        s.model.now = [] { return Date::fromUnixSeconds(1773489600); };
        s.model.timeZone = &TimeZone::utc;
        s.model.locale = "en_US";
        s.main = &scheduler.main();
        s.appName = [](const std::string&) { return std::string("Text Editor"); };
        // Copies through the page's own function, but onto the fake pasteboard, so tests do not
        // touch the desktop's.
        s.copyText = [this](const std::string& text) { HistoryPage::copyTextToPasteboard(pasteboard, text); };
        s.engineOptions = [] { return ReCleanLab::engineOptions(nullptr); };
        s.showsWhatChanged = [this] { return showsWhatChanged; };
        s.setShowsWhatChanged = [this](bool on) { showsWhatChanged = on; };
        s.triggerName = [] { return std::string("Right Alt"); };
        // Takes the place of the export panel: notes the format and the window, then reports the
        // outcome at once, as `exportFails` says.
        s.presentExport = [this](HistoryExportFormat format, QWidget* window, std::function<void(bool)> done) {
            exported = std::string(rawValue(format));
            exportWindow = window;
            done(!exportFails);
        };
        // Keeps the page's callback so that a test can announce a change. Ending the subscription
        // clears it, so a set `historyChanged` means the page is listening.
        s.followHistory = [this](std::function<void()> told) {
            historyChanged = std::move(told);
            return Subscription([this] { historyChanged = nullptr; });
        };
        page.reset(HistoryPage::make(std::move(s)));
        // The same widget under its own type, for reaching its state; `page` remains the owner.
        view = dynamic_cast<HistorySplitView*>(page.get());
        ASSERT_TRUE(view);
        page->resize(1080, 720);
        page->show();
        settle();
    }
    // Work on the scheduler can post Qt events and handling those can queue more work, so the two
    // take turns. Five rounds is a fixed bound: a longer chain of steps would be left unfinished.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            scheduler.runUntilIdle();
            QApplication::processEvents();
        }
    }
    // Finds the button by its object name. The enabled check matters because Qt ignores click() on
    // a disabled button. A failed ASSERT leaves this helper only; the calling test carries on.
    void click(const char* name) {
        auto* button = page->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(button->isEnabled()) << name;
        button->click();
        settle();
    }
    // The page at a screenshot's size, its detail scrolled to `share` of its length.
    void keep(const char* file, double share = 0) {
        // Without the variable nothing below runs, its checks included, so a normal run neither
        // writes a file nor changes the page's size.
        const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR");
        if (!dir) return;
        page->resize(1080, 860);
        settle();
        // A selection that has just changed is still cross-fading the detail
        // over the picture of what it replaced; the picture is of where it lands.
        view->seekDetailFadeForTesting(60);
        view->list()->finishFadesForTesting();
        ASSERT_FALSE(view->replacedDetailForTesting() && view->replacedDetailForTesting()->isVisible());
        ASSERT_EQ(view->detailOpacityForTesting(), 1.0);
        // The page on screen: one it replaced may be waiting to be deleted.
        for (auto* detailPage : view->detail()->findChildren<EditorialPage*>()) {
            if (!detailPage->isVisibleTo(view->detail())) continue;
            QScrollBar* bar = detailPage->verticalScrollBar();
            // 0 keeps the top of the detail in view and 1.0 scrolls to its end.
            bar->setValue(int(bar->maximum() * share));
        }
        page->grab().save(QString::fromUtf8(dir) + "/" + QString::fromLatin1(file));
    }

    // Members are destroyed in reverse order, so the page goes before the scheduler, the backend
    // and the values its callbacks write to. Keep `page` below everything it uses.
    ManualScheduler scheduler;
    std::shared_ptr<testing::FakeHistoryBackend> backend;
    platform::FakePasteboard pasteboard;
    bool showsWhatChanged = true;
    std::string exported;
    QWidget* exportWindow = nullptr;
    bool exportFails = false;
    std::function<void()> historyChanged;
    std::unique_ptr<QWidget> page;
    HistorySplitView* view = nullptr;
};

TEST_F(HistoryPageTest, TheListShowsTheDaysAndTheDetailTheNewestDictation) {
    const auto& list = view->state().list;
    ASSERT_EQ(list.sections.size(), 2u);
    EXPECT_EQ(list.sections[0].label, "Today");
    // Today's sum: 6 words for lunch and the helper's 3 for cafe.
    EXPECT_EQ(list.sections[0].wordCount, "9 words");
    EXPECT_EQ(list.sections[1].rows[0].counts, "3 words \u00B7 fixed");
    EXPECT_EQ(view->state().countLine, "3 dictations");
    EXPECT_TRUE(shows(page.get(), "Lunch moved to Tuesday at noon."));
    EXPECT_TRUE(shows(page.get(), "Today at 11:00\u202FAM"));
    const auto& detail = *view->state().detail;
    EXPECT_EQ(detail.facts[1].number, "142");
    EXPECT_EQ(detail.aboutRows[4].second, "AccessibilityWrite");
    EXPECT_EQ(detail.aboutRows[3].second, "Work messages");
    // Only the "uh" of the raw transcript counts as removed; the new capitals and the full stop do
    // not.
    EXPECT_EQ(detail.whatChanged.removedCount, 1);
    // Opened for the screenshot alone, after the checks on the state.
    view->detail()->setShowsRawTranscript(true);
    keep("history-list.png", 1.0);
}

// Dictations made, fixed or erased elsewhere while the page is open show on
// it at once; off screen it does not read, and it catches up when it is back.
TEST_F(HistoryPageTest, ThePageFollowsTheStoredDictationsWhileItIsOnScreen) {
    // Guards the calls below: calling an empty std::function would throw.
    ASSERT_TRUE(historyChanged);
    ASSERT_EQ(view->state().countLine, "3 dictations");
    const auto selected = view->state().list.selected;
    // Put in front because the backend returns its rows in the order they are stored.
    backend->rows.insert(backend->rows.begin(), dictation("2026-03-14", 12, "Bring the blue folder."));
    historyChanged();
    settle();
    EXPECT_EQ(view->state().countLine, "4 dictations");
    EXPECT_EQ(view->state().list.sections[0].rows[0].preview, "Bring the blue folder.");
    EXPECT_EQ(view->state().list.selected, selected) << "the dictation the user was reading stays selected";

    // Lunch has moved to index 1 behind the new dictation. It is still the selected one, so its
    // fix must show in the detail.
    backend->rows[1].finalText = "Lunch moved to Wednesday at noon.";
    historyChanged();
    settle();
    ASSERT_TRUE(view->state().detail);
    EXPECT_EQ(view->state().detail->shownText, "Lunch moved to Wednesday at noon.");
    EXPECT_TRUE(shows(page.get(), "Lunch moved to Wednesday at noon."));

    page->hide();
    const int reads = backend->readCalls;
    // The change is announced while the page is hidden and not again later, so showing the page
    // has to be enough to make it read.
    backend->rows.clear();
    historyChanged();
    settle();
    EXPECT_EQ(backend->readCalls, reads) << "a page off screen reads nothing";
    page->show();
    settle();
    EXPECT_TRUE(view->state().showsFirstRun);
    EXPECT_EQ(view->state().countLine, "0 dictations");
}

TEST_F(HistoryPageTest, TypingInTheSearchNarrowsTheListAsTheUserTypes) {
    QLineEdit* field = view->search()->field();
    // Typed without the accent, and it still finds "café".
    type(field, "cafe");
    settle();
    ASSERT_EQ(view->state().list.sections.size(), 1u);
    ASSERT_EQ(view->state().list.sections[0].rows.size(), 1u);
    EXPECT_EQ(view->state().detail->shownText, "The café opens at nine.");
    EXPECT_EQ(view->state().detail->metaLine, "Text Editor \u00B7 Raw");
    EXPECT_EQ(view->state().countLine, "3 dictations") << "the count is of every stored dictation";
    // Goes in after the text already there, so the query becomes "cafezzz".
    type(field, "zzz");
    settle();
    EXPECT_TRUE(view->state().showsNoMatch);
    EXPECT_EQ(view->state().noMatchTitle, "Nothing matches \u201Ccafezzz\u201D.");
    EXPECT_FALSE(view->state().detail);
    // The same interface is asked again after the search is cleared, to see the list return for
    // screen readers.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view->list());
    EXPECT_TRUE(list->state().invisible) << "the empty list behind the no-match state is not read";
    EXPECT_EQ(list->childCount(), 0);
    view->search()->clearButton()->click();
    settle();
    EXPECT_EQ(view->state().list.sections.size(), 2u);
    EXPECT_TRUE(view->state().detail);
    EXPECT_FALSE(list->state().invisible);
    // Five matches the two day headings plus the three dictations.
    EXPECT_EQ(list->childCount(), 5);
}

TEST_F(HistoryPageTest, FixThisOpensTheEditorAndSaveFixStoresTheText) {
    click("fixThis");
    auto* editor = page->findChild<QTextEdit*>("fixEditor");
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->toPlainText(), "Lunch moved to Tuesday at noon.");
    // Typing then replaces the old text instead of adding to it.
    editor->selectAll();
    type(editor, "Lunch moved to Thursday at noon.");
    settle();
    // The draft in the model follows each key press, before anything is stored.
    EXPECT_EQ(HistoryPage::modelOf(page.get())->fixDraft.get(), "Lunch moved to Thursday at noon.");
    keep("history-fix-editor.png");
    click("saveFix");
    EXPECT_EQ(backend->rows[0].finalText, "Lunch moved to Thursday at noon.");
    EXPECT_FALSE(page->findChild<QTextEdit*>("fixEditor"));
    EXPECT_EQ(view->state().detail->metaLine, "Text Editor \u00B7 Fixed");
    // Copying takes the fixed text, not the one first inserted.
    click("copyAgain");
    EXPECT_EQ(pasteboard.string(), "Lunch moved to Thursday at noon.");
}

TEST_F(HistoryPageTest, TheLabComparesEveryEngineAndOneResultCanBeUsed) {
    auto model = HistoryPage::modelOf(page.get());
    auto options = ReCleanLab::engineOptions(nullptr);
    // Starts the lab on the model directly, with the same options as the page gets. They give two
    // results: the first fails and the second comes from the rule-based engine.
    spawnDetached(scheduler.main(), model->runLab(options));
    settle();
    ASSERT_EQ(view->state().detail->labResults.size(), 2u);
    EXPECT_TRUE(view->state().detail->labResults[0].failed);
    EXPECT_FALSE(view->state().detail->labResults[1].failed);
    keep("history-lab-results.png", 1.0);
    // Copied before the click, because using the result changes the state it is read from.
    const std::string after = view->state().detail->labResults[1].after;
    click("useLabResult.rule-based");
    // The engine may return just what is already shown, so both outcomes are covered: no call to
    // store it, or the row's final text equal to the result.
    if (after == "Lunch moved to Tuesday at noon.")
        EXPECT_EQ(backend->applyCalls, 0) << "the same text as shown stores nothing";
    else
        EXPECT_EQ(backend->rows[0].finalText, after);
}

// The confirmation's dismissal clears the pending dictation before the
// deletion runs; the one confirmed is the one deleted.
TEST_F(HistoryPageTest, DeleteInTheConfirmationDeletesTheDictationItAskedAbout) {
    // Copied first, since the row itself is gone once the deletion has run.
    const Uuid asked = backend->rows[2].identifier;
    // Setting the pending identifier is what opens the confirmation; settle() gives it time to
    // appear.
    HistoryPage::modelOf(page.get())->pendingDeleteIdentifier.set(asked);
    settle();
    QMessageBox* alert = view->openAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), "Delete this dictation?");
    QAbstractButton* remove = nullptr;
    // The buttons are found by their visible label, so changing that wording breaks this test.
    for (QAbstractButton* button : alert->buttons())
        if (button->text() == "Delete") remove = button;
    ASSERT_TRUE(remove);
    remove->click();
    settle();
    ASSERT_EQ(backend->deleted.size(), 1u);
    EXPECT_EQ(backend->deleted[0], asked);
    EXPECT_EQ(view->state().countLine, "2 dictations");

    // "Keep it" keeps everything.
    HistoryPage::modelOf(page.get())->pendingDeleteIdentifier.set(backend->rows[0].identifier);
    settle();
    for (QAbstractButton* button : view->openAlert()->buttons())
        if (button->text() == "Keep it") button->click();
    settle();
    EXPECT_EQ(backend->deleted.size(), 1u);
    // Declining also clears the pending identifier, which leaves no deletion waiting.
    EXPECT_FALSE(HistoryPage::modelOf(page.get())->pendingDeleteIdentifier.get());
}

// Finds a row of the detail by its title. A missing row gives std::nullopt, so a test can tell it
// from a row with an empty value.
std::optional<std::string> aboutValue(const HistoryDetailState& detail, const std::string& title) {
    for (const auto& [rowTitle, value] : detail.aboutRows)
        if (rowTitle == title) return value;
    return std::nullopt;
}

// The stored strategy shows with its first letter upper-cased, whatever the
// letter, and the rest as stored.
TEST_F(HistoryPageTest, InsertedByUpperCasesTheFirstLetterOfAnyScript) {
    struct Row {
        const char* stored;
        const char* shown;
    };
    // clang-format off
    const Row rows[] = {
        {"accessibilityWrite", "AccessibilityWrite"},
        {"\u00e9criture",       "\u00c9criture"},
        {"\u00f1and\u00fa",      "\u00d1and\u00fa"},
        {"\u03c9mega",          "\u03a9mega"},
        {"pasteboard",         "Pasteboard"},
        {"Typed",              "Typed"},
        {"2nd try",            "2nd try"},
        {"",                   "Not recorded"},
    };
    // clang-format on
    auto model = HistoryPage::modelOf(page.get());
    // The accented and Greek letters take two bytes in UTF-8, so upper-casing the first byte alone
    // would not pass. The second "ú" of the third row shows that later letters stay as stored, and
    // an empty strategy reads "Not recorded".
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        // Works on a copy, so each row starts from the same record and the stored history stays as
        // it was.
        DictationRecord record = backend->rows[0];
        record.insertionStrategy = row.stored;
        EXPECT_EQ(aboutValue(HistoryPage::detailStateOf(*model, record, {}, {}), "Inserted by"), row.shown);
    }
}

// A dictation meant for a password field keeps none of its text; the detail
// says where it went instead of a clean-up reason it never had.
TEST_F(HistoryPageTest, ADictationForAPasswordFieldSaysItsTextIsNotKept) {
    DictationRecord record = backend->rows[0];
    record.wasRawFallback = true;
    // The mark travels in the field for the rejection reason. The detail has to recognise it, give
    // it a "Went to" row and show the general sentence as the reason, not the mark itself.
    record.rejectionReason = std::string(SessionHistoryRecorder::passwordFieldMark);
    const auto detail = HistoryPage::detailStateOf(*HistoryPage::modelOf(page.get()), record, {}, {});
    EXPECT_EQ(aboutValue(detail, "Went to"), "A password field; its text is not kept");
    EXPECT_EQ(aboutValue(detail, "Why it is raw"), "The clean-up model did not answer.");
    // Any other reason is shown as it is stored, and the "Went to" row disappears.
    record.rejectionReason = "too long";
    const auto other = HistoryPage::detailStateOf(*HistoryPage::modelOf(page.get()), record, {}, {});
    EXPECT_EQ(aboutValue(other, "Went to"), std::nullopt);
    EXPECT_EQ(aboutValue(other, "Why it is raw"), "too long");
}

TEST_F(HistoryPageTest, AnEmptyHistoryShowsTheFirstRunPageNamingTheTrigger) {
    backend->rows.clear();
    // The rows were changed without telling the page, so the test loads them through the model.
    spawnDetached(scheduler.main(), HistoryPage::modelOf(page.get())->load());
    settle();
    EXPECT_TRUE(view->showsFirstRun());
    // "Right Alt" comes from the `triggerName` service.
    EXPECT_EQ(view->state().firstRunDetail,
              "Hold Right Alt and speak. What you dictate is listed here, newest first.");
    EXPECT_FALSE(view->state().canDeleteAll);
}

TEST_F(HistoryPageTest, ExportHandsTheRenderedHistoryToThePanel) {
    EXPECT_EQ(view->state().exportTitles,
              (std::vector<std::string>{"Export as JSON\u2026", "Export as CSV\u2026", "Export as Markdown\u2026"}));
    // The menu follows the order of `exportTitles`: index 2 is Markdown and index 0 is JSON.
    view->menuButton()->menu()->actions()[2]->trigger();
    settle();
    EXPECT_EQ(exported, "markdown");
    EXPECT_EQ(exportWindow, page.get());
    EXPECT_FALSE(view->state().message);
    // The second export reports failure through the same callback, which must reach the user as a
    // message and an open alert.
    exportFails = true;
    view->menuButton()->menu()->actions()[0]->trigger();
    settle();
    EXPECT_EQ(view->state().message, "The export could not be written.");
    ASSERT_TRUE(view->openAlert());
    EXPECT_EQ(view->openAlert()->text(), "Something went wrong");
}

} // namespace
} // namespace quillotte
