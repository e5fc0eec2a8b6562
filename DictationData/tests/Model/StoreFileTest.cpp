/*
 * Exercises what opening a store does when the file on disk is damaged, foreign, newer, older or
 * out of reach. Most tests build a real store in a temporary folder, close it or copy it, change
 * the file behind the container's back and open it again. They then compare the recovery report,
 * the files left in the folder and the rows that can still be read. The migration tests use a
 * small model at two versions, and check that a step either takes full effect or leaves the store
 * as it was.
 */
#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "TestSupport/Matchers/ExpectedMatchers.h"

#include "Platform/Log/ScopedLogCapture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace quillotte {
namespace {

using testing::HasErrorKind;
using testing::HasValue;
using ::testing::HasSubstr;

// Inserts all rows through one context and one save. The assertion only leaves this helper, so a
// failed save is recorded but the calling test runs on.
void addDictations(const std::shared_ptr<ModelContainer>& container, int count) {
    auto context = testing::contextOf(container);
    for (int i = 0; i < count; ++i) {
        auto d = std::make_shared<Dictation>(Uuid::random(), Date{double(i)}, "2025-03-05", "UTC");
        // The long text makes the store large: 3000 rows hold at least 900,000 bytes of it, so the
        // rows reach far past the first page and a file cut in half still has some.
        d->set(Dictation::insertedText, std::string(300, 'w'));
        context->insert(d);
    }
    ASSERT_THAT(context->save(), HasValue());
}

// Opens the file with SQLite directly, past the container, so looking at a store or changing it
// here sets off neither a recovery nor a migration.
SqliteDatabase raw(const std::filesystem::path& file) {
    auto db = SqliteDatabase::open(file.string());
    EXPECT_TRUE(db.has_value());
    return std::move(*db);
}

// Lists files whose name goes on with a dot after ".sqlite", as "Synced.sqlite.x" does. The live
// "Synced.sqlite" and its "Synced.sqlite-wal" do not match. Sorted because a directory is read in
// no fixed order.
std::vector<std::filesystem::path> asideFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".sqlite.") != std::string::npos) found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

// Three bytes of the first page: the layout version (0 again) and the
// b-tree header of the schema page (a leaf with no cells). SQLite then reads
// an empty database of version 0, which is what a new file looks like.
void spoilFirstPage(const std::filesystem::path& file) {
    std::string bytes = testing::readFile(file);
    // The version is stored in four bytes, highest first, so a store at version 1 has its 1 in the
    // last of them. If that does not hold, the edits below would not produce the state the test is
    // about.
    ASSERT_EQ(bytes[63], '\x01');
    bytes[63] = 0;
    bytes[100] = 0x0d;
    bytes[103] = bytes[104] = 0;
    testing::writeFile(file, bytes);
}

// The whole first page written over with noise.
void wipeFirstPage(const std::filesystem::path& file) {
    // The noise is computed, so each run writes the same bytes: 13 at offset 0, 252 at offset 1.
    // The SQLite signature at the start is lost, while everything from offset 4096 on stays as it
    // was. The file must be at least 4096 bytes long.
    std::string bytes = testing::readFile(file);
    for (std::size_t i = 0; i < 4096; ++i) bytes[i] = static_cast<char>((i * 7919 + 13) & 0xff);
    testing::writeFile(file, bytes);
}

// What a later build writes: a later schema and its version.
constexpr const char* laterSchema =
    "UPDATE \"_StoreMetadata\" SET \"value\" = '2.0.0' WHERE \"key\" = 'schemaVersion'; PRAGMA user_version = 2";

// One way to spoil a store and the outcome expected from opening it. The function gets the path of
// a closed store file; cases that name no carried value expect an empty new store.
struct Damage {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters
    // and digits.
    const char* name;
    void (*spoil)(const std::filesystem::path& store);
    StoreRecovery::Reason reason;
    // How many of the 3000 rows are carried into the new store: all, some, none.
    enum class Carried { all, some, none } carried = Carried::none;
};

// clang-format off
const Damage damages[] = {
    {"text",           [](const std::filesystem::path& f) { testing::writeFile(f, std::string(4096, 't')); },            StoreRecovery::Reason::notADatabase},
    {"tooShort",       [](const std::filesystem::path& f) { testing::writeFile(f, "SQLite fo"); },                       StoreRecovery::Reason::notADatabase},
    {"truncated",      [](const std::filesystem::path& f) { std::filesystem::resize_file(f, std::filesystem::file_size(f) / 2); },
                                                                                                                          StoreRecovery::Reason::damaged, Damage::Carried::some},
    {"firstPageEmptied", spoilFirstPage,                                                                                 StoreRecovery::Reason::damaged, Damage::Carried::all},
    {"firstPageWiped", wipeFirstPage,                                                                                   StoreRecovery::Reason::notADatabase, Damage::Carried::all},
    {"newerVersion",   [](const std::filesystem::path& f) { (void)raw(f).execute(laterSchema); },                         StoreRecovery::Reason::newerVersion},
    {"newerColumn",    [](const std::filesystem::path& f) {
                           (void)raw(f).execute("ALTER TABLE \"Dictation\" ADD COLUMN \"mood\" TEXT; PRAGMA user_version = 2"); },
                                                                                                                          StoreRecovery::Reason::newerVersion},
    // A version field a little ahead over a schema that is exactly ours.
    {"versionAhead",   [](const std::filesystem::path& f) { (void)raw(f).execute("PRAGMA user_version = 76"); },         StoreRecovery::Reason::damaged, Damage::Carried::all},
    {"someoneElses",   [](const std::filesystem::path& f) {
                           // Removed first so that SQLite creates a new database holding nothing
                           // but the notes table.
                           std::filesystem::remove(f);
                           (void)raw(f).execute("CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('mine')"); }, StoreRecovery::Reason::foreignContents},
    {"otherStoreFile", [](const std::filesystem::path& f) {
                           // Relies on the Local store that was opened beside this one in the same
                           // folder. The result is a perfectly readable database that belongs to
                           // another configuration.
                           std::filesystem::copy_file(f.parent_path() / "Local.sqlite", f,
                                                      std::filesystem::copy_options::overwrite_existing); },            StoreRecovery::Reason::foreignContents},
};
// clang-format on

class UnreadableStores : public ::testing::TestWithParam<Damage> {};

// Runs once for each entry of the table: fill a store, close it, spoil it, reopen it, then check
// the report, the file moved aside, the log lines and the rows in the new store.
TEST_P(UnreadableStores, AreMovedAsideWhole_TheUserIsToldAndANewStoreOpens) {
    testing::TemporaryFolder folder;
    const auto file = folder.path() / "Store" / "Synced.sqlite";
    Uuid identifier;
    {
        // Lives only in this block, because the file may be spoiled only after the container has
        // closed it.
        auto first = testing::openStore(folder.path());
        for (const ModelContainer::Store& store : first->stores())
            if (store.location == file.string()) identifier = store.identifier;
        addDictations(first, 3000); // closed again: everything is in the main file
    }
    // With a log still beside it, the main file would not hold all the rows, and spoiling it alone
    // would test something else.
    ASSERT_FALSE(std::filesystem::exists(file.string() + "-wal"));
    GetParam().spoil(file);
    // Read after the damage and before the reopening, so it is the state the file set aside has to
    // match.
    const std::string spoiled = testing::readFile(file);

    // Must exist before the store is opened, or the messages about the move are missed.
    platform::ScopedLogCapture logs;
    auto container = testing::openStore(folder.path());
    ASSERT_TRUE(container);
    ASSERT_EQ(container->recoveries().size(), 1u);
    const StoreRecovery& recovery = container->recoveries().front();
    EXPECT_EQ(recovery.reason, GetParam().reason);
    EXPECT_EQ(recovery.configurationName, "Synced");
    EXPECT_EQ(recovery.originalFile, file);
    EXPECT_THAT(recovery.movedTo.filename().string(), ::testing::StartsWith("Synced.sqlite."));
    EXPECT_THAT(recovery.message(), HasSubstr(recovery.movedTo.filename().string()));
    // Never written over: the file is where the recovery says, byte for byte.
    EXPECT_EQ(testing::readFile(recovery.movedTo), spoiled);
    // Its log and index, if it has them, went with it.
    for (const auto& aside : asideFiles(folder.path() / "Store"))
        EXPECT_THAT(aside.string(), ::testing::StartsWith(recovery.movedTo.string()));
    // The order matters: the first message tells of the move, and where rows were carried the last
    // one gives their number.
    const auto lines = logs->messages("Store");
    ASSERT_FALSE(lines.empty());
    EXPECT_THAT(lines.front(), HasSubstr("moved it to " + recovery.movedTo.string()));

    // What still reads is in the new store, and the user is told how much.
    auto context = testing::contextOf(container);
    const std::int64_t count = *context->fetchCount<Dictation>();
    switch (GetParam().carried) {
    case Damage::Carried::none:
        EXPECT_EQ(count, 0);
        EXPECT_FALSE(recovery.carried);
        break;
    case Damage::Carried::all:
        EXPECT_EQ(count, 3000);
        ASSERT_TRUE(recovery.carried);
        EXPECT_EQ(*recovery.carried, (StoreRecovery::Carried{3000, 0}));
        EXPECT_THAT(recovery.message(), HasSubstr("carried all 3000 records"));
        // The count alone would not show that the contents came over, so one row's text is
        // compared too.
        EXPECT_EQ(context->fetch<Dictation>()->front()->get(Dictation::insertedText), std::string(300, 'w'));
        for (const ModelContainer::Store& store : container->stores()) {
            if (store.location == file.string()) {
                // A store rebuilt with all its rows keeps the identifier it had before the damage.
                EXPECT_EQ(store.identifier, identifier);
            }
        }
        break;
    case Damage::Carried::some:
        // Only bounds are checked, as the exact number depends on which pages lie before the cut.
        EXPECT_GT(count, 0);
        EXPECT_LT(count, 3000);
        ASSERT_TRUE(recovery.carried);
        EXPECT_EQ(recovery.carried->rows, count);
        // The rows past the cut cannot be counted, and no number is made up.
        EXPECT_TRUE(recovery.carried->uncounted);
        EXPECT_THAT(recovery.message(), HasSubstr(std::to_string(count) + " records that still read"));
        EXPECT_THAT(recovery.message(), HasSubstr("the rest could not be read"));
        break;
    }
    if (recovery.carried) {
        EXPECT_THAT(lines.back(), HasSubstr(fmt::format("carried {} rows", count)));
    }
    // The new store has to take writes, and opening the folder once more must find nothing left to
    // recover.
    context->insert(std::make_shared<Dictation>(Uuid::random(), Date{1}, "", "UTC"));
    EXPECT_THAT(context->save(), HasValue());
    EXPECT_TRUE(testing::openStore(folder.path())->recoveries().empty());
}

// Uses each entry's name in place of a number, so a failure shows the kind of damage.
INSTANTIATE_TEST_SUITE_P(Store, UnreadableStores, ::testing::ValuesIn(damages),
                         [](const auto& info) { return std::string(info.param.name); });

// Copies a store while it is in use, so that its newest change is in the log and not yet in the
// main file, and checks that both files are moved together.
TEST(StoreFile, AStoreSetAsideTakesItsLogAlong) {
    testing::TemporaryFolder live, copy;
    auto container = testing::openStore(live.path());
    addDictations(container, 5);
    auto context = testing::contextOf(container); // keeps the log from being folded in
    {
        // The container still has the store open, so closing this second connection does not fold
        // the log in either.
        auto db = raw(live.path() / "Store" / "Synced.sqlite");
        ASSERT_TRUE(db.execute(laterSchema));
    }
    // What a crash leaves: the main file and a log that holds the latest change.
    std::filesystem::create_directories(copy.path() / "Store");
    // The index file is left out on purpose: SQLite rebuilds it from the log.
    for (const char* name : {"Synced.sqlite", "Synced.sqlite-wal", "Local.sqlite"})
        std::filesystem::copy_file(live.path() / "Store" / name, copy.path() / "Store" / name);

    auto reopened = testing::openStore(copy.path());
    ASSERT_EQ(reopened->recoveries().size(), 1u);
    const auto aside = reopened->recoveries().front().movedTo;
    EXPECT_EQ(reopened->recoveries().front().reason, StoreRecovery::Reason::newerVersion);
    EXPECT_THAT(reopened->recoveries().front().message(), HasSubstr("newer version"));
    // SQLite finds a log by the main file's name plus "-wal", so the log has to be renamed to
    // match the new name.
    ASSERT_TRUE(std::filesystem::exists(aside.string() + "-wal"));
    auto db = raw(aside);
    // Version 2 was written to the log, so reading it here shows that the log still applies to the
    // file set aside.
    EXPECT_EQ(*db.queryInteger("PRAGMA user_version"), 2);
    EXPECT_EQ(*db.queryInteger("SELECT count(*) FROM \"Dictation\""), 5);
}

// Not being able to open a store says nothing about its contents, so it must end in an error, not
// in a recovery that swaps in an empty store.
TEST(StoreFile, AStoreThatCannotBeReachedIsAnErrorAndNothingMoves) {
    testing::TemporaryFolder folder;
    // A plain file stands where the data folder should be, so no store folder can be made below
    // it.
    testing::writeFile(folder.path() / "not-a-folder", "x");
    auto container = DictationStore::makeContainer(StoreConfiguration::local(), folder.path() / "not-a-folder");
    EXPECT_THAT(container, HasErrorKind(ModelError::Kind::storeUnavailable));
    EXPECT_EQ(testing::readFile(folder.path() / "not-a-folder"), "x");

    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    addDictations(testing::openStore(folder.path()), 1);
    const auto file = folder.path() / "Store" / "Synced.sqlite";
    // Takes away all permissions: the file is there and intact, but it cannot be opened.
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    EXPECT_THAT(DictationStore::makeContainer(StoreConfiguration::local(), folder.path()),
                HasErrorKind(ModelError::Kind::storeUnavailable));
    // Access is given back so that the last check can read the row, which proves the store was
    // neither replaced nor emptied.
    chmod(file.c_str(), 0600);
    EXPECT_TRUE(asideFiles(folder.path() / "Store").empty());
    EXPECT_EQ(*testing::contextOf(testing::openStore(folder.path()))->fetchCount<Dictation>(), 1);
}

// A model class at two versions, for the migrations.
class NoteV1 final : public Model<NoteV1> {
public:
    // The number matches the property's place in the entity's list, counted from 0: identifier,
    // text, schema version.
    static constexpr Field<NoteV1, std::string> text{1};
    static const EntitySchema& entity() {
        // A function-local static, so the address that goes into a Schema stays valid after the
        // call.
        static const EntitySchema e{"Note",
                                    {{schema::uuid("identifier"), schema::text("text"), schema::schemaVersion()}, {}},
                                    [](FetchedRow row) -> std::shared_ptr<PersistentModel> {
                                        return std::make_shared<NoteV1>(row);
                                    }};
        return e;
    }
    NoteV1() = default;
    explicit NoteV1(FetchedRow row) : Model(row) {}
};

// Has the same entity name as NoteV1, so both describe the table "Note"; the new property comes
// last, which leaves the earlier positions unchanged.
class NoteV2 final : public Model<NoteV2> {
public:
    static constexpr Field<NoteV2, std::string> text{1};
    // Fourth in the list, hence 3. A property put in before it would shift this number.
    static constexpr Field<NoteV2, bool> pinned{3};
    static const EntitySchema& entity() {
        static const EntitySchema e{"Note",
                                    {{schema::uuid("identifier"), schema::text("text"), schema::schemaVersion(),
                                      schema::boolean("pinned", false)},
                                     {}},
                                    [](FetchedRow row) -> std::shared_ptr<PersistentModel> {
                                        return std::make_shared<NoteV2>(row);
                                    }};
        return e;
    }
    explicit NoteV2(FetchedRow row) : Model(row) {}
};

// Opens the "Notes" store in the folder as the given model class and version. The same number goes
// into the schema and the store version, so the two cannot disagree. Steps are passed in by the
// caller; with none, an older store is refused.
template <class Note>
tl::expected<std::shared_ptr<ModelContainer>, ModelError> notes(const std::filesystem::path& folder,
                                                                std::int64_t version,
                                                                std::vector<StoreMigration> migrations = {}) {
    const Schema schema{{&Note::entity()}, SchemaVersion{version, 0, 0}};
    ModelContainerOptions options;
    options.dataFolder = folder;
    options.storeVersion = version;
    options.migrations = std::move(migrations);
    return ModelContainer::create(schema, {ModelConfiguration{"Notes", schema}}, std::move(options));
}

const StoreMigration addPinned{"Notes", 2, [](SqliteDatabase& db) {
                                   // SQLite adds a NOT NULL column only with a default that is not
                                   // null. The 0 also gives the rows already there a value, which
                                   // reads back as false.
                                   return db.execute("ALTER TABLE \"Note\" ADD COLUMN \"pinned\" INTEGER NOT NULL DEFAULT 0");
                               }};

TEST(StoreMigration, AnOlderStoreIsBroughtUpWithItsRows) {
    testing::TemporaryFolder folder;
    {
        // Closed at the end of the block, so the later openings find a finished store at version
        // 1.
        auto v1 = notes<NoteV1>(folder.path(), 1);
        ASSERT_THAT(v1, HasValue());
        auto context = testing::contextOf(*v1);
        auto note = std::make_shared<NoteV1>();
        note->set(NoteV1::text, std::string("keep me"));
        context->insert(note);
        ASSERT_THAT(context->save(), HasValue());
    }
    // Without the step the store is not touched.
    EXPECT_THAT(notes<NoteV2>(folder.path(), 2), HasErrorKind(ModelError::Kind::invalidConfiguration));
    // The refused opening must leave version 1 in place, or the opening with the step below would
    // have nothing to migrate.
    EXPECT_EQ(*raw(folder.path() / "Store" / "Notes.sqlite").queryInteger("PRAGMA user_version"), 1);

    auto v2 = notes<NoteV2>(folder.path(), 2, {addPinned});
    ASSERT_THAT(v2, HasValue());
    // Bringing a store up to date is not a recovery: the file stays in place and nothing is
    // reported to the user.
    EXPECT_TRUE((*v2)->recoveries().empty());
    auto rows = testing::contextOf(*v2)->fetch<NoteV2>();
    ASSERT_THAT(rows, HasValue());
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(rows->front()->get(NoteV2::text), "keep me");
    EXPECT_FALSE(rows->front()->get(NoteV2::pinned));
    EXPECT_EQ(*raw(folder.path() / "Store" / "Notes.sqlite").queryInteger("PRAGMA user_version"), 2);
}

// The step makes one change that works and then one that fails, so the first must be undone along
// with it.
TEST(StoreMigration, AStepThatFailsLeavesTheStoreAtItsVersion) {
    testing::TemporaryFolder folder;
    ASSERT_THAT(notes<NoteV1>(folder.path(), 1), HasValue());
    const StoreMigration broken{"Notes", 2, [](SqliteDatabase& db) -> tl::expected<void, SqliteError> {
                                    if (auto done = db.execute("ALTER TABLE \"Note\" ADD COLUMN \"pinned\" INTEGER");
                                        !done)
                                        return done;
                                    // No such table exists, so this statement fails after the
                                    // column has been added.
                                    return db.execute("ALTER TABLE \"Nowhere\" ADD COLUMN \"x\" INTEGER");
                                }};
    EXPECT_THAT(notes<NoteV2>(folder.path(), 2, {broken}), HasErrorKind(ModelError::Kind::storeUnavailable));
    auto db = raw(folder.path() / "Store" / "Notes.sqlite");
    EXPECT_EQ(*db.queryInteger("PRAGMA user_version"), 1);
    // The version alone could stay at 1 with the table half changed, so the column is looked for
    // as well.
    EXPECT_EQ(*db.queryInteger("SELECT count(*) FROM pragma_table_info('Note') WHERE name = 'pinned'"), 0);
    // A good step still works afterwards. Had the column stayed behind, adding it again would fail
    // as a duplicate.
    EXPECT_THAT(notes<NoteV2>(folder.path(), 2, {addPinned}), HasValue());
}

} // namespace
} // namespace quillotte
