// The History pane's sync rows over a real personalization store: what the
// status says and the line of what syncs while sync runs.
#include "DictationData/Store/SchemaRules.h"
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

    std::shared_ptr<HistoryPaneModel> model() {
        settings.syncEnabled = true;
        HistoryPaneModel::Services s;
        s.settings = &settings;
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

} // namespace
} // namespace quillotte::testing
