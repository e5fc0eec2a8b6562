// The History pane's sync rows over a real personalization store: what the
// status says and the line of what syncs while sync runs.
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Store/SchemaRules.h"
#include "DictationData/tests/support/HistoryFixture.h"
#include "DictationData/tests/support/PersonalizationFixture.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/SettingsWindow/HistoryPaneModel.h"

#include <gtest/gtest.h>

namespace quillotte::testing {
namespace {

class HistoryPaneSyncTest : public PersonalizationTest {
protected:
    AppSettings settings{SettingsStore::inMemory()};
    Observable<std::optional<SyncDecision>> decision{
        SyncDecision::enabled(std::string(SchemaRules::cloudKitContainerIdentifier))};
    Observable<CloudAccountStatus> account{CloudAccountStatus::available};
    Observable<SyncActivitySummary> activity{SyncActivitySummary::idle()};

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
    pane->load();
    scheduler.runUntilIdle();
    EXPECT_TRUE(pane->syncStatus(Date{2000}).isRunning);
    EXPECT_EQ(pane->whatSyncsSentence(),
              "What syncs: 0 dictations, 1 dictionary word, 2 snippets and 0 learned rules.");
}

// What syncs is counted together, by the load: the dictations the load
// read, until the pane is shown again, while the count beside "Apply now"
// follows the retention applied meanwhile.
TEST_F(HistoryPaneSyncTest, WhatSyncsCountsTheDictationsTheLoadRead) {
    history = std::make_shared<HistoryStore>(container, scheduler.makeStrand(), scheduler.wallClock(),
                                             [] { return *TimeZone::named("Europe/Berlin"); });
    for (const char* text : {"first", "second"}) ASSERT_TRUE(run(history->recordDictation(draftOf(text))));
    auto pane = model();
    pane->load();
    scheduler.runUntilIdle();
    const std::string twoDictations = "What syncs: 2 dictations, 0 dictionary words, 0 snippets and 0 learned rules.";
    ASSERT_EQ(pane->whatSyncsSentence(), twoDictations);
    settings.retentionPreset = RetentionPreset::off;
    pane->applyRetentionNow();
    scheduler.runUntilIdle();
    ASSERT_EQ(pane->state().get().count, 0);
    EXPECT_EQ(pane->whatSyncsSentence(), twoDictations);
    pane->load();
    scheduler.runUntilIdle();
    EXPECT_EQ(pane->whatSyncsSentence(),
              "What syncs: 0 dictations, 0 dictionary words, 0 snippets and 0 learned rules.");
}

} // namespace
} // namespace quillotte::testing
