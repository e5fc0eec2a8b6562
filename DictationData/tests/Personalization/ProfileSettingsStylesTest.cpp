/*
 * Checks the speaker profile, the style overrides per app, the synced settings and the rewriting
 * of device names. Several profile or settings rows can meet through sync, so the tests insert
 * extra rows through a context of their own and then read through the store, which returns the
 * newest and removes the others. That context has to save before the store reads. The last test
 * works on disk and renames a table to make a fetch fail partway.
 */
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/LearnedRule.h"
#include "DictationData/Models/SpeakerProfile.h"
#include "DictationData/Models/SyncedSettings.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/tests/support/PersonalizationFixture.h"

#include <gmock/gmock.h>

namespace quillotte {
namespace {

using testing::valueOf;

class Profile : public testing::PersonalizationTest {
protected:
    // The 12 comes back as sourceSessionCount; tests vary only the text and the token count.
    SpeakerProfileBlock block(std::string text, std::int64_t tokens = 30) {
        return SpeakerProfileBlock{std::move(text), tokens, {}, 12, 3};
    }
};

TEST_F(Profile, OneProfileAtATimeTheNewestWins) {
    EXPECT_EQ(valueOf(run(store->speakerProfile())), std::nullopt);
    // One character over the limit. It is tried here with no profile stored and again below with
    // one, where the stored text must survive the refusal.
    EXPECT_EQ(refusal(run(store->saveSpeakerProfile(block(std::string(1201, 'x')), "Mac", Date{1}))),
              "Keep the speaker profile to 1200 characters or fewer.");
    auto first = valueOf(run(store->saveSpeakerProfile(block("Speaks fast."), "Mac", Date{10})));
    EXPECT_EQ(personalizationLog().back(), "speaker profile saved tokens=30");
    EXPECT_EQ(refusal(run(store->saveSpeakerProfile(block(std::string(1201, 'x')), "Mac", Date{11}))),
              "Keep the speaker profile to 1200 characters or fewer.");
    EXPECT_EQ(valueOf(run(store->speakerProfile()))->text, "Speaks fast.");
    // Exactly 1200 characters is accepted. The new identifier shows that a save replaces the
    // profile and doesn't edit the row in place.
    auto second = valueOf(run(store->saveSpeakerProfile(block(std::string(1200, 'y')), "Mac", Date{20})));
    EXPECT_NE(second.identifier, first.identifier);
    EXPECT_EQ(second.sourceSessionCount, 12);

    // Two devices' profiles meet through sync: the read keeps the newest.
    auto writer = testing::contextOf(container);
    // The newest time sits in the middle, so taking the first or the last inserted row would give
    // the wrong text. 30 is also later than the 20 of the profile saved above.
    for (double at : {5.0, 30.0, 15.0}) {
        auto row = std::make_shared<SpeakerProfile>(Uuid::random(), Date{at});
        row->set(SpeakerProfile::text, std::string("from ") + std::to_string(int(at)));
        writer->insert(row);
    }
    ASSERT_TRUE(writer->save().has_value());
    EXPECT_EQ(valueOf(run(store->speakerProfile()))->text, "from 30");
    // The read did more than choose: the older rows are gone from the container as well.
    EXPECT_EQ(*testing::contextOf(container)->fetchCount<SpeakerProfile>(), 1);
}

class Styles : public testing::PersonalizationTest {};

TEST_F(Styles, OverridesListLikeFileNamesAndDecideTheKind) {
    valueOf(run(store->saveAppStyleOverride("com.B", AppCategory::email, true, false, Date{1})));
    valueOf(run(store->saveAppStyleOverride("com.app10", std::nullopt, true, true, Date{2})));
    const Uuid nine = valueOf(run(store->saveAppStyleOverride("com.app9", AppCategory::workChat, false, false, Date{3})));
    std::vector<std::string> order;
    for (const auto& r : valueOf(run(store->appStyleOverrides()))) order.push_back(r.bundleIdentifier);
    // Numbers compare by value, so app9 precedes app10, where plain text order would put app10
    // first. Case is set aside too: by bytes, the capital B would come before both.
    EXPECT_EQ(order, (std::vector<std::string>{"com.app9", "com.app10", "com.B"}));
    // Saving for an identifier that already has an override updates that row and returns its
    // identifier.
    EXPECT_EQ(valueOf(run(store->saveAppStyleOverride("com.app9", AppCategory::workChat, true, false, Date{4}))), nine);

    EXPECT_EQ(valueOf(run(store->toneProfileForApp("com.B"))), AppCategory::email);
    EXPECT_EQ(valueOf(run(store->toneProfileForApp("com.b"))), AppCategory::prose); // exact identifiers only
    EXPECT_EQ(valueOf(run(store->toneProfileForApp("com.app9"))), AppCategory::workChat);
    // An override without a category decides nothing about the tone, so the app gets prose, like
    // an app with no override.
    EXPECT_EQ(valueOf(run(store->toneProfileForApp("com.app10"))), AppCategory::prose);
    valueOf(run(store->deleteAppStyleOverride("com.B")));
    // Three apps less one; the second save for com.app9 added no row.
    EXPECT_EQ(valueOf(run(store->appStyleOverrides())).size(), 2u);
}

class Settings : public testing::PersonalizationTest {};

TEST_F(Settings, OneSettingsRowMadeWithTheDefaultsAndReplacedOnSave) {
    // With no settings stored, this read makes the row from the defaults.
    auto fresh = valueOf(run(store->syncedSettings()));
    EXPECT_EQ(fresh.toneProfile, AppCategory::prose);
    EXPECT_EQ(fresh.retention, RetentionPreset::thirtyDays);
    EXPECT_EQ(fresh.typingBaselineWordsPerMinute, 40);
    EXPECT_TRUE(fresh.appAwareTone && fresh.addsPunctuation && fresh.learnFromMyEdits);
    // The same identifier on a second read proves that the row was kept, not made afresh for each
    // read.
    EXPECT_EQ(valueOf(run(store->syncedSettings())).identifier, fresh.identifier);

    SyncedSettingsRecord changed = fresh;
    changed.retention = RetentionPreset::statsOnly;
    changed.toneProfile = AppCategory::email;
    auto saved = valueOf(run(store->saveSyncedSettings(changed, "Mac", Date{500})));
    // `changed` still carries the old identifier, but a save stores a new row with its own.
    EXPECT_NE(saved.identifier, fresh.identifier);
    EXPECT_EQ(saved.updatedAt, Date{500});
    EXPECT_EQ(saved.retention, RetentionPreset::statsOnly);

    auto writer = testing::contextOf(container);
    // 900 is later than the saved 500 and is neither first nor last in the list, so only a
    // comparison of times finds it.
    for (double at : {100.0, 900.0, 300.0}) {
        auto row = std::make_shared<SyncedSettings>(Uuid::random(), Date{at});
        // Neither raw string names a known value. The read turns them into the defaults, prose and
        // thirtyDays, and doesn't fail.
        row->set(SyncedSettings::toneProfileRawValue, std::string("shouting"));
        row->set(SyncedSettings::retentionRawValue, std::string("always"));
        writer->insert(row);
    }
    ASSERT_TRUE(writer->save().has_value());
    auto newest = valueOf(run(store->syncedSettings()));
    EXPECT_EQ(newest.updatedAt, Date{900});
    EXPECT_EQ(newest.toneProfile, AppCategory::prose);
    EXPECT_EQ(newest.retention, RetentionPreset::thirtyDays);
    // As with the profile, reading leaves only the newest row behind.
    EXPECT_EQ(*testing::contextOf(container)->fetchCount<SyncedSettings>(), 1);
}

TEST_F(Settings, DeviceNamesOfPersonalRowsBecomeDeviceKinds) {
    // One row of each personal type, so that the relabelling has to go through three tables.
    auto writer = testing::contextOf(container);
    auto rule = std::make_shared<LearnedRule>(Uuid::random(), "a", "b", Date{1});
    rule->set(LearnedRule::sourceDeviceName, std::string("anna's iphone"));
    writer->insert(rule);
    auto profile = std::make_shared<SpeakerProfile>(Uuid::random(), Date{1});
    profile->set(SpeakerProfile::sourceDeviceName, std::string("Mac"));
    writer->insert(profile);
    auto settings = std::make_shared<SyncedSettings>(Uuid::random(), Date{1});
    settings->set(SyncedSettings::sourceDeviceName, std::string("Desktop PC"));
    writer->insert(settings);
    ASSERT_TRUE(writer->save().has_value());
    // The result counts the names that changed, two of the three rows.
    EXPECT_EQ(valueOf(run(store->relabelDeviceNames())), 2);
    EXPECT_EQ(valueOf(run(store->learnedRules(std::nullopt)))[0].sourceDeviceName, "iPhone");
    // A second pass finds nothing to change, so the names written by the first are left as they
    // are.
    EXPECT_EQ(valueOf(run(store->relabelDeviceNames())), 0);
}

// A fetch that fails partway ends the relabelling; the names already
// rewritten stay pending and go out with the next save.
TEST(PersonalRelabelling, NamesRewrittenBeforeAFailedFetchGoOutWithTheNextSave) {
    testing::TemporaryFolder folder;
    ManualScheduler scheduler;
    auto container = testing::openStore(folder.path());
    auto store = std::make_shared<PersonalizationStore>(container, scheduler.makeStrand(), scheduler.wallClock());
    auto writer = testing::contextOf(container);
    auto rule = std::make_shared<LearnedRule>(Uuid::random(), "a", "b", Date{1});
    rule->set(LearnedRule::sourceDeviceName, std::string("anna's iphone"));
    writer->insert(rule);
    ASSERT_TRUE(writer->save().has_value());
    // Lets go of the writer's context before the tables are altered through another connection.
    writer.reset();
    const auto storeFile = (folder.path() / "Store" / "Synced.sqlite").string();
    // Opens a connection for one statement and closes it on return, so none stays open while the
    // store works.
    const auto alter = [&](const char* sql) {
        auto db = SqliteDatabase::open(storeFile);
        ASSERT_TRUE(db.has_value());
        ASSERT_TRUE(db->execute(sql).has_value());
    };

    // With its table renamed, the fetch of speaker profiles fails, after the learned rule's name
    // has already been rewritten in memory.
    alter("ALTER TABLE \"SpeakerProfile\" RENAME TO \"SpeakerProfileAway\"");
    EXPECT_FALSE(testing::runTask(scheduler, store->relabelDeviceNames()).has_value());
    // The table goes back under its name so that the calls below find the schema they expect.
    alter("ALTER TABLE \"SpeakerProfileAway\" RENAME TO \"SpeakerProfile\"");
    // No settings exist yet, so this read creates the row and saves it; that is the next save, and
    // the pending name goes out with it.
    valueOf(testing::runTask(scheduler, store->syncedSettings()));
    EXPECT_EQ(valueOf(testing::runTask(scheduler, store->learnedRules(std::nullopt)))[0].sourceDeviceName, "iPhone");
}

} // namespace
} // namespace quillotte
