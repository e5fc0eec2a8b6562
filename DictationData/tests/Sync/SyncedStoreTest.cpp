/*
 * Opens SyncedStore with chosen entitlements and, in most tests, a fake mirroring service, then
 * compares the decision returned, what the container really mirrors and the lines logged under
 * Sync. The cases run from blocked decisions through a running mirror to the local fallback and
 * the error when no store opens. Opens within one test share the folder, the mirroring and the
 * log, so their effects add up.
 */
#include "DictationData/Sync/SyncedStore.h"
#include "DictationData/Sync/StaticEntitlementReader.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "TestSupport/Matchers/ExpectedMatchers.h"

#include "Platform/Cloud/FakeCloudMirroring.h"
#include "Platform/Cloud/UnavailableCloudMirroring.h"
#include "Platform/Entitlements/ApplicationGroupContainers.h"
#include "Platform/Entitlements/RuntimeEntitlementReader.h"
#include "Platform/Log/ScopedLogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillotte {
namespace {

using testing::HasErrorKind;
using testing::HasValue;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string appContainer = "iCloud.com.zop.quillotte";

// The members are built in the order they are declared: groups takes its path from folder, so
// folder has to stay above it.
class OpeningTheStore : public ::testing::Test {
protected:
    testing::TemporaryFolder folder;
    platform::FakeCloudMirroring mirroring;
    // The only application group these entitlements grant is com.zop.quillotte. They are separate
    // from the entitlements handed to open, which decide about the iCloud container.
    platform::EntitledGroupContainers groups{folder.path(),
                                             {{platform::EntitlementKeys::applicationGroups,
                                               std::vector<std::string>{"com.zop.quillotte"}}}};
    platform::ScopedLogCapture logs;

    // Hands out pointers to the fixture's own members. An outcome is local to its test body and so
    // is gone before they are destroyed.
    SyncedStore::Environment environment() { return {folder.path(), &groups, &mirroring}; }
    // Without a third argument no schema version is stored, and the schema check cannot block.
    tl::expected<SyncedStore::Outcome, ModelError> open(const StoreConfiguration& configuration,
                                                        const platform::EntitlementReading& entitlements,
                                                        std::optional<std::int64_t> stored = std::nullopt) {
        return SyncedStore::open(configuration, entitlements, stored, environment());
    }
    std::vector<std::string> syncLines() { return logs->messages("Sync"); }
};

TEST_F(OpeningTheStore, SwitchedOffOpensLocallyWithoutAskingTheMirror) {
    auto outcome = open(StoreConfiguration::app(false), StaticEntitlementReader::entitled());
    ASSERT_THAT(outcome, HasValue());
    EXPECT_EQ(outcome->decision, SyncDecision::blocked(SyncBlockReason::switchedOff, appContainer));
    EXPECT_FALSE(outcome->container->isMirrored("Synced"));
    // The switch is decided before mirroring is touched, so the fake must not have seen a single
    // request, not even a failed one.
    EXPECT_THAT(mirroring.requests, IsEmpty());
    EXPECT_THAT(syncLines(), ElementsAre("sync off: switchedOff"));
}

TEST_F(OpeningTheStore, OnLinuxTheCompiledEntitlementsKeepSyncOff) {
    platform::UnavailableCloudMirroring unavailable;
    // Calls SyncedStore::open directly because the fixture's helper would pass the fake mirroring.
    // The missing entitlement is the reason given, so the decision falls before the unavailable
    // service matters.
    auto outcome = SyncedStore::open(StoreConfiguration::app(true), platform::RuntimeEntitlementReader(), std::nullopt,
                                     {folder.path(), &groups, &unavailable});
    ASSERT_THAT(outcome, HasValue());
    EXPECT_EQ(outcome->decision.reason, SyncBlockReason::entitlementMissing);
    EXPECT_THAT(syncLines(), ElementsAre("sync off: entitlementMissing"));
}

// Each open is blocked for a different reason, and the log is not cleared in between, so the final
// check sees one line for each open, in order.
TEST_F(OpeningTheStore, OtherContainersOrAnotherSchemaOrAFollowerStayOff) {
    const StaticEntitlementReader others({"iCloud.other"});
    EXPECT_EQ(open(StoreConfiguration::app(true), others)->decision.reason, SyncBlockReason::containerNotEntitled);
    EXPECT_EQ(open(StoreConfiguration::app(true), StaticEntitlementReader::entitled(), 2)->decision.reason,
              SyncBlockReason::schemaMismatch);
    auto memory = open(StoreConfiguration::inMemory(), StaticEntitlementReader::entitled());
    EXPECT_EQ(memory->decision.reason, SyncBlockReason::notLeader);
    // An in-memory store has no file behind it, so there is no path to report.
    EXPECT_EQ(memory->container->storeFile("Synced"), std::nullopt);
    EXPECT_THAT(mirroring.requests, IsEmpty());
    EXPECT_THAT(syncLines(), ElementsAre("sync off: containerNotEntitled", "sync off: schemaMismatch", "sync off: notLeader"));
}

TEST_F(OpeningTheStore, AnEntitledLeaderMirrorsTheSyncedStoreOnly) {
    StoreConfiguration configuration = StoreConfiguration::app(true);
    configuration.cloudKitContainerIdentifier.reset(); // falls back to the app's container
    auto outcome = open(configuration, StaticEntitlementReader::entitled());
    ASSERT_THAT(outcome, HasValue());
    EXPECT_EQ(outcome->decision, SyncDecision::enabled(appContainer));
    EXPECT_TRUE(outcome->container->isMirrored("Synced"));
    EXPECT_FALSE(outcome->container->isMirrored("Local"));
    // Stops the test here when the count is wrong, since the next lines index into the requests.
    // Exactly one request also shows that the Local store was not offered for mirroring.
    ASSERT_EQ(mirroring.requests.size(), 1u);
    EXPECT_EQ(mirroring.requests[0].containerIdentifier, appContainer);
    EXPECT_EQ(mirroring.requests[0].store, *outcome->container->storeFile("Synced"));
    EXPECT_EQ(mirroring.runningSessions(), 1);
    EXPECT_THAT(syncLines(), ElementsAre("sync on, container iCloud.com.zop.quillotte"));
    // The container keeps the mirroring session alive: releasing it must end the session, taking
    // the count from 1 to 0.
    outcome->container.reset();
    EXPECT_EQ(mirroring.runningSessions(), 0);
}

TEST_F(OpeningTheStore, AMirrorThatWillNotStartFallsBackToLocalAndKeepsTheRecoveries) {
    // The comma expression creates the Store folder before it yields the path, because writeFile
    // does not create missing folders. The bytes are no valid database, so opening has to recover
    // the file.
    testing::writeFile((std::filesystem::create_directories(folder.path() / "Store"), folder.path() / "Store" / "Synced.sqlite"),
                       "not a store");
    // Makes the fake refuse to start, although the gate itself lets this entitled leader through.
    mirroring.failure = platform::UnavailableCloudMirroring::unavailableError();
    auto outcome = open(StoreConfiguration::app(true), StaticEntitlementReader::entitled());
    ASSERT_THAT(outcome, HasValue());
    EXPECT_EQ(outcome->decision, SyncDecision::blocked(SyncBlockReason::storeRefusedSync, appContainer));
    EXPECT_FALSE(outcome->container->isMirrored("Synced"));
    // The damaged file must still be reported once after the fallback; otherwise the user would
    // not learn of the recovery.
    EXPECT_EQ(outcome->container->recoveries().size(), 1u);
    // The fallback line stands alone: no "sync off" line follows it, although the decision is now
    // a blocked one.
    EXPECT_THAT(syncLines(), ElementsAre("the mirrored store would not open, falling back to local: 8"));
    EXPECT_EQ(logs->entries("Sync").front().level, platform::LogLevel::error);
}

TEST_F(OpeningTheStore, WhenNoStoreOpensAtAllTheErrorIsPassedOn) {
    // A plain file takes the name of the folder the store needs, so neither the mirrored nor the
    // local store can be created.
    testing::writeFile(folder.path() / "Store", "a file where the folder goes");
    auto mirrored = open(StoreConfiguration::app(true), StaticEntitlementReader::entitled());
    EXPECT_THAT(mirrored, HasErrorKind(ModelError::Kind::storeUnavailable));
    auto blocked = open(StoreConfiguration::app(false), StaticEntitlementReader::entitled());
    EXPECT_THAT(blocked, HasErrorKind(ModelError::Kind::storeUnavailable));
    const auto lines = syncLines();
    ASSERT_EQ(lines.size(), 2u);
    // Only the start is compared, which leaves the error code at the end of the line open.
    EXPECT_THAT(lines[0], ::testing::StartsWith("the mirrored store would not open, falling back to local: "));
    EXPECT_EQ(lines[1], "sync off: switchedOff");
}

TEST_F(OpeningTheStore, AnApplicationGroupIsUsedOnlyWhenEntitled) {
    // The StaticEntitlementReader grants nothing here, yet the group is still used: access to it
    // depends on the groups member alone.
    auto entitled = open(StoreConfiguration::follower("com.zop.quillotte"), StaticEntitlementReader::unentitled());
    ASSERT_THAT(entitled, HasValue());
    EXPECT_EQ(entitled->container->storeFile("Synced"),
              folder.path() / "Groups" / "com.zop.quillotte" / "Store" / "Synced.sqlite");
    // Drops the first open's line so that the check below sees only the second open.
    logs->clear();
    auto other = open(StoreConfiguration::follower("com.example.other"), StaticEntitlementReader::unentitled());
    ASSERT_THAT(other, HasValue());
    EXPECT_EQ(other->container->storeFile("Synced"), folder.path() / "Store" / "Synced.sqlite");
    // The gate's line comes before the one about the group. An unentitled group does not fail the
    // open, it only moves the store to the process's own folder.
    EXPECT_THAT(syncLines(), ElementsAre("sync off: notLeader",
                                         "app group com.example.other is not in the entitlements; opening the store "
                                         "in this process's own container"));
}

} // namespace
} // namespace quillotte
