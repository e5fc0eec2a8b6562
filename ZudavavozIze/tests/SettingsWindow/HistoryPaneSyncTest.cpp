// The History pane's sync rows over a real personalization store: what the
// status says and the line of what syncs while sync runs.
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Model/SchemaRules.h"
#include "DictationData/Sync/SyncTexts.h"
#include "DictationData/tests/support/HistoryFixture.h"
#include "DictationData/tests/support/PersonalizationFixture.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Settings/SettingsEditorial.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/SettingsWindow/HistoryPane.h"
#include "ZudavavozIze/SettingsWindow/HistoryPaneModel.h"

#include <functional>

#include <gtest/gtest.h>

namespace quillotte::testing {
namespace {

// Feeds the pane's model from three observables, for the sync decision, the cloud account and the
// sync activity, and checks the texts that result. The first two tests ask the model itself; the
// last builds the pane and reads its widgets while the observables change. Loading and retention
// are queued on the scheduler, so it must run until idle before their effects are checked. The
// model gets pointers to the observables and settings, which the fixture therefore keeps as
// members.
class HistoryPaneSyncTest : public PersonalizationTest {
protected:
    AppSettings settings{SettingsStore::inMemory()};
    // The defaults describe sync that can run: enabled for the container that the model is also
    // told it is entitled to, with the account available and nothing in progress.
    Observable<std::optional<SyncDecision>> decision{
        SyncDecision::enabled(std::string(SchemaRules::cloudKitContainerIdentifier))};
    Observable<CloudAccountStatus> account{CloudAccountStatus::available};
    Observable<SyncActivitySummary> activity{SyncActivitySummary::idle()};

    // Null unless a test fills it before calling model(), which hands it over at that moment.
    // Without it the sentence counts 0 dictations.
    std::shared_ptr<HistoryStore> history;

    std::shared_ptr<HistoryPaneModel> model() {
        settings.syncEnabled = true;
        HistoryPaneModel::Services s;
        s.settings = &settings;
        s.history = history;
        s.personalization = store;
        s.main = &scheduler.main();
        s.syncDecision = &decision;
        s.entitledContainers = [] {
            return std::vector<std::string>{std::string(SchemaRules::cloudKitContainerIdentifier)};
        };
        s.cloudAccount = &account;
        s.syncActivity = &activity;
        // Fixed, so that the expected sentences do not depend on the locale of the machine.
        s.locale = "en_US";
        return HistoryPaneModel::make(std::move(s));
    }
};

TEST_F(HistoryPaneSyncTest, WhileSyncRunsItSaysWhatSyncsInTheLocalesNumbers) {
    ASSERT_TRUE(saveTerm("Zurich"));
    ASSERT_TRUE(saveSnippet("addr"));
    ASSERT_TRUE(saveSnippet("sig"));
    auto pane = model();
    EXPECT_EQ(pane->whatSyncsSentence(), std::nullopt) << "nothing is counted before the load";
    // Starts the counting; the numbers are there once the scheduler has run.
    pane->load();
    scheduler.runUntilIdle();
    EXPECT_TRUE(pane->syncStatus(Date{2000}).isRunning);
    // One word takes the singular, while 2 and also 0 take the plural.
    EXPECT_EQ(pane->whatSyncsSentence(),
              "What syncs: 0 dictations, 1 dictionary word, 2 snippets and 0 learned rules.");
}

// What syncs is counted together, by the load: the dictations the load
// read, until the pane is shown again, while the count beside "Apply now"
// follows the retention applied meanwhile.
TEST_F(HistoryPaneSyncTest, WhatSyncsCountsTheDictationsTheLoadRead) {
    // Has to be set before model() is called, or the model would be built without a history.
    history = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock(),
                                             [] { return *TimeZone::named("Europe/Berlin"); });
    for (const char* text : {"first", "second"}) ASSERT_TRUE(run(history->recordDictation(draftOf(text))));
    auto pane = model();
    pane->load();
    scheduler.runUntilIdle();
    const std::string twoDictations = "What syncs: 2 dictations, 0 dictionary words, 0 snippets and 0 learned rules.";
    ASSERT_EQ(pane->whatSyncsSentence(), twoDictations);
    // With retention off, applying it deletes both dictations. The live count drops to 0 while the
    // sentence keeps the 2 that the load read.
    settings.retentionPreset = RetentionPreset::off;
    pane->applyRetentionNow();
    scheduler.runUntilIdle();
    ASSERT_EQ(pane->state().get().count, 0);
    EXPECT_EQ(pane->whatSyncsSentence(), twoDictations);
    // A second load counts again, and the sentence catches up with the deletion.
    pane->load();
    scheduler.runUntilIdle();
    EXPECT_EQ(pane->whatSyncsSentence(),
              "What syncs: 0 dictations, 0 dictionary words, 0 snippets and 0 learned rules.");
}

// While the pane is shown, the status line and the line of what syncs
// follow the account, the activity and the running decision as they change.
TEST_F(HistoryPaneSyncTest, TheStatusFollowsTheAccountAndTheActivityWhileShown) {
    // This test alone needs the Qt application, since it builds widgets; the others stay with the
    // model.
    ensureApplication();
    // Set before the pane is built, so that its first text is the one for an account still being
    // checked.
    account.set(CloudAccountStatus::notChecked);
    HistoryPane pane(model(), settings);
    scheduler.runUntilIdle();
    auto* status = pane.findChild<SettingsNoteRow*>("syncStatus");
    auto* whatSyncs = pane.findChild<SettingsNoteRow*>("whatSyncs");
    ASSERT_NE(status, nullptr);
    ASSERT_NE(whatSyncs, nullptr);
    ASSERT_EQ(status->text()->text().toStdString(), SyncTexts::checking);
    // isVisibleTo() tells whether the row would be seen if the pane were shown, so the check works
    // without calling show().
    ASSERT_FALSE(whatSyncs->isVisibleTo(&pane));

    const std::string container(SchemaRules::cloudKitContainerIdentifier);
    // The steps build on each other, which tests precedence too. The failed sync's message is
    // still set when the account goes, yet the account's text wins; the account is still missing
    // when the schema mismatch comes, and that text wins in turn. A failed sync keeps the counts
    // on show, while a missing account or a blocked store hides them.
    struct Step {
        const char* name;
        std::function<void()> change;
        std::string says;
        bool countsShown;
    };
    // clang-format off
    const Step steps[] = {
        {"accountAnswers", [&] { account.set(CloudAccountStatus::available); },            std::string(SyncTexts::firstSyncToCome), true},
        {"syncStarts",     [&] { activity.set({true, std::nullopt, std::nullopt}); },      std::string(SyncTexts::syncing),         true},
        {"syncFails",      [&] { activity.set({false, std::nullopt, "It broke."}); },      "It broke.",                             true},
        {"accountGoes",    [&] { account.set(CloudAccountStatus::noAccount); },
                           std::string(SyncTexts::noAccountStart) + "this computer" + std::string(SyncTexts::noAccountEnd), false},
        {"storeBlocks",    [&] { decision.set(SyncDecision::blocked(SyncBlockReason::schemaMismatch, container)); },
                           std::string(SyncTexts::schemaMismatch),                                                          false},
    };
    // clang-format on
    for (const Step& step : steps) {
        // Names the step in a failure message, since the same two checks serve all five.
        SCOPED_TRACE(step.name);
        step.change();
        // The pane's reaction may be queued, so it is given its turn before the widgets are read.
        scheduler.runUntilIdle();
        EXPECT_EQ(status->text()->text().toStdString(), step.says);
        EXPECT_EQ(whatSyncs->isVisibleTo(&pane), step.countsShown);
    }
}

} // namespace
} // namespace quillotte::testing
