/*
 * Runs a model context against real SQLite files: inserting, fetching, saving, rolling back,
 * deleting and observing. Tests on disk share a fixture that gives each one a fresh folder,
 * container and context. They change objects through that context and then check the outcome on
 * the objects themselves, through a second context that has to load from the store, or over a raw
 * connection that sees committed rows only. The raw connection also plants triggers or takes a
 * lock, so that a save fails on purpose. The last test uses stores held in memory.
 */
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/DailyRollup.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Models/DictionaryTerm.h"
#include "DictationData/Models/LearnedRule.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "TestSupport/Matchers/ExpectedMatchers.h"

#include "DictationCore/Concurrency/Observable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unordered_set>

namespace quillotte {
namespace {

using testing::HasErrorKind;
using testing::HasValue;

// Each call draws a new identifier, so two dictations with the same text are still two records.
// The final text is left unset and reads as an empty string, which the tests on reverting changes
// count on.
std::shared_ptr<Dictation> dictation(std::string raw, double created = 1000) {
    auto d = std::make_shared<Dictation>(Uuid::random(), Date{created}, "2025-03-05", "Europe/Paris");
    d->set(Dictation::rawTranscript, std::move(raw));
    return d;
}

// A raw connection of the test's own to a store file, for what the store
// itself never does (triggers that refuse writes, peeking at tables).
SqliteDatabase rawConnection(const std::filesystem::path& file) {
    auto db = SqliteDatabase::open(file.string());
    EXPECT_TRUE(db.has_value());
    return std::move(*db);
}

// The members build on one another in the order they are declared: the folder, the container
// inside it, the context on the container. They are destroyed in reverse, so the folder outlives
// the other two; keep this order.
class StoreOnDisk : public ::testing::Test {
protected:
    testing::TemporaryFolder folder;
    std::shared_ptr<ModelContainer> container = testing::openStore(folder.path());
    std::unique_ptr<ModelContext> context = testing::contextOf(container);

    std::filesystem::path syncedFile() const { return *container->storeFile("Synced"); }
    // Opens a new connection for each count, so what the context has not committed does not show.
    // SQL cannot bind a table name as a parameter, so it is pasted in between quotes; pass plain
    // literals.
    std::int64_t countIn(const std::filesystem::path& file, const std::string& table) {
        auto db = rawConnection(file);
        return *db.queryInteger("SELECT count(*) FROM \"" + table + "\"");
    }
};

TEST_F(StoreOnDisk, ASavedRowReadsBackInAnotherContextAsAnEqualButDistinctObject) {
    auto made = dictation("send the report");
    made->set(Dictation::finalTextUpdatedAt, Date{1234.5});
    made->set(Dictation::wordsPerMinute, 151.25);
    made->set(Dictation::wasRawFallback, true);
    // Values that look like SQL are only ever values.
    made->set(Dictation::insertedText, std::string("it's \"quoted\"'); DROP TABLE \"Dictation\"; --"));
    context->insert(made);
    EXPECT_TRUE(made->id().isTemporary());
    ASSERT_THAT(context->save(), HasValue());
    EXPECT_FALSE(made->id().isTemporary());

    // A second context holds none of the objects made above, so its rows have to come from the
    // store. The same row is then two objects: the pointers differ while equality and hash agree.
    auto other = testing::contextOf(container);
    auto fetched = other->fetch<Dictation>();
    ASSERT_THAT(fetched, HasValue());
    ASSERT_EQ(fetched->size(), 1u);
    const auto& row = fetched->front();
    EXPECT_NE(row.get(), made.get());
    EXPECT_EQ(*row, *made);
    EXPECT_EQ(std::hash<PersistentModel>{}(*row), std::hash<PersistentModel>{}(*made));
    // Goes by the entity's own field list, so a string field added to the model later is compared
    // without a change here. Other types are skipped because the accessor made from the index is
    // typed as a string; some of them are checked one by one below.
    for (std::size_t i = 0; i < Dictation::entity().fieldCount(); ++i) {
        if (Dictation::entity().field(i).type != ValueType::string) continue;
        SCOPED_TRACE(std::string(Dictation::entity().field(i).name));
        EXPECT_EQ(row->get(Field<Dictation, std::string>{i}), made->get(Field<Dictation, std::string>{i}));
    }
    EXPECT_EQ(row->get(Dictation::createdAt), made->get(Dictation::createdAt));
    EXPECT_EQ(row->get(Dictation::timeZoneIdentifier), "Europe/Paris");
    EXPECT_EQ(row->get(Dictation::identifier), made->get(Dictation::identifier));
    EXPECT_EQ(row->get(Dictation::finalTextUpdatedAt), std::optional<Date>(Date{1234.5}));
    EXPECT_EQ(row->get(Dictation::wordsPerMinute), 151.25);
    EXPECT_TRUE(row->get(Dictation::wasRawFallback));
    EXPECT_EQ(row->get(Dictation::insertedText), "it's \"quoted\"'); DROP TABLE \"Dictation\"; --");
    // Also shows that the table is still there: had the text with DROP TABLE been run as SQL, this
    // count would have no table to read.
    EXPECT_EQ(countIn(syncedFile(), "Dictation"), 1);
}

TEST_F(StoreOnDisk, IdentityIsTheRowsNotTheIdentifierField) {
    const Uuid shared = Uuid::random();
    auto first = std::make_shared<Dictation>(shared, Date{1}, "", "UTC");
    auto second = std::make_shared<Dictation>(shared, Date{2}, "", "UTC");
    EXPECT_NE(*first, *second); // unsaved: each equals only itself
    EXPECT_EQ(*first, *first);
    context->insert(first);
    context->insert(second);
    ASSERT_THAT(context->save(), HasValue()); // nothing refuses a second row with the same identifier
    EXPECT_NE(*first, *second);

    // Both objects are still alive in this context, so the fetch has to answer with these same
    // pointers and not with copies. No sort is given; the checks below expect the order of
    // insertion.
    auto again = context->fetch<Dictation>({.predicate = Dictation::identifier == shared});
    ASSERT_THAT(again, HasValue());
    ASSERT_EQ(again->size(), 2u);
    // Within one context a row has one object.
    EXPECT_EQ(again->at(0).get(), first.get());
    EXPECT_EQ(again->at(1).get(), second.get());
    std::unordered_set<PersistentIdentifier> ids{first->id(), second->id()};
    EXPECT_EQ(ids.size(), 2u);
}

// Nothing is saved in this test, so the count of 1 can come from the pending insert alone. After
// the rollback the context and the file both have to say 0.
TEST_F(StoreOnDisk, FetchesSeePendingChangesAndRollbackDropsThem) {
    context->insert(dictation("one"));
    auto counted = context->fetchCount<Dictation>();
    ASSERT_THAT(counted, HasValue());
    EXPECT_EQ(*counted, 1);
    EXPECT_TRUE(context->hasChanges());
    context->rollback();
    EXPECT_FALSE(context->hasChanges());
    EXPECT_EQ(*context->fetchCount<Dictation>(), 0);
    EXPECT_EQ(countIn(syncedFile(), "Dictation"), 0);
}

TEST_F(StoreOnDisk, AFailedSaveIsRolledBackAndNotWrittenByTheNextSave) {
    auto kept = dictation("kept");
    context->insert(kept);
    ASSERT_THAT(context->save(), HasValue());
    {
        // Two triggers refuse one marked value each: an insert whose raw text is 'refused' and an
        // update whose final text is 'refused'. Their WHEN clauses let other writes through, so
        // the same store can take the unrelated save later on.
        auto db = rawConnection(syncedFile());
        ASSERT_TRUE(db.execute("CREATE TRIGGER refuse BEFORE INSERT ON \"Dictation\" WHEN NEW.\"rawTranscript\" = "
                               "'refused' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"
                               "CREATE TRIGGER refuseChange BEFORE UPDATE ON \"Dictation\" WHEN NEW.\"finalText\" = "
                               "'refused' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"));
    }
    // Counts the announcements for the final text of the saved object: 1 when the test sets it, 2
    // when the failed save puts the old value back. Without the second, an observer would go on
    // showing text that was never stored.
    int announced = 0;
    Subscription watching = kept->observe(Dictation::finalText, [&] { ++announced; });

    // One save now carries an insert and an update, both refused. Undoing has to cover both: the
    // new object is no longer pending, and the old one returns to its last saved text.
    auto refused = dictation("refused");
    context->insert(refused);
    kept->set(Dictation::finalText, std::string("refused"));
    ASSERT_EQ(announced, 1);
    auto failed = context->save();
    ASSERT_THAT(failed, HasErrorKind(ModelError::Kind::saveFailed));
    EXPECT_EQ(failed.error().domain, "SQLite");

    // Nothing of the failed save is pending any more.
    EXPECT_FALSE(context->hasChanges());
    EXPECT_FALSE(kept->hasChanges());
    EXPECT_EQ(kept->get(Dictation::finalText), "");
    EXPECT_EQ(announced, 2); // the revert is announced too
    // The object never got a row, so it keeps its temporary identifier; further down it is
    // inserted once more as a new one.
    EXPECT_TRUE(refused->id().isTemporary());

    // An unrelated save writes only itself.
    context->insert(std::make_shared<DictionaryTerm>(Uuid::random(), "Quillotte", "", Date{5}));
    ASSERT_THAT(context->save(), HasValue());
    auto fresh = testing::contextOf(container);
    auto rows = fresh->fetch<Dictation>();
    ASSERT_THAT(rows, HasValue());
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front()->get(Dictation::rawTranscript), "kept");
    EXPECT_EQ(rows->front()->get(Dictation::finalText), "");
    EXPECT_EQ(*fresh->fetchCount<DictionaryTerm>(), 1);

    // The refused object can be inserted again once the store takes it.
    {
        // Only the insert trigger is dropped. The update trigger may stay, since its condition
        // does not match a final text that is empty.
        auto db = rawConnection(syncedFile());
        ASSERT_TRUE(db.execute("DROP TRIGGER refuse"));
    }
    context->insert(refused);
    ASSERT_THAT(context->save(), HasValue());
    EXPECT_EQ(countIn(syncedFile(), "Dictation"), 2);
}

// Another process holds the store locked past the wait: the save fails, and
// a context that keeps failed changes writes them all with the next save.
TEST_F(StoreOnDisk, KeptChangesOfASaveThatMetALockGoOutWithTheNextSave) {
    context->setKeepsFailedChanges(true);
    auto kept = dictation("kept");
    context->insert(kept);
    context->insert(dictation("gone"));
    ASSERT_THAT(context->save(), HasValue());
    // "gone" is not held in memory: its deletion is one in the store alone.
    ASSERT_THAT(context->removeAll<Dictation>(Dictation::rawTranscript == std::string("gone")), HasValue());
    // The other connection below asks for the write lock, which SQLite grants to one connection at
    // a time. This context must not be holding it by then, or BEGIN IMMEDIATE would be the
    // statement that fails and not the save.
    context->releaseTransaction();
    auto added = dictation("added");
    context->insert(added);
    kept->set(Dictation::finalText, std::string("changed"));

    auto other = rawConnection(syncedFile());
    // BEGIN IMMEDIATE takes the write lock at once, without writing anything. The save meets the
    // lock and fails, yet all three changes stay pending: the batch deletion, the new object and
    // the changed text.
    ASSERT_TRUE(other.execute("BEGIN IMMEDIATE"));
    EXPECT_THAT(context->save(), HasErrorKind(ModelError::Kind::saveFailed));
    EXPECT_TRUE(context->hasChanges());
    EXPECT_EQ(kept->get(Dictation::finalText), "changed");
    ASSERT_TRUE(other.execute("ROLLBACK"));
    // The file still has "kept" and "gone": neither the deletion nor the insert got through.
    EXPECT_EQ(countIn(syncedFile(), "Dictation"), 2);

    ASSERT_THAT(context->save(), HasValue());
    EXPECT_FALSE(context->hasChanges());
    auto rows = testing::contextOf(container)->fetch<Dictation>(
        FetchDescriptor<Dictation>{.sortBy = {SortDescriptor<Dictation>(Dictation::rawTranscript)}});
    ASSERT_THAT(rows, HasValue());
    // The size alone proves little, as two rows less one deleted plus one added is two again.
    // Sorted by raw text, "added" comes first and "kept" second with its changed final text, which
    // leaves no place for "gone".
    ASSERT_EQ(rows->size(), 2u);
    EXPECT_EQ((*rows)[0]->get(Dictation::rawTranscript), "added");
    EXPECT_EQ((*rows)[1]->get(Dictation::finalText), "changed");
}

// Kept, a refused change would be refused again at every later save.
TEST_F(StoreOnDisk, AChangeTheStoreRefusesIsRolledBackEvenWhenChangesAreKept) {
    context->setKeepsFailedChanges(true);
    {
        auto db = rawConnection(syncedFile());
        ASSERT_TRUE(db.execute("CREATE TRIGGER refuse BEFORE INSERT ON \"Dictation\" WHEN NEW.\"rawTranscript\" = "
                               "'refused' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;"));
    }
    context->insert(dictation("refused"));
    EXPECT_THAT(context->save(), HasErrorKind(ModelError::Kind::saveFailed));
    // Under the same setting a save that met a lock kept its changes; a refusal by the store drops
    // them. The next save therefore writes "next" alone, and the file ends with one row.
    EXPECT_FALSE(context->hasChanges());
    context->insert(dictation("next"));
    ASSERT_THAT(context->save(), HasValue());
    EXPECT_EQ(countIn(syncedFile(), "Dictation"), 1);
}

TEST_F(StoreOnDisk, ADeletionThatFailsToSaveLeavesTheObjectInPlace) {
    auto kept = dictation("kept");
    context->insert(kept);
    ASSERT_THAT(context->save(), HasValue());
    {
        auto db = rawConnection(syncedFile());
        // With no WHEN clause, this trigger refuses the deletion of any row in the table.
        ASSERT_TRUE(db.execute("CREATE TRIGGER keep BEFORE DELETE ON \"Dictation\" BEGIN SELECT RAISE(ABORT, 'no'); END"));
    }
    context->remove(kept);
    // The mark is set as soon as the object is removed, before any save. The failed save has to
    // clear it again, and the row counts as present once more.
    EXPECT_TRUE(kept->isDeleted());
    EXPECT_THAT(context->save(), HasErrorKind(ModelError::Kind::saveFailed));
    EXPECT_FALSE(kept->isDeleted());
    EXPECT_EQ(*context->fetchCount<Dictation>(), 1);
}

// One query and its answer. The descriptor is run twice, as a fetch, where the order of the rows
// matters, and as a count, where their number does.
struct QueryRow {
    const char* name;
    FetchDescriptor<Dictation> descriptor;
    std::vector<std::string> expected; // rawTranscript of the rows, in order
};

TEST_F(StoreOnDisk, PredicatesSortsAndLimits) {
    // raw, createdAt, dayKey, finalTextUpdatedAt
    const std::tuple<const char*, double, const char*, std::optional<double>> rows[] = {
        {"a", 30, "2025-03-05", std::nullopt},
        {"b", 10, "2025-03-06", 5.0},
        {"c", 20, "2025-03-05", std::nullopt},
        {"d", 40, "", 7.0},
    };
    for (auto [raw, created, day, corrected] : rows) {
        auto d = dictation(raw, created);
        d->set(Dictation::dayKey, std::string(day));
        // For a and c the field stays absent. In plain SQL a comparison with NULL is not true, so
        // <> alone would leave both out; the case notEqualKeepsAbsent asks for them: "not 5"
        // answers a, c and d, and drops only b.
        if (corrected) d->set(Dictation::finalTextUpdatedAt, Date{*corrected});
        context->insert(d);
    }
    ASSERT_THAT(context->save(), HasValue());
    // Creation order is b (10), c (20), a (30), d (40), while the rows went in as a, b, c, d, so a
    // sort that is ignored shows up in the result. In twoKeys the day decides first, in reverse: b
    // has the latest day, c and a share the one before and fall back to creation order, and d with
    // its empty day comes last.
    const SortDescriptor<Dictation> byCreation(Dictation::createdAt);
    // clang-format off
    const QueryRow cases[] = {
        {"everythingInRowOrder",   {},                                                                          {"a", "b", "c", "d"}},
        {"equalText",              {.predicate = Dictation::dayKey == "2025-03-05", .sortBy = {byCreation}},     {"c", "a"}},
        {"emptyText",              {.predicate = Dictation::dayKey == ""},                                       {"d"}},
        {"absentOptional",         {.predicate = Dictation::finalTextUpdatedAt == std::nullopt},                  {"a", "c"}},
        {"presentOptional",        {.predicate = Dictation::finalTextUpdatedAt != std::nullopt},                  {"b", "d"}},
        {"notEqualKeepsAbsent",    {.predicate = Dictation::finalTextUpdatedAt != Date{5}},                       {"a", "c", "d"}},
        {"dateBefore",             {.predicate = Dictation::createdAt < Date{30}, .sortBy = {byCreation}},        {"b", "c"}},
        {"both",                   {.predicate = Dictation::createdAt >= Date{20} && Dictation::dayKey != "",
                                    .sortBy = {byCreation}},                                                     {"c", "a"}},
        {"either",                 {.predicate = Dictation::rawTranscript == "a" || Dictation::rawTranscript == "d"}, {"a", "d"}},
        {"negation",               {.predicate = !(Dictation::rawTranscript == "a")},                             {"b", "c", "d"}},
        {"oneOf",                  {.predicate = isIn(Dictation::rawTranscript, std::vector<std::string>{"d", "b"})}, {"b", "d"}},
        {"noneOf",                 {.predicate = isIn(Dictation::rawTranscript, std::vector<std::string>{})},     {}},
        {"newestFirst",            {.sortBy = {SortDescriptor<Dictation>(Dictation::createdAt, SortOrder::reverse)}}, {"d", "a", "c", "b"}},
        {"twoKeys",                {.sortBy = {SortDescriptor<Dictation>(Dictation::dayKey, SortOrder::reverse), byCreation}}, {"b", "c", "a", "d"}},
        {"limit",                  {.sortBy = {byCreation}, .fetchLimit = 2},                                    {"b", "c"}},
        {"offset",                 {.sortBy = {byCreation}, .fetchOffset = 3},                                   {"d"}},
    };
    // clang-format on
    for (const QueryRow& row : cases) {
        SCOPED_TRACE(row.name);
        auto found = context->fetch(row.descriptor);
        ASSERT_THAT(found, HasValue());
        std::vector<std::string> raws;
        for (const auto& d : *found) raws.push_back(d->get(Dictation::rawTranscript));
        EXPECT_EQ(raws, row.expected);
        // The count follows the limit and the offset too: out of four rows, a limit of 2 counts 2
        // and an offset of 3 counts 1.
        auto counted = context->fetchCount(row.descriptor);
        ASSERT_THAT(counted, HasValue());
        EXPECT_EQ(*counted, static_cast<std::int64_t>(row.expected.size()));
    }
}

TEST_F(StoreOnDisk, BatchDeletionIsPendingUntilSavedAndReachesObjectsInMemory) {
    auto a = dictation("a");
    auto b = dictation("b");
    context->insert(a);
    context->insert(b);
    ASSERT_THAT(context->save(), HasValue());

    // The batch deletion works by predicate, yet the object already in memory has to learn of it:
    // a is marked deleted at once, b is not. The rollback takes the mark off again.
    auto removed = context->removeAll<Dictation>(Dictation::rawTranscript == "a");
    ASSERT_THAT(removed, HasValue());
    EXPECT_EQ(*removed, 1);
    EXPECT_TRUE(a->isDeleted());
    EXPECT_FALSE(b->isDeleted());
    EXPECT_EQ(countIn(syncedFile(), "Dictation"), 2); // not saved yet
    context->rollback();
    EXPECT_FALSE(a->isDeleted());

    // Without a predicate the deletion covers all rows, among them a, which the rollback brought
    // back.
    ASSERT_THAT(context->removeAll<Dictation>(), HasValue());
    ASSERT_THAT(context->save(), HasValue());
    EXPECT_EQ(countIn(syncedFile(), "Dictation"), 0);
}

// A single save spreads over two files: the type of each object decides which one its row goes to.
TEST_F(StoreOnDisk, EachConfigurationIsItsOwnFile) {
    context->insert(dictation("synced"));
    context->insert(std::make_shared<DailyRollup>("2025-03-05", "UTC"));
    ASSERT_THAT(context->save(), HasValue());
    const auto local = *container->storeFile("Local");
    EXPECT_EQ(syncedFile(), folder.path() / "Store" / "Synced.sqlite");
    EXPECT_EQ(local, folder.path() / "Store" / "Local.sqlite");
    EXPECT_EQ(countIn(syncedFile(), "Dictation"), 1);
    EXPECT_EQ(countIn(local, "DailyRollup"), 1);
    auto db = rawConnection(local);
    // The query is expected to fail, not to answer 0, because the local file has no such table at
    // all.
    EXPECT_FALSE(db.queryInteger("SELECT count(*) FROM \"Dictation\"").has_value());
    EXPECT_EQ(*db.queryText("PRAGMA journal_mode"), "wal");
}

TEST_F(StoreOnDisk, ReadsAndWritesAreObservedFieldByField) {
    auto d = dictation("x");
    context->insert(d);
    int finalTextChanges = 0;
    bool tracked = false;
    Subscription s = d->observe(Dictation::finalText, [&] { ++finalTextChanges; });
    // Tracking notes the fields that are read while currentText runs and reports a later change to
    // one of them. Setting the raw text leaves it silent, as that was not read; setting the
    // inserted text sets it off.
    const std::string current = trackObservation([&] { return d->currentText(); }, [&] { tracked = true; });
    EXPECT_EQ(current, "");
    d->set(Dictation::rawTranscript, std::string("not read")); // neither observed nor read
    EXPECT_FALSE(tracked);
    EXPECT_EQ(finalTextChanges, 0);
    d->set(Dictation::insertedText, std::string("read through currentText"));
    EXPECT_TRUE(tracked);
    // An edit in place is announced just as set is, and once. The count is 1 here, so the earlier
    // change to the inserted text did not reach the observer of the final text.
    d->modify(Dictation::finalText, [](std::string& text) { text += "edited"; });
    EXPECT_EQ(finalTextChanges, 1);
    // Both texts are filled by now, and the final text wins over the inserted one.
    EXPECT_EQ(d->currentText(), "edited");
}

TEST_F(StoreOnDisk, ARuleKeepsItsExamplesAndTakesThemWhenDeleted) {
    auto rule = std::make_shared<LearnedRule>(Uuid::random(), "their", "there", Date{1});
    EXPECT_EQ(rule->get(LearnedRule::examples), std::nullopt); // never set
    auto first = std::make_shared<LearnedRuleExample>(Uuid::random(), Date{2});
    auto second = std::make_shared<LearnedRuleExample>(Uuid::random(), Date{3});
    context->insert(rule);
    context->insert(first);
    context->insert(second);
    first->set(LearnedRuleExample::rule, rule); // one side sets the other
    rule->append(LearnedRule::examples, second);
    EXPECT_EQ(second->get(LearnedRuleExample::rule), rule);
    // The first example was linked from its own side and the second from the rule's. Two entries
    // mean that each link reached the list exactly once.
    ASSERT_EQ(rule->get(LearnedRule::examples)->size(), 2u);
    auto lonely = std::make_shared<LearnedRule>(Uuid::random(), "a", "b", Date{1});
    context->insert(lonely);
    ASSERT_THAT(context->save(), HasValue());

    auto other = testing::contextOf(container);
    auto rules = other->fetch<LearnedRule>({.predicate = LearnedRule::beforeText == "their"});
    ASSERT_THAT(rules, HasValue());
    ASSERT_EQ(rules->size(), 1u);
    auto examples = rules->front()->get(LearnedRule::examples);
    ASSERT_TRUE(examples.has_value());
    ASSERT_EQ(examples->size(), 2u);
    EXPECT_EQ(*examples->front()->get(LearnedRuleExample::rule), *rules->front());
    auto lonelyAgain = other->fetch<LearnedRule>({.predicate = LearnedRule::beforeText == "a"});
    // A rule that never had examples reads as an empty list once it is saved and fetched, whereas
    // a rule newly made above answered nullopt. Callers have to cope with both.
    EXPECT_EQ(lonelyAgain->front()->get(LearnedRule::examples)->size(), 0u);

    // Deleting an example leaves the rule.
    other->remove(examples->front());
    // The list shrinks as soon as the example is removed, before the save; the counts in the file
    // follow only after it.
    EXPECT_EQ(rules->front()->get(LearnedRule::examples)->size(), 1u);
    ASSERT_THAT(other->save(), HasValue());
    EXPECT_EQ(countIn(syncedFile(), "LearnedRuleExample"), 1);
    EXPECT_EQ(countIn(syncedFile(), "LearnedRule"), 2);

    // Deleting the rule takes its examples.
    other->remove(rules->front());
    ASSERT_THAT(other->save(), HasValue());
    EXPECT_EQ(countIn(syncedFile(), "LearnedRuleExample"), 0);
    // The rule that is left is the one without examples, which the cascade must not touch.
    EXPECT_EQ(countIn(syncedFile(), "LearnedRule"), 1);
}

TEST_F(StoreOnDisk, BatchDeletingRulesCascadesToTheirExamples) {
    auto rule = std::make_shared<LearnedRule>(Uuid::random(), "their", "there", Date{1});
    auto example = std::make_shared<LearnedRuleExample>(Uuid::random(), Date{2});
    context->insert(rule);
    context->insert(example);
    rule->append(LearnedRule::examples, example);
    ASSERT_THAT(context->save(), HasValue());
    // The rules are deleted as a batch, not object by object, and still their examples have to go
    // along: the one in memory is marked before the save, its row is gone after it.
    ASSERT_THAT(context->removeAll<LearnedRule>(), HasValue());
    EXPECT_TRUE(example->isDeleted());
    ASSERT_THAT(context->save(), HasValue());
    EXPECT_EQ(countIn(syncedFile(), "LearnedRuleExample"), 0);
}

TEST(StoreInMemory, ContextsShareItAndASecondContainerStartsEmpty) {
    auto container = testing::openMemoryStore();
    EXPECT_FALSE(container->storeFile("Synced").has_value());
    auto writer = testing::contextOf(container);
    writer->insert(dictation("in memory"));
    // The two records belong to different configurations, so the reader's counts show that both
    // parts of the store are shared between contexts, though there is no file behind them.
    writer->insert(std::make_shared<DailyRollup>("2025-03-05", "UTC"));
    ASSERT_THAT(writer->save(), HasValue());
    auto reader = testing::contextOf(container);
    EXPECT_EQ(*reader->fetchCount<Dictation>(), 1);
    EXPECT_EQ(*reader->fetchCount<DailyRollup>(), 1);

    // The first container is still open and holds its rows, so a count of 0 shows that the memory
    // belongs to one container and is not shared across the process.
    auto second = testing::openMemoryStore();
    EXPECT_EQ(*testing::contextOf(second)->fetchCount<Dictation>(), 0);
    EXPECT_FALSE(std::filesystem::exists("/nonexistent"));
}

} // namespace
} // namespace quillotte
