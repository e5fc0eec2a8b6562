/*
 * Checks the session's adapters against real history and personalization stores opened on files in
 * a temporary folder. The history tests follow a draft from the adapter into the store, and
 * through the journal that holds it until its write succeeds. The personalization tests write rows
 * through the store, or straight into its container, and read them back through the adapter as a
 * snapshot, a kind, a blocking answer or a save result. The tasks run on the fixture's manual
 * scheduler, which also supplies the strands and the clock.
 */
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Models/AppStyleOverride.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationData/Store/DictationStore.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"

#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Session/HistoryStoreAdapter.h"
#include "ZudavavozIze/Session/PersonalizationAdapter.h"

#include "DictationCore/Apps/AppCatalog.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>

namespace quillotte {
namespace {

using ::testing::ElementsAre;
using testing::valueOf;

// The raw, cleaned and inserted texts are the same, so a test finds its words in whichever field
// it reads. The fixed moment and zone keep the row's day independent of the machine's clock and
// locale.
DictationDraft draftOf(std::string text) {
    DictationDraft draft;
    draft.identifier = Uuid::random();
    draft.createdAt = Date::fromUnixSeconds(1'704'067'200);
    draft.timeZone = TimeZone::utc();
    draft.rawTranscript = text;
    draft.cleanedText = text;
    // The move has to come last of the three: a moved-from string has an unspecified value, so a
    // copy taken after it could be empty.
    draft.insertedText = std::move(text);
    draft.holdDuration = seconds(4);
    draft.speechDuration = seconds(3);
    draft.speechEngineIdentifier = "apple.speech-transcriber";
    draft.sourceDeviceName = "Mac";
    return draft;
}

// The stores as the composition root makes them, on the store files in a
// folder of the test's own, and the session's adapters over them.
class StoreAdapters : public ::testing::Test {
protected:
    platform::ScopedLogCapture log;
    ManualScheduler scheduler;
    testing::TemporaryFolder folder;

    struct Stores {
        std::shared_ptr<ModelContainer> container;
        std::shared_ptr<HistoryStore> history;
        std::shared_ptr<PersonalizationStore> personalization;
    };
    // Two calls in one test stand for two starts of the application: the objects are new, the
    // folder is the same. Both stores share one container, while each gets a strand of its own.
    Stores open() {
        Stores s;
        s.container = testing::openStore(folder.path());
        s.history = std::make_shared<HistoryStore>(s.container, scheduler.makeStrand(), scheduler.wallClock());
        s.personalization =
            std::make_shared<PersonalizationStore>(s.container, scheduler.makeStrand(), scheduler.wallClock());
        return s;
    }
    // The task must run on the same scheduler that made the stores' strands; on another one it
    // could wait for work that nobody drives.
    template <class T>
    T run(Task<T> task) {
        return testing::runTask(scheduler, std::move(task));
    }
};

TEST_F(StoreAdapters, ADictationWrittenThroughTheAdapterIsReadBackAtTheNextStart) {
    const DictationDraft draft = draftOf("the meeting moved to thursday");
    int announced = 0;
    {
        // The inner block lets go of the first stores and the adapter before the folder is opened
        // again, so what is read back comes from the files and not from objects still in use.
        Stores first = open();
        auto adapter = std::make_shared<HistoryStoreAdapter>(first.history, scheduler.main(), scheduler.wallClock(),
                                                             [&] { ++announced; });
        EXPECT_EQ(valueOf(run(adapter->record(draft))), draft.identifier);
        run(adapter->rebuildRollups());
    }
    // One announcement covers the whole block: writing a row and rebuilding the rollups do not add
    // up to two.
    EXPECT_EQ(announced, 1);

    Stores next = open();
    auto records = valueOf(run(next.history->recentRecords(10)));
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].identifier, draft.identifier);
    EXPECT_EQ(records[0].insertedText, "the meeting moved to thursday");
    // The word count is derived from the inserted text, as the draft never sets it: "the meeting
    // moved to thursday" gives 5.
    EXPECT_EQ(records[0].insertedWordCount, 5);
    auto rollups = valueOf(run(next.history->dailyRollups()));
    ASSERT_EQ(rollups.size(), 1u);
    EXPECT_EQ(rollups[0].deviceName, "Mac");
    EXPECT_EQ(rollups[0].dictationCount, 1);
    // The filter ignores case, since "Thursday" finds the row that says "thursday".
    EXPECT_EQ(valueOf(run(next.history->filteredRecords("Thursday", 5))).size(), 1u);
}

TEST_F(StoreAdapters, AFailedWriteReachesTheCallerAndAnnouncesNothing) {
    ModelContainerOptions options;
    options.dataFolder = folder.path();
    auto configurations = DictationStore::configurations(StoreConfiguration::local(), std::nullopt, std::nullopt);
    // Turning saving off makes the write fail while the container still opens, which the next
    // assertion confirms. The failure therefore comes from the save and not from a store that
    // could not be opened.
    configurations[0].allowsSave = false;
    auto readOnly = ModelContainer::create(DictationStore::schema(), configurations, options);
    ASSERT_TRUE(readOnly.has_value());
    auto history = std::make_shared<HistoryStore>(*readOnly, scheduler.makeStrand(), scheduler.wallClock());
    int announced = 0;
    HistoryStoreAdapter adapter(history, scheduler.main(), scheduler.wallClock(), [&] { ++announced; });
    // The store's error comes back in the result with its kind intact, and the announcement
    // callback must stay uncalled, so listeners do not refresh for a row that was not written.
    auto recorded = run(adapter.record(draftOf("lost")));
    ASSERT_FALSE(recorded.has_value());
    EXPECT_EQ(recorded.error().as<ModelError>()->kind, ModelError::Kind::invalidConfiguration);
    EXPECT_EQ(announced, 0);
}

// A held row is settled by its write; one the store refused stays held, whole,
// past a line a kill cut short.
TEST_F(StoreAdapters, AHeldRowIsSettledByItsWriteAndARefusedOneStaysHeld) {
    const auto file = folder.path() / "Store" / "PendingDictations.jsonl";
    Stores s = open();
    auto journal = std::make_shared<PendingDictationJournal>(file);
    // The announcement callback is left empty, and a successful record must cope with that. The
    // journal is the last argument and shares its file with the checks below.
    HistoryStoreAdapter adapter(s.history, scheduler.main(), scheduler.wallClock(), {}, journal);
    // Quotes, a line break and characters outside ASCII have to be encoded for a file that keeps
    // one row per line; a raw line break would split the row in two.
    DictationDraft kept = draftOf("caf\u00e9 \"quoted\"\nnext line \U0001F389");
    adapter.hold(kept);
    EXPECT_GT(std::filesystem::file_size(file), 0u);
    EXPECT_EQ(valueOf(run(adapter.record(kept))), kept.identifier);
    // Settling the last held row leaves an empty file, not a missing one; file_size would throw if
    // the file were gone.
    EXPECT_EQ(std::filesystem::file_size(file), 0u);

    const DictationDraft refused = draftOf("the store said no");
    adapter.hold(refused);
    {
        // The stream closes at the end of the block, which puts the unfinished line on disk before
        // the journal reads the file. It follows a whole row, so the reader has to keep the first
        // line and pass over the second.
        std::ofstream cut(file, std::ios::app | std::ios::binary);
        cut << "{\"identifier\":\"";
    }
    // A new journal on the same path has no memory of the hold, so the row can come only from the
    // file.
    auto reread = PendingDictationJournal(file).unsettled();
    ASSERT_EQ(reread.size(), 1u);
    EXPECT_EQ(reread[0], refused);
    EXPECT_EQ(reread[0].identifier, refused.identifier);
    EXPECT_EQ(reread[0].holdDuration, refused.holdDuration);
    EXPECT_EQ(reread[0].speechDuration, refused.speechDuration);
}

// What the journal gives back is the row as it was to be written, not what
// was known before delivery: the insertion strategy, the time and the
// durations to their exact values.
TEST_F(StoreAdapters, TheJournalGivesBackTheRowAsItWasWritten) {
    const auto file = folder.path() / "Store" / "PendingDictations.jsonl";
    ModelContainerOptions options;
    options.dataFolder = folder.path();
    auto configurations = DictationStore::configurations(StoreConfiguration::local(), std::nullopt, std::nullopt);
    // With saving off, the record below fails and its row stays unsettled, which is what leaves
    // something in the journal to compare.
    configurations[0].allowsSave = false;
    auto readOnly = ModelContainer::create(DictationStore::schema(), configurations, options);
    ASSERT_TRUE(readOnly.has_value());
    auto history = std::make_shared<HistoryStore>(*readOnly, scheduler.makeStrand(), scheduler.wallClock());
    auto journal = std::make_shared<PendingDictationJournal>(file);
    HistoryStoreAdapter adapter(history, scheduler.main(), scheduler.wallClock(), {}, journal);

    DictationDraft early = draftOf("see you at the station at five");
    early.createdAt = Date{725'846'400.123456789};
    adapter.hold(early);
    // The copy keeps the identifier, so both versions are the same row to the journal. The time is
    // one millisecond later, and the strategy and durations differ too, so getting the earlier
    // version back would fail the comparison.
    DictationDraft written = early;
    written.createdAt = Date{725'846'400.124456789};
    written.insertionStrategy = "paste";
    // The odd nanoseconds would expose any rounding: stored as whole milliseconds, 4'000'123'457
    // would come back as 4'000'000'000.
    written.holdDuration = nanoseconds(4'000'123'457);
    written.insertionDuration = nanoseconds(83'000'001);
    ASSERT_FALSE(run(adapter.record(written)).has_value());

    auto reread = PendingDictationJournal(file).unsettled();
    // The refused record must replace the held version, not add to it. Two rows here would mean
    // that one dictation could be written twice.
    ASSERT_EQ(reread.size(), 1u);
    EXPECT_EQ(reread[0], written);
    EXPECT_EQ(reread[0].insertionStrategy, "paste");
    EXPECT_EQ(reread[0].createdAt.secondsSinceReferenceDate, written.createdAt.secondsSinceReferenceDate);
    EXPECT_EQ(reread[0].holdDuration, written.holdDuration);
    EXPECT_EQ(reread[0].insertionDuration, written.insertionDuration);
}

TEST_F(StoreAdapters, TheSnapshotOfAnEmptyStoreIsEmpty) {
    Stores s = open();
    PersonalizationAdapter adapter(s.personalization, scheduler.wallClock());
    EXPECT_EQ(run(adapter.snapshot()), PersonalizationSnapshot::empty());
}

TEST_F(StoreAdapters, TheSnapshotCarriesWhatTheSessionApplies) {
    Stores s = open();
    auto& p = *s.personalization;
    PersonalizationStore::TermChange jason;
    jason.term = "jason";
    jason.replacement = "JSON";
    valueOf(run(p.saveDictionaryTerm(jason, Date{1})));
    // A disabled term is stored like the others, but must be left out of the snapshot's terms.
    PersonalizationStore::TermChange off;
    off.term = "hidden";
    off.isEnabled = false;
    valueOf(run(p.saveDictionaryTerm(off, Date{2})));
    PersonalizationStore::TermChange plain;
    plain.term = "Kubernetes";
    valueOf(run(p.saveDictionaryTerm(plain, Date{3})));
    // The text is cut at line breaks, empty lines are dropped and the rest is trimmed, in that
    // order. The pieces "a", "", "b " and "   " lose the second and become "a", "b" and "".
    // Trimming first would drop the last line as well.
    valueOf(run(p.saveSpeakerProfile(SpeakerProfileBlock{"a\n\nb \n   ", 5, {}, 1, 0}, "Mac", Date{4})));
    valueOf(run(p.setBuiltInRule("email", "greeting", false, Date{5})));
    // The fourth argument is true for this rule and false for the next, yet the snapshot is
    // expected to carry both.
    valueOf(run(p.saveCleanupRule(std::nullopt, "normalRules", "Keep it short.", true, Date{6})));
    valueOf(run(p.saveCleanupRule(std::nullopt, "email", "Sign as Anna.", false, Date{7})));
    valueOf(run(p.saveSnippet(std::nullopt, "sig", "Best, Anna", true, Date{8})));
    valueOf(run(p.addMishearing("kwik", "Quick", MishearingOrigin::typedByHand, "Mac", Date{9})));

    PersonalizationAdapter adapter(s.personalization, scheduler.wallClock());
    const PersonalizationSnapshot snapshot = run(adapter.snapshot());
    // A term with a replacement is written as "term => replacement", a plain one as itself.
    EXPECT_THAT(snapshot.dictionaryTerms, ElementsAre("jason => JSON", "Kubernetes"));
    EXPECT_THAT(snapshot.speakerProfileLines, ElementsAre("a", "b", ""));
    EXPECT_THAT(snapshot.disabledBuiltInRules, ElementsAre("greeting"));
    // Rules saved under "normalRules" apply to email too and come before email's own.
    EXPECT_THAT(snapshot.ownRules(AppCategory::email), ElementsAre("Keep it short.", "Sign as Anna."));
    EXPECT_EQ(snapshot.replacementRules.size(), 2u);
    ASSERT_EQ(snapshot.snippets.size(), 1u);
    EXPECT_EQ(snapshot.snippets[0].expansion, "Best, Anna");
    EXPECT_EQ(snapshot.mishearings, (std::vector<CleanupMishearing>{{"kwik", "Quick"}}));
    EXPECT_FALSE(snapshot.blocksInsertion);
}

TEST_F(StoreAdapters, SpokenWordsAreSavedOneByOneWithTheStoresReason) {
    Stores s = open();
    // The snippet takes the trigger "my address", so the spoken word "My Address" collides with it
    // although the case differs.
    valueOf(run(s.personalization->saveSnippet(std::nullopt, "my address", "1 Main St", true, Date{1})));
    PersonalizationAdapter adapter(s.personalization, scheduler.wallClock());
    EXPECT_TRUE(run(adapter.saveSpokenWord({})).empty());
    // Results keep the order of the words, and a refusal does not stop the words after it: the
    // second one is still saved.
    auto results = run(adapter.saveSpokenWord({"My Address", "Zorbex"}));
    ASSERT_EQ(results.size(), 2u);
    ASSERT_NE(results[0].getIf<PersonalizationSaveResult::Rejected>(), nullptr);
    EXPECT_EQ(results[0].getIf<PersonalizationSaveResult::Rejected>()->reason,
              "\u201cmy address\u201d is already used by the other list. A word can be a dictionary term or a snippet "
              "trigger, not both.");
    auto saved = results[1].getIf<PersonalizationSaveResult::Saved>();
    ASSERT_NE(saved, nullptr);
    EXPECT_THAT(log->messages("Personalization"),
                ::testing::Contains("a spoken dictionary word was not saved, refused by the store"));
    // Removing the same identifier twice is harmless to the caller. The second call finds no term
    // and leaves a line in the log, as the task gives back no error.
    run(adapter.removeSpokenWord(saved->identifier));
    EXPECT_TRUE(valueOf(run(s.personalization->dictionaryTerms())).empty());
    run(adapter.removeSpokenWord(saved->identifier));
    EXPECT_THAT(log->messages("Personalization"),
                ::testing::Contains(::testing::StartsWith("a spoken dictionary word was not removed, code ")));
}

// A row's stored kind text is read exactly, and only while the row is in
// force; a row out of force blocks nothing. Rows are written as stored
// texts, so that texts no save of the panes makes are read too.
TEST_F(StoreAdapters, AStyleRowOutOfForceNeitherSetsTheKindNorBlocks) {
    // clang-format off
    struct Row { const char* tone; bool enabled; bool blocks; AppCategory kind; bool listedKind; bool blocked; };
    // The expected kind is the stored one only if the row is enabled and the text matches a kind
    // exactly; otherwise it is prose. Blocking needs both flags, but no readable kind: the last
    // row has an empty text and still blocks. The listing differs from both, as it reports a
    // recognised kind for disabled rows too. For "email", disabled and blocking, that gives prose,
    // listed and not blocked.
    const Row rows[] = {
        {"email",         true,  false, AppCategory::email, true,  false},
        {"email",         false, false, AppCategory::prose, true,  false}, // the catalogue decides
        {"email",         true,  true,  AppCategory::email, true,  true},
        {"email",         false, true,  AppCategory::prose, true,  false},
        {"Email",         true,  false, AppCategory::prose, false, false},
        {"Release notes", true,  false, AppCategory::prose, false, false},
        {"",              true,  true,  AppCategory::prose, false, true},
    };
    // clang-format on
    Stores s = open();
    {
        auto writer = testing::contextOf(s.container);
        for (std::size_t i = 0; i < std::size(rows); ++i) {
            // The index in the identifier ties a stored row to its expectations, which the second
            // loop finds by building the same name.
            auto row =
                std::make_shared<AppStyleOverride>(Uuid::random(), "org.example.app" + std::to_string(i), Date{1});
            row->set(AppStyleOverride::toneProfileRawValue, std::string(rows[i].tone));
            row->set(AppStyleOverride::isEnabled, rows[i].enabled);
            row->set(AppStyleOverride::blocksInsertion, rows[i].blocks);
            writer->insert(row);
        }
        ASSERT_TRUE(writer->save().has_value());
    }
    PersonalizationAdapter adapter(s.personalization, scheduler.wallClock());
    const std::vector<AppStyleOverrideRecord> listed = valueOf(run(s.personalization->appStyleOverrides()));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        const std::string id = "org.example.app" + std::to_string(i);
        SCOPED_TRACE(std::string(row.tone) + (row.enabled ? " enabled" : " disabled"));
        EXPECT_EQ(run(adapter.appCategory(id)), row.kind);
        EXPECT_EQ(run(adapter.blocksInsertion(id)), row.blocked);
        // The record is looked up by identifier, so the test does not depend on the order in which
        // the store lists its rows.
        const auto record = std::find_if(listed.begin(), listed.end(),
                                         [&](const AppStyleOverrideRecord& r) { return r.bundleIdentifier == id; });
        ASSERT_NE(record, listed.end());
        EXPECT_EQ(record->toneProfile.has_value(), row.listedKind);
    }
}

TEST_F(StoreAdapters, StylesDecideTheKindAndWhetherTextIsTypedAtAll) {
    Stores s = open();
    auto& p = *s.personalization;
    // The three rows part the two effects: this one blocks without naming a kind, the next names a
    // kind without blocking, and the third would do both but is disabled.
    valueOf(run(p.saveAppStyleOverride("org.keepassxc.KeePassXC", std::nullopt, true, true, Date{1})));
    valueOf(run(p.saveAppStyleOverride("org.kde.kate", AppCategory::email, true, false, Date{2})));
    valueOf(run(p.saveAppStyleOverride("org.gnome.Terminal", AppCategory::email, false, true, Date{3})));
    PersonalizationAdapter adapter(s.personalization, scheduler.wallClock());
    EXPECT_TRUE(run(adapter.blocksInsertion("org.keepassxc.KeePassXC")));
    // Identifiers are compared with their case, so the same name in small letters is another
    // application.
    EXPECT_FALSE(run(adapter.blocksInsertion("org.keepassxc.keepassxc")));
    EXPECT_FALSE(run(adapter.blocksInsertion("org.gnome.Terminal")));
    EXPECT_EQ(run(adapter.appCategory("org.kde.kate")), AppCategory::email);
    // The expectation asks the catalogue itself, as a disabled row must leave the answer exactly
    // where it would be without the row.
    EXPECT_EQ(run(adapter.appCategory("org.gnome.Terminal")), AppCatalog::category("org.gnome.Terminal"));
    EXPECT_EQ(run(adapter.appCategory("com.example.unknown")), AppCategory::prose);

    const Uuid sig = valueOf(run(p.saveSnippet(std::nullopt, "sig", "Best", true, Date{4})));
    run(adapter.recordSnippetUse({sig}));
    // An empty list must count nothing; together with the call before it, the snippet ends at 1.
    run(adapter.recordSnippetUse({}));
    EXPECT_EQ(valueOf(run(p.snippets()))[0].usageCount, 1);
}

} // namespace
} // namespace quillotte
