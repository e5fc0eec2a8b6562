/*
 * Checks how the models are split between a synced and a local store, where the store files are
 * placed, and how configurations compare. A `StoreConfiguration` says who opens the store and with
 * what settings; `makeContainer` turns it into files below the folder it is given, or into an
 * error for an unusable group name. Requests for sync are accepted but never lead to mirroring
 * here, which shows in the log. The file tests work in a temporary folder.
 */
#include "DictationData/Store/DictationStore.h"
#include "DictationData/Model/SchemaRules.h"
#include "DictationData/Store/StoreConfiguration.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "TestSupport/Matchers/ExpectedMatchers.h"

#include "Platform/Log/ScopedLogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillotte {
namespace {

using testing::HasErrorKind;
using testing::HasValue;
using ::testing::ElementsAre;

// Keeps the order of the models, which the tests compare too. The views own no characters, so the
// schemas' names must outlive the result.
std::vector<std::string_view> names(const std::vector<const EntitySchema*>& models) {
    std::vector<std::string_view> out;
    for (const EntitySchema* m : models) out.push_back(m->name);
    return out;
}

// The schema lists the ten synced models and then the two local ones, which puts "DailyRollup"
// last. Moving a model from one list to the other changes which store holds its rows.
TEST(DictationStore, TwoConfigurationsOverTwelveModels) {
    EXPECT_THAT(names(DictationStore::syncedModels()),
                ElementsAre("Dictation", "DictionaryTerm", "Snippet", "CleanupRule", "LearnedRule",
                            "LearnedRuleExample", "SpeakerProfile", "AppStyleOverride", "SyncedSettings", "CustomKind"));
    EXPECT_THAT(names(DictationStore::localModels()), ElementsAre("LocalAudioClip", "DailyRollup"));
    const Schema schema = DictationStore::schema();
    EXPECT_EQ(schema.entities.size(), 12u);
    EXPECT_EQ(schema.entities.back()->name, "DailyRollup");
    EXPECT_EQ(schema.version.text(), "1.0.0");
    EXPECT_EQ(DictationStore::cloudKitContainerIdentifier, SchemaRules::cloudKitContainerIdentifier);
    EXPECT_EQ(SchemaRules::cloudKitContainerIdentifier.size(), 24u);
    EXPECT_EQ(SchemaRules::appGroupIdentifier.size(), 17u);

    // The container name goes to the synced configuration only, while the local one still gets the
    // group.
    const auto configurations = DictationStore::configurations(StoreConfiguration::app(true), "group", "iCloud.x");
    ASSERT_EQ(configurations.size(), 2u);
    EXPECT_EQ(configurations[0].name, "Synced");
    EXPECT_EQ(configurations[0].cloudKitDatabase, "iCloud.x");
    EXPECT_EQ(configurations[1].name, "Local");
    EXPECT_EQ(configurations[1].cloudKitDatabase, std::nullopt); // never mirrored
    EXPECT_EQ(configurations[1].groupContainer, "group");
}

TEST(DictationStore, MakeContainerPlacesTheStoresAndNeverMirrors) {
    testing::TemporaryFolder folder;
    // Captures from here on, so it has to stand before the call whose line is checked below.
    platform::ScopedLogCapture logs;
    StoreConfiguration asked = StoreConfiguration::app(true);
    // The folder passed to `makeContainer` wins over this one, which is not even created.
    asked.directoryURL = folder.path() / "ignored";
    auto container = DictationStore::makeContainer(asked, folder.path());
    ASSERT_THAT(container, HasValue());
    EXPECT_EQ((*container)->storeFile("Synced"), folder.path() / "Store" / "Synced.sqlite");
    EXPECT_FALSE((*container)->isMirrored("Synced"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "ignored"));
    EXPECT_THAT(logs->messages("Store"), ElementsAre("sync requested but CloudKit stays off in phase 1"));

    // A follower's files lie below a folder named after its group, apart from the app's own
    // "Store" folder in the same root. The names refused below would not give one folder of their
    // own: ".." leads back up, and "a/b" makes two levels.
    auto follower = DictationStore::makeContainer(StoreConfiguration::follower("com.zop.quillotte"), folder.path());
    ASSERT_THAT(follower, HasValue());
    EXPECT_EQ((*follower)->storeFile("Local"),
              folder.path() / "Groups" / "com.zop.quillotte" / "Store" / "Local.sqlite");

    // An empty group is a group name, and names no container.
    for (const char* group : {"", "..", "a/b"})
        EXPECT_THAT(DictationStore::makeContainer(StoreConfiguration::follower(group), folder.path()),
                    HasErrorKind(ModelError::Kind::invalidConfiguration))
            << group;

    auto memory = DictationStore::makeContainer(StoreConfiguration::inMemory(), folder.path() / "memory");
    ASSERT_THAT(memory, HasValue());
    // No file path and no folder: an in-memory store must leave nothing on disk.
    EXPECT_EQ((*memory)->storeFile("Synced"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "memory"));
}

TEST(StoreConfiguration, RolesAndEquality) {
    // Raw values match exactly; neither case nor a trailing space is forgiven.
    EXPECT_EQ(fromRawValue<StoreConfiguration::Role>("leader"), StoreConfiguration::Role::leader);
    EXPECT_EQ(fromRawValue<StoreConfiguration::Role>("Leader"), std::nullopt);
    EXPECT_EQ(fromRawValue<StoreConfiguration::Role>("leader "), std::nullopt);
    EXPECT_TRUE(StoreConfiguration::inMemory().isInMemory());
    EXPECT_FALSE(StoreConfiguration::local().isInMemory());

    const StoreConfiguration app = StoreConfiguration::app(false);
    // The container name is set even with sync off, so its presence does not mean that sync is on;
    // `syncEnabled` tells that.
    EXPECT_EQ(app.cloudKitContainerIdentifier, "iCloud.com.zop.quillotte");
    EXPECT_EQ(app.appGroupIdentifier, std::nullopt);
    EXPECT_EQ(app, StoreConfiguration::app(false));
    EXPECT_NE(app, StoreConfiguration::app(true));
    StoreConfiguration placed = app;
    placed.directoryURL = "/tmp/x";
    EXPECT_NE(placed, app);
    StoreConfiguration emptyGroup = app;
    emptyGroup.appGroupIdentifier = "";
    EXPECT_NE(emptyGroup, app); // present but empty is not absent
    const StoreConfiguration follower = StoreConfiguration::follower("g");
    EXPECT_EQ(follower.role, StoreConfiguration::Role::follower);
    EXPECT_FALSE(follower.syncEnabled);
    EXPECT_EQ(follower.cloudKitContainerIdentifier, std::nullopt);
}

} // namespace
} // namespace quillotte
