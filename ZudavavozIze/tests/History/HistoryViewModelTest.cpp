/*
 * Drives the history's view model against a fake backend whose rows and failure switches the tests
 * set by hand. Tasks run on a manual scheduler and runToEnd() carries one to its result, so a test
 * can read the model's state on the next line. A change to backend->rows reaches the model through
 * its next load, which is why tests edit the rows and then load again. Published corrections take
 * a second path, over the bus to a collector task, and count as received only after the scheduler
 * has run.
 */
#include "ZudavavozIze/History/HistoryViewModel.h"

#include "DictationData/History/CorrectionEventBus.h"
#include "ZudavavozIze/tests/History/FakeHistoryBackend.h"
#include "ZudavavozIze/tests/support/RunTask.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using testing::dictation;
using testing::runToEnd;

// The rows stand newest first: two on 14 March 2026, one on 13 March. Tests lean on that order,
// since a load selects row 0, and on the texts: "um" occurs only in the raw transcript of row 2,
// "café" only in row 1.
class HistoryViewModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = std::make_shared<testing::FakeHistoryBackend>();
        backend->rows = {dictation("2026-03-14", 11, "Lunch moved to Tuesday.", "lunch moved to tuesday"),
                         dictation("2026-03-14", 9, "The café opens at nine.", "the cafe opens at nine"),
                         dictation("2026-03-13", 17, "See you next week.", "see you next week um")};
        // The bus has to exist before makeModel(), which copies the pointer into the services as
        // it stands at that moment; made later, it would never reach the model.
        bus = CorrectionEventBus::make(scheduler.makeStrand());
        model = makeModel(backend);
        // Subscribing and starting the collector here, before the test body, means a fix saved by
        // a test already has its listener.
        auto stream = runToEnd(scheduler, bus->events());
        collector = spawn(scheduler.main(), collect(std::move(stream), received));
    }

    // Takes the backend as a parameter so that a test can pass nullptr; the other services are the
    // fixture's own. The model gets a raw pointer to the scheduler's clock and a callback that
    // captures the fixture, so it must not be used after either is gone.
    std::shared_ptr<HistoryViewModel> makeModel(std::shared_ptr<HistoryBackend> b) {
        HistoryViewModel::Services s;
        s.backend = std::move(b);
        s.bus = bus;
        s.labClock = &scheduler.continuousClock();
        s.recordFixThisUse = [this] { ++fixUses; };
        // A fixed noon in UTC on the day of rows 0 and 1 makes them "Today" whatever the machine's
        // clock or zone says.
        s.now = [] { return Date::fromUnixSeconds(1773489600); }; // 2026-03-14 12:00 UTC
        s.timeZone = &TimeZone::utc;
        return HistoryViewModel::make(std::move(s));
    }
    void load() { runToEnd(scheduler, model->load()); }
    // The corrections the bus handed out so far.
    std::vector<CorrectionEvent> published() {
        // The collector moves only when the scheduler runs. Without this step the list could lag
        // behind the bus, and a test expecting no event would pass too early.
        scheduler.runUntilIdle();
        return *received;
    }
    // Static, with its parameters held by value: the coroutine frame keeps the stream and a share
    // of the vector, and does not depend on the fixture. The loop ends when the stream gives no
    // further event.
    static Task<void> collect(AsyncStream<CorrectionEvent> stream, std::shared_ptr<std::vector<CorrectionEvent>> out) {
        while (true) {
            std::optional<CorrectionEvent> event = co_await stream.next();
            if (!event) co_return;
            out->push_back(*event);
        }
    }
    // Cancelling only asks the task to stop; running the scheduler afterwards gives it the turn in
    // which to do so, while the bus and the scheduler still exist.
    void TearDown() override {
        if (collector) collector->cancel();
        scheduler.runUntilIdle();
    }
    // Reads the backend's live rows, not the model's records. The reference and the index hold
    // only until the rows change, so tests that delete copy the identifier first.
    const DictationRecord& row(std::size_t i) const { return backend->rows[i]; }

    // Declared first and so destroyed last, after the bus, the model and the collector that use
    // it.
    ManualScheduler scheduler;
    std::shared_ptr<testing::FakeHistoryBackend> backend;
    std::shared_ptr<CorrectionEventBus> bus;
    std::shared_ptr<HistoryViewModel> model;
    std::shared_ptr<std::vector<CorrectionEvent>> received = std::make_shared<std::vector<CorrectionEvent>>();
    std::optional<TaskHandle<void>> collector;
    int fixUses = 0;
};

// No backend is a quiet state, not a failure: the export gives nullopt here as it does when
// writing fails, but sets no message.
TEST_F(HistoryViewModelTest, WithoutABackendNothingLoadsAndNothingFails) {
    auto bare = makeModel(nullptr);
    runToEnd(scheduler, bare->load());
    EXPECT_FALSE(bare->isLoading.get());
    EXPECT_FALSE(bare->selectedIdentifier.get());
    EXPECT_EQ(runToEnd(scheduler, bare->exportHistory(HistoryExportFormat::json)), std::nullopt);
    EXPECT_FALSE(bare->message.get());
}

TEST_F(HistoryViewModelTest, ALoadSelectsTheNewestAndCountsEveryStoredDictation) {
    load();
    ASSERT_EQ(model->records.get().size(), 3u);
    EXPECT_EQ(model->totalCount.get(), 3);
    EXPECT_EQ(model->selectedIdentifier.get(), row(0).identifier);
    EXPECT_EQ(model->deleteAllTitle(), "Delete all 3 dictations?");
    ASSERT_EQ(model->dayGroups().size(), 2u);
    EXPECT_EQ(model->dayGroups()[0].title, "Today");
}

// Records and count are two separate reads. With one row removed and the count failing, the list
// shows the new 2 while the total stays at the earlier 3, and the message is the one a failed read
// gives.
TEST_F(HistoryViewModelTest, AFailedCountKeepsTheNewRecordsAndTheOldTotal) {
    load();
    backend->rows.pop_back();
    backend->failsCount = true;
    load();
    EXPECT_EQ(model->records.get().size(), 2u);
    EXPECT_EQ(model->totalCount.get(), 3);
    EXPECT_EQ(model->message.get(), "The history could not be read.");
    EXPECT_FALSE(model->isLoading.get());
}

// Row 1 is the only match for "CAFE", so a fresh selection of the first match would give the same
// identifier. The editor still being open is what shows that the selection was left alone. When
// the selection does move, the editor closes and its draft is dropped.
TEST_F(HistoryViewModelTest, SearchKeepsAVisibleSelectionAndMovesAHiddenOne) {
    load();
    model->select(row(1).identifier);
    model->beginFix();
    // "cafe" finds "café", case and accents aside; the selection stays with its editor.
    model->setQuery("CAFE");
    EXPECT_EQ(model->selectedIdentifier.get(), row(1).identifier);
    EXPECT_TRUE(model->isEditingFix.get());
    // A word only the raw transcript has still finds the dictation.
    model->setQuery("um");
    EXPECT_EQ(model->selectedIdentifier.get(), row(2).identifier);
    EXPECT_FALSE(model->isEditingFix.get());
    EXPECT_EQ(model->fixDraft.get(), "");
    // Nothing matches: nothing selected, the no-match state shows.
    model->setQuery("zebra");
    EXPECT_FALSE(model->selectedIdentifier.get());
    EXPECT_TRUE(model->isShowingNoMatch());
    // Spaces only: everything again, the newest selected.
    model->setQuery("   ");
    EXPECT_FALSE(model->isShowingNoMatch());
    EXPECT_EQ(model->selectedIdentifier.get(), row(0).identifier);
    EXPECT_EQ(model->visibleRecords().size(), 3u);
}

// Spaces match every dictation, so on an empty history they match none; an
// empty query never says so.
TEST_F(HistoryViewModelTest, SpacesOnAnEmptyHistoryShowTheNoMatchState) {
    backend->rows.clear();
    load();
    EXPECT_FALSE(model->isShowingNoMatch());
    model->setQuery("   ");
    EXPECT_TRUE(model->isShowingNoMatch());
    EXPECT_TRUE(model->visibleRecords().empty());
    model->setQuery("");
    EXPECT_FALSE(model->isShowingNoMatch());
}

// Follows one fix through each of its effects. The event pairs the text before the fix with the
// text after it, and selectedRecord() returns the new text because saving also refreshes the
// model's records while row 1 stays selected.
TEST_F(HistoryViewModelTest, ASavedFixIsStoredPublishedCountedAndReloaded) {
    load();
    model->select(row(1).identifier);
    model->beginFix();
    EXPECT_EQ(model->fixDraft.get(), "The café opens at nine.");
    model->fixDraft.set("The café opens at ten.");
    runToEnd(scheduler, model->saveFix());
    EXPECT_FALSE(model->isEditingFix.get());
    EXPECT_EQ(model->fixDraft.get(), "");
    EXPECT_EQ(fixUses, 1);
    const auto events = published();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].insertedText, "The café opens at nine.");
    EXPECT_EQ(events[0].finalText, "The café opens at ten.");
    EXPECT_EQ(model->selectedRecord()->finalText, "The café opens at ten.");
    EXPECT_TRUE(model->selectedRecord()->wasCorrected());
}

// beginFix() fills the draft with the stored text, so saving at once compares equal. The editor
// closes and the draft empties as after a real save, yet the backend is not called.
TEST_F(HistoryViewModelTest, AnUnchangedDraftWritesNothing) {
    load();
    model->beginFix();
    runToEnd(scheduler, model->saveFix());
    EXPECT_EQ(backend->applyCalls, 0);
    EXPECT_FALSE(model->isEditingFix.get());
    EXPECT_EQ(model->fixDraft.get(), "");
    EXPECT_TRUE(published().empty());
}

// The same words in another Unicode form ("e" plus a combining accent for
// "é", as some keyboards type it) are no fix: nothing is written or published.
TEST_F(HistoryViewModelTest, ADraftThatDiffersOnlyInUnicodeFormWritesNothing) {
    load();
    model->select(row(1).identifier);
    model->beginFix();
    // The escape puts two code points, "e" and U+0301, where the stored text has the single "é". A
    // comparison of bytes would call this a change.
    model->fixDraft.set("The cafe\u0301 opens at nine.");
    runToEnd(scheduler, model->saveFix());
    EXPECT_EQ(backend->applyCalls, 0);
    EXPECT_FALSE(model->isEditingFix.get());
    EXPECT_EQ(model->fixDraft.get(), "");
    EXPECT_TRUE(published().empty());
    EXPECT_EQ(fixUses, 0);
}

// The user's typed fix survives a failed save: opening the editor again on
// the same dictation brings it back instead of the stored text.
TEST_F(HistoryViewModelTest, AFixThatCouldNotBeSavedOpensAgainAsTheUserLeftIt) {
    load();
    model->beginFix();
    model->fixDraft.set("Lunch moved to Thursday.");
    backend->failsApply = true;
    runToEnd(scheduler, model->saveFix());
    EXPECT_EQ(model->message.get(), "That fix could not be saved.");
    EXPECT_FALSE(model->isEditingFix.get());
    EXPECT_EQ(model->fixDraft.get(), "Lunch moved to Thursday.");
    EXPECT_EQ(fixUses, 0);

    // The draft kept by the failed save takes precedence over the stored text, "Lunch moved to
    // Tuesday.". The successful save below uses it up, so row 2 then opens with its own text.
    model->beginFix();
    EXPECT_TRUE(model->isEditingFix.get());
    EXPECT_EQ(model->fixDraft.get(), "Lunch moved to Thursday.");
    backend->failsApply = false;
    runToEnd(scheduler, model->saveFix());
    EXPECT_EQ(model->selectedRecord()->finalText, "Lunch moved to Thursday.");

    // Another dictation opens with its own text.
    model->select(row(2).identifier);
    model->beginFix();
    EXPECT_EQ(model->fixDraft.get(), "See you next week.");
}

// The result goes to the selected dictation, row 0 after the load. The good text differs from the
// stored one in its last character, "!" for ".", so it counts as a change and is written.
TEST_F(HistoryViewModelTest, ALabResultBecomesTheFixUnlessItFailedOrIsEmpty) {
    load();
    ReCleanResult failed{"apple.on-device", "On-device model", "", "", 0, "not in place", false};
    runToEnd(scheduler, model->useLabResult(failed));
    ReCleanResult empty{"rule-based", "Rule-based", "", "", 3, std::nullopt, false};
    runToEnd(scheduler, model->useLabResult(empty));
    EXPECT_EQ(backend->applyCalls, 0);
    ReCleanResult good{"rule-based", "Rule-based", "", "Lunch moved to Tuesday!", 3, std::nullopt, false};
    runToEnd(scheduler, model->useLabResult(good));
    EXPECT_EQ(model->selectedRecord()->finalText, "Lunch moved to Tuesday!");
}

TEST_F(HistoryViewModelTest, TheLabRunsTheRawTranscriptThroughEachEngineOnce) {
    load();
    auto options = ReCleanLab::engineOptions(nullptr);
    runToEnd(scheduler, model->runLab(options));
    ASSERT_EQ(model->labResults.get().size(), options.size());
    EXPECT_FALSE(model->isRunningLab.get());
    // Results are read by position, in the order of the options. The first engine's failure code
    // does not keep the second from running. The raw transcript has a lower-case "tuesday", so
    // finding "Tuesday" in the output shows that the engine worked on it.
    const auto& ruleBased = model->labResults.get()[1];
    EXPECT_EQ(ruleBased.id, "rule-based");
    EXPECT_EQ(ruleBased.before, "Lunch moved to Tuesday.");
    EXPECT_FALSE(ruleBased.failureCode);
    EXPECT_NE(ruleBased.after.find("Tuesday"), std::string::npos);
    EXPECT_TRUE(model->labResults.get()[0].failureCode);
    // A dictation without a raw transcript does not run.
    backend->rows[0].rawTranscript.clear();
    load();
    // Emptied by hand so that results of the first run cannot be taken for results of the second,
    // which is expected to add none.
    model->labResults.set({});
    runToEnd(scheduler, model->runLab(options));
    EXPECT_TRUE(model->labResults.get().empty());
}

// The confirmation clears the pending identifier when it closes, before the
// deletion runs: the deletion acts on the identifier taken when "Delete"
// was chosen.
TEST_F(HistoryViewModelTest, DeletingActsOnTheDictationConfirmedEvenOnceThePendingOneIsCleared) {
    load();
    const Uuid chosen = row(2).identifier;
    model->pendingDeleteIdentifier.set(chosen);
    const auto taken = model->pendingDeleteIdentifier.get();
    model->pendingDeleteIdentifier.set(std::nullopt); // the alert's dismissal
    runToEnd(scheduler, model->deletePending(taken));
    ASSERT_EQ(backend->deleted.size(), 1u);
    EXPECT_EQ(backend->deleted[0], chosen);
    EXPECT_EQ(model->records.get().size(), 2u);
    // The selection was another dictation: it stays.
    EXPECT_EQ(model->selectedIdentifier.get(), row(0).identifier);
}

TEST_F(HistoryViewModelTest, DeletingTheSelectedDictationSelectsTheNewestLeft) {
    load();
    const Uuid first = row(0).identifier;
    // Both identifiers are copied before the deletion, as row(1) may name another dictation
    // afterwards.
    const Uuid second = row(1).identifier;
    runToEnd(scheduler, model->deletePending(first));
    EXPECT_EQ(model->selectedIdentifier.get(), second);
}

// The application is told once everything is gone (so nothing keeps a
// deleted dictation as the last one), and not when the deletion failed.
TEST_F(HistoryViewModelTest, DeletingEverythingTellsTheApplicationOnlyWhenItWorked) {
    int told = 0;
    // Built without makeModel() because only this test needs deletedAll. The services left unset
    // are not needed for loading or deleting.
    HistoryViewModel::Services s;
    s.backend = backend;
    s.deletedAll = [&told] { ++told; };
    auto watched = HistoryViewModel::make(std::move(s));
    runToEnd(scheduler, watched->load());
    backend->failsDeleteAll = true;
    runToEnd(scheduler, watched->deleteAll());
    EXPECT_EQ(told, 0);
    EXPECT_EQ(watched->records.get().size(), 3u);
    backend->failsDeleteAll = false;
    runToEnd(scheduler, watched->deleteAll());
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(watched->records.get().empty());
    EXPECT_FALSE(watched->selectedIdentifier.get());
}

TEST_F(HistoryViewModelTest, FailuresSetTheirMessages) {
    load();
    // Pairs a failure switch, held as a pointer to member, with the operation it breaks. The
    // operation is a function, so its task is made only after the switch is on.
    struct Case {
        const char* name;
        bool testing::FakeHistoryBackend::*knob;
        std::function<Task<void>()> run;
        const char* message;
    };
    const Uuid id = row(0).identifier;
    const Case cases[] = {
        {"delete", &testing::FakeHistoryBackend::failsDelete, [&] { return model->deletePending(id); },
         "That dictation could not be deleted."},
        {"deleteAll", &testing::FakeHistoryBackend::failsDeleteAll, [&] { return model->deleteAll(); },
         "The history could not be deleted."},
        {"read", &testing::FakeHistoryBackend::failsRead, [&] { return model->load(); },
         "The history could not be read."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before each case; otherwise a message left by the previous one could stand in
        // for the expected one.
        model->message.set(std::nullopt);
        (*backend).*c.knob = true;
        runToEnd(scheduler, c.run());
        EXPECT_EQ(model->message.get(), c.message);
        (*backend).*c.knob = false;
    }
    backend->failsExport = true;
    model->message.set(std::nullopt);
    EXPECT_EQ(runToEnd(scheduler, model->exportHistory(HistoryExportFormat::csv)), std::nullopt);
    EXPECT_EQ(model->message.get(), "The export could not be written.");
    backend->failsExport = false;
    // Three rows are still exported, which also shows that the failed deletions above removed
    // nothing.
    EXPECT_EQ(runToEnd(scheduler, model->exportHistory(HistoryExportFormat::csv)), "csv of 3");
}

// The result is a distance without a sign, counted in characters: the stored text has 12, so 19
// gives 7 and 4 gives 8. Counted in UTF-8 bytes, the last case would give 1, since "é" takes two
// bytes and "e" one.
TEST_F(HistoryViewModelTest, FixDeltaCountsTheChangeOfLengthInCharacters) {
    DictationRecord r = dictation("2026-03-14", 9, "caf\u00E9 au lait");
    EXPECT_EQ(HistoryViewModel::fixDelta("caf\u00E9 au lait please", r), 7);
    EXPECT_EQ(HistoryViewModel::fixDelta("caf\u00E9", r), 8);
    EXPECT_EQ(HistoryViewModel::fixDelta("cafe au lait", r), 0);
}

TEST_F(HistoryViewModelTest, TheLabContextNamesTheStoredKindOrTheAppsKind) {
    load();
    // The model already holds its records, so the changed row is loaded again before the context
    // is asked for.
    backend->rows[0].appCategory = "email";
    load();
    EXPECT_EQ(model->labContext().appCategory, AppCategory::email);
    EXPECT_EQ(model->labContext().tokenBudget, 4096);
    EXPECT_EQ(model->labContext().targetBundleIdentifier, "org.gnome.TextEditor");
}

} // namespace
} // namespace quillotte
