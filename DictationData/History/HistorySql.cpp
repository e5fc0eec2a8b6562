#include "DictationData/History/HistorySql.h"

#include "DictationData/History/CurrentText.h"
#include "DictationData/History/DictationRecordMapping.h"
#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/SqlText.h"
#include "DictationData/Model/StoreIntegrity.h"
#include "DictationData/Models/Dictation.h"

#include "DictationCore/Text/Utf8.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include "Platform/Log/Logger.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <vector>

namespace quillotte {

namespace {

// Every name below is fixed text; values are bound.
constexpr std::string_view setUpStatements = R"sql(
CREATE TABLE IF NOT EXISTS "HistorySearchPending" ("key" INTEGER PRIMARY KEY);
CREATE TRIGGER IF NOT EXISTS "HistorySearchInserted" AFTER INSERT ON "Dictation" BEGIN
  INSERT OR IGNORE INTO "HistorySearchPending" ("key") VALUES (new."_pk");
END;
CREATE TRIGGER IF NOT EXISTS "HistorySearchChanged" AFTER UPDATE OF "createdAt", "insertedText", "finalText",
  "finalTextUpdatedAt" ON "Dictation" WHEN old."createdAt" IS NOT new."createdAt"
  OR old."insertedText" IS NOT new."insertedText" OR old."finalText" IS NOT new."finalText"
  OR (old."finalTextUpdatedAt" IS NULL) <> (new."finalTextUpdatedAt" IS NULL) BEGIN
  INSERT OR IGNORE INTO "HistorySearchPending" ("key") VALUES (new."_pk");
END;
CREATE TRIGGER IF NOT EXISTS "HistorySearchDeleted" AFTER DELETE ON "Dictation" BEGIN
  INSERT OR IGNORE INTO "HistorySearchPending" ("key") VALUES (old."_pk");
END;
CREATE INDEX IF NOT EXISTS "HistoryDaySums" ON "Dictation" ("dayKey", "timeZoneIdentifier", "insertedWordCount",
  "speechDurationMilliseconds", "wasRawFallback", "finalTextUpdatedAt", "wordsCorrectedCount", "dictionaryFixCount");
CREATE INDEX IF NOT EXISTS "HistoryStats" ON "Dictation" ("createdAt" DESC, "identifier", "dayKey", "timeZoneIdentifier",
  "targetBundleIdentifier", "insertedWordCount", "wordsPerMinute", "wordsCorrectedCount", "dictionaryFixCount",
  "finalTextUpdatedAt");
CREATE INDEX IF NOT EXISTS "HistoryDayRows" ON "Dictation" ("dayKey", "createdAt", "insertedWordCount",
  "wordsPerMinute");
)sql";

// The folded texts in time order (newest rows are read first, straight down
// this table), and the trigram index over them, which reads its texts from
// the same table.
constexpr std::string_view indexStatements = R"sql(
DROP TABLE IF EXISTS "HistorySearch";
DROP TABLE IF EXISTS "HistorySearchText";
CREATE TABLE "HistorySearchText" ("createdAt" REAL NOT NULL, "key" INTEGER NOT NULL, "folded" TEXT NOT NULL,
  PRIMARY KEY ("createdAt", "key")) WITHOUT ROWID;
CREATE UNIQUE INDEX "HistorySearchTextKey" ON "HistorySearchText" ("key");
CREATE VIRTUAL TABLE "HistorySearch" USING fts5("folded", content = 'HistorySearchText', content_rowid = 'key',
  tokenize = 'trigram case_sensitive 1');
DROP TABLE IF EXISTS "HistorySearchPieces";
CREATE TABLE "HistorySearchPieces" ("piece" TEXT PRIMARY KEY, "rows" INTEGER NOT NULL) WITHOUT ROWID;
DROP TABLE IF EXISTS "HistorySearchLayout";
CREATE TABLE "HistorySearchLayout" ("version" INTEGER NOT NULL);
INSERT INTO "HistorySearchLayout" ("version") VALUES (2);
DELETE FROM "HistorySearchPending";
INSERT INTO "HistorySearchPending" ("key") SELECT "_pk" FROM "Dictation";
)sql";

// The layout of the index this build writes: each folded text is stored
// with two spaces after it, so that every character of it begins a trigram
// and a query of one or two characters finds its texts through the
// trigrams that begin with it.
constexpr std::int64_t indexLayout = 2;

// What the set-up and the index's statements store, by kind and name, as
// SQLite keeps them: made over a copy of the store's own table of
// dictations. The index's own tables are among them (the piece counts, the
// layout, the trigram index's tables), so a damaged byte in one of their
// statements has the index made anew.
std::vector<std::tuple<std::string, std::string, std::string>> ownStatements(SqliteDatabase& store) {
    std::vector<std::tuple<std::string, std::string, std::string>> statements;
    auto reference = SqliteDatabase::open(":memory:");
    if (!reference) return statements;
    auto table = store.queryText("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'Dictation'");
    if (!table || !reference->execute(*table) || !reference->execute(setUpStatements) ||
        !reference->execute(indexStatements))
        return statements;
    auto all = reference->prepare("SELECT type, name, sql FROM sqlite_schema WHERE name <> 'Dictation'");
    if (!all) return statements;
    for (auto row = all->step(); row && *row; row = all->step())
        statements.emplace_back(all->columnText(0), all->columnText(1), all->columnText(2));
    return statements;
}
constexpr std::string_view textEnd = "  ";

std::string indexedText(std::string folded) { return folded.append(textEnd); }

std::string_view withoutTextEnd(std::string_view stored) {
    if (stored.ends_with(textEnd)) stored.remove_suffix(textEnd.size());
    return stored;
}

// The text as one phrase of the index's query language.
std::string phrase(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted += '"';
}

ModelError failure(ModelError::Kind kind, const SqliteError& error, std::string_view what) {
    return ModelError::sqlite(kind, error, what);
}

std::string dictationColumns() {
    std::string columns = SqlText::quoted(SqlText::keyColumn);
    for (const FieldDescription& field : Dictation::entity().metadata.fields)
        if (SqlText::hasColumn(field)) columns += ", " + SqlText::quoted(field.name);
    return columns;
}

// The rows a search reads in order before it may ask the index.
constexpr std::int64_t scannedRows = 4000;
// A query that will likely fill its page within this many more rows read
// in order (judged by how often it matched so far) reads them; reading a
// row costs about what the index takes to hand over a match, so a rarer
// one asks the index.
constexpr std::int64_t orderedRows = 8000;

// The trigram index needs three characters (Unicode scalars) to look up.
bool hasTrigram(std::string_view text) {
    int scalars = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80 && ++scalars >= 3) return true;
    return false;
}

// The query is one or two characters (Unicode scalars).
bool isShortPiece(std::string_view text) {
    std::size_t scalars = 0;
    for (std::size_t i = 0; i < text.size(); i += decodeScalarAt(text, i).length)
        if (++scalars > 2) return false;
    return scalars > 0;
}

// Counts each one- and two-character piece of the text once.
void countPieces(std::string_view text, std::int64_t by, std::unordered_map<std::string, std::int64_t>& counts) {
    std::unordered_set<std::string_view> seen;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t first = decodeScalarAt(text, i).length;
        seen.insert(text.substr(i, first));
        if (i + first < text.size()) seen.insert(text.substr(i, first + decodeScalarAt(text, i + first).length));
        i += first;
    }
    for (std::string_view piece : seen) counts[std::string(piece)] += by;
}

} // namespace

HistorySql::~HistorySql() = default;

const std::vector<std::string>& HistorySql::derivedTables() {
    static const std::vector<std::string> tables{"HistorySearch", "HistorySearchText", "HistorySearchPieces",
                                                 "HistorySearchLayout"};
    return tables;
}

const std::vector<std::string>& HistorySql::largeTables() {
    static const std::vector<std::string> tables{"Dictation", "HistorySearchText", "HistorySearch_data",
                                                 "HistorySearch_idx", "HistorySearch_docsize"};
    return tables;
}

tl::expected<std::unique_ptr<HistorySql>, ModelError> HistorySql::open(const ModelContainer& container) {
    const ModelContainer::Store* store = container.storeFor(Dictation::entity());
    if (!store)
        return tl::unexpected(
            ModelError{ModelError::Kind::invalidConfiguration, {}, 0, "This container holds no dictations"});
    auto db = SqliteDatabase::open(store->location, SqliteDatabase::Mode::readWrite);
    if (!db)
        return tl::unexpected(
            failure(ModelError::Kind::storeUnavailable, db.error(), "The history could not be opened"));
    db->setBusyTimeout(ModelContainer::lockWait);
    (void)db->execute(fmt::format("PRAGMA journal_size_limit = {}", ModelContainer::logSizeLimit));
    std::unique_ptr<HistorySql> sql(new HistorySql(std::move(*db), container.writeGate()));
    if (auto done = sql->setUp(); !done)
        return tl::unexpected(
            failure(ModelError::Kind::storeUnavailable, done.error(), "The history's word index could not be set up"));
    return sql;
}

tl::expected<void, SqliteError> HistorySql::checkWhole() {
    auto finding = StoreIntegrity::checkWhole(db_);
    if (!finding) return tl::unexpected(finding.error());
    if (finding->found())
        return tl::unexpected(
            SqliteError{SQLITE_CORRUPT, "The store is damaged: " +
                                            (finding->messages.empty() ? std::string() : finding->messages.front())});
    return {};
}

tl::expected<void, SqliteError> HistorySql::setUp() {
    // The index only follows the rows; losing it to a crash costs a refill.
    if (auto done = db_.execute("PRAGMA synchronous = NORMAL"); !done) return done;
    // A search reads the newest texts and the index's pages for its
    // trigrams; kept in memory, the next keystroke's search finds them there.
    if (auto done = db_.execute("PRAGMA cache_size = -16384"); !done) return done;
    auto transaction = GatedTransaction::begin(gate_, db_);
    if (!transaction) return tl::unexpected(transaction.error());
    // A store without the index (or with one of another layout) gets it
    // made anew, filled from every row by the next refresh.
    auto existing = db_.queryInteger(
        "SELECT count(*) FROM \"sqlite_schema\" WHERE \"type\" = 'index' AND \"name\" = 'HistorySearchTextKey'");
    if (!existing) return tl::unexpected(existing.error());
    // A trigger or index of these whose stored statement is not this
    // build's (a damaged byte that still parses) is dropped and made again:
    // they hold no rows. A trigger that may have missed rows has the index
    // made anew from every row.
    bool missedRows = false;
    {
        std::vector<std::pair<std::string, std::string>> differing;
        auto stored = db_.prepare("SELECT type, name, sql FROM sqlite_schema WHERE name = ?");
        if (!stored) return tl::unexpected(stored.error());
        for (const auto& [type, name, sql] : ownStatements(db_)) {
            stored->reset();
            stored->bind(0, name);
            auto row = stored->step();
            if (!row) return tl::unexpected(row.error());
            if (*row && (stored->columnText(0) != type || stored->columnText(2) != sql))
                differing.emplace_back(type, name);
        }
        stored->reset();
        // A table of the trigram index goes with the index itself, which
        // drops all of its tables (dropped alone, the index no longer opens).
        if (std::any_of(differing.begin(), differing.end(),
                        [](const auto& entry) { return entry.second.starts_with("HistorySearch_"); }))
            differing.insert(differing.begin(), {"table", "HistorySearch"});
        for (const auto& [type, name] : differing) {
            if (name.starts_with("HistorySearch_")) {
                platform::Logger("Store").error("the stored statement of the table %{public}s is not this build's; "
                                                "made the word index again",
                                                name);
                continue;
            }
            platform::Logger("Store").error("the stored statement of the %{public}s %{public}s is not this build's; "
                                            "made it again",
                                            type, name);
            const std::string drop = type == "trigger" ? "DROP TRIGGER" : type == "index" ? "DROP INDEX" : "DROP TABLE";
            if (auto done = db_.execute(fmt::format("{} IF EXISTS {}", drop, SqlText::quoted(name))); !done)
                return done;
            missedRows = missedRows || type == "trigger" || type == "table";
        }
    }
    if (auto done = db_.execute(setUpStatements); !done) return done;
    auto pieces = db_.queryInteger(
        "SELECT count(*) FROM \"sqlite_schema\" WHERE \"type\" = 'table' AND \"name\" = 'HistorySearchPieces'");
    if (!pieces) return tl::unexpected(pieces.error());
    auto layout = db_.queryInteger(
        "SELECT count(*) FROM \"sqlite_schema\" WHERE \"type\" = 'table' AND \"name\" = 'HistorySearchLayout'");
    if (!layout) return tl::unexpected(layout.error());
    if (*layout != 0) {
        layout = db_.queryInteger("SELECT coalesce(max(\"version\"), 0) FROM \"HistorySearchLayout\"");
        if (!layout) return tl::unexpected(layout.error());
    }
    // A store from before the piece counts, or whose index has another
    // layout, gets its index made anew (once).
    bool rebuild = *existing == 0 || *pieces == 0 || *layout != indexLayout || missedRows;
    if (!rebuild) {
        // An index that lost rows without a trace (a store rewritten by
        // another build, say) is made again rather than trusted.
        auto rows = db_.queryInteger("SELECT count(*) FROM \"Dictation\"");
        auto indexed = db_.queryInteger("SELECT count(*) FROM \"HistorySearchText\"");
        auto pending = db_.queryInteger("SELECT count(*) FROM \"HistorySearchPending\"");
        if (!rows || !indexed || !pending) return tl::unexpected((!rows ? rows : !indexed ? indexed : pending).error());
        rebuild = *pending == 0 && *rows != *indexed;
    }
    if (rebuild) {
        // Dropping a damaged tree frees the pages it leads to, not those it
        // should: the rest stay behind, used by no tree, and nothing reads
        // them to find the damage. The file is checked whole first (a rare
        // step, as costly as the refill it starts); damage is left as it is,
        // for the repair.
        auto held = db_.queryInteger("SELECT count(*) FROM \"sqlite_schema\" WHERE \"name\" IN ('HistorySearch', "
                                     "'HistorySearchText', 'HistorySearchPieces', 'HistorySearchLayout')");
        if (!held) return tl::unexpected(held.error());
        if (*held > 0)
            if (auto whole = checkWhole(); !whole) return whole;
        if (auto made = db_.execute(indexStatements); !made) return made;
    }
    if (auto committed = transaction->commit(); !committed) return committed;
    // The index's trigrams in order, for queries too short to be one; of
    // this connection only, so the store's own schema stays as it is.
    return db_.execute("CREATE VIRTUAL TABLE IF NOT EXISTS temp.\"HistorySearchTerms\" USING "
                       "fts5vocab(main, 'HistorySearch', 'row')");
}

tl::expected<SqliteStatement*, SqliteError> HistorySql::statement(const std::string& sql) {
    auto found = statements_.find(sql);
    if (found == statements_.end()) {
        auto prepared = db_.prepare(sql, true);
        if (!prepared) return tl::unexpected(prepared.error());
        found = statements_.emplace(sql, std::move(*prepared)).first;
    }
    found->second.reset();
    found->second.clearBindings();
    return &found->second;
}

tl::expected<std::int64_t, ModelError> HistorySql::pendingCount() {
    auto count = db_.queryInteger("SELECT count(*) FROM \"HistorySearchPending\"");
    if (!count)
        return tl::unexpected(
            failure(ModelError::Kind::fetchFailed, count.error(), "The word index could not be read"));
    return *count;
}

tl::expected<void, SqliteError> HistorySql::fold(std::int64_t key, bool exists, double createdAt,
                                                 const std::string& insertedText, const std::string& finalText,
                                                 bool corrected, PieceCounts& pieces) {
    // The external-content index forgets a text only when handed it again.
    auto old = statement("SELECT \"folded\" FROM \"HistorySearchText\" WHERE \"key\" = ?");
    if (!old) return tl::unexpected(old.error());
    (*old)->bind(0, key);
    auto found = (*old)->step();
    if (!found) return tl::unexpected(found.error());
    if (*found) {
        const std::string folded = (*old)->columnText(0);
        (*old)->reset();
        countPieces(withoutTextEnd(folded), -1, pieces);
        auto forget = statement("INSERT INTO \"HistorySearch\" (\"HistorySearch\", \"rowid\", \"folded\") "
                                "VALUES ('delete', ?, ?)");
        if (!forget) return tl::unexpected(forget.error());
        (*forget)->bind(0, key);
        (*forget)->bind(1, folded);
        if (auto done = (*forget)->run(); !done) return done;
        auto remove = statement("DELETE FROM \"HistorySearchText\" WHERE \"key\" = ?");
        if (!remove) return tl::unexpected(remove.error());
        (*remove)->bind(0, key);
        if (auto done = (*remove)->run(); !done) return done;
    }
    (*old)->reset();
    if (!exists) return {};
    const std::string words = WordTokenizer::foldedWords(currentText(insertedText, finalText, corrected));
    const std::string folded = indexedText(words);
    auto text = statement("INSERT INTO \"HistorySearchText\" (\"createdAt\", \"key\", \"folded\") VALUES (?, ?, ?)");
    if (!text) return tl::unexpected(text.error());
    (*text)->bind(0, createdAt);
    (*text)->bind(1, key);
    (*text)->bind(2, folded);
    if (auto done = (*text)->run(); !done) return done;
    auto index = statement("INSERT INTO \"HistorySearch\" (\"rowid\", \"folded\") VALUES (?, ?)");
    if (!index) return tl::unexpected(index.error());
    (*index)->bind(0, key);
    (*index)->bind(1, folded);
    if (auto done = (*index)->run(); !done) return done;
    countPieces(words, 1, pieces);
    return {};
}

tl::expected<void, SqliteError> HistorySql::writePieceCounts(const PieceCounts& pieces) {
    auto add = statement("INSERT INTO \"HistorySearchPieces\" (\"piece\", \"rows\") VALUES (?, ?) "
                         "ON CONFLICT (\"piece\") DO UPDATE SET \"rows\" = \"rows\" + excluded.\"rows\"");
    if (!add) return tl::unexpected(add.error());
    for (const auto& [piece, by] : pieces) {
        if (by == 0) continue;
        (*add)->reset();
        (*add)->clearBindings();
        (*add)->bind(0, piece);
        (*add)->bind(1, by);
        if (auto done = (*add)->run(); !done) return done;
    }
    return db_.execute("DELETE FROM \"HistorySearchPieces\" WHERE \"rows\" <= 0");
}

void HistorySql::foldLog() {
    // A passive checkpoint waits for no one; what a reader still needs stays
    // in the log for the next one. A failure leaves the log as it was.
    if (auto done = db_.execute("PRAGMA wal_checkpoint(PASSIVE)"); !done)
        platform::Logger("History").notice("the store's log was not folded in: %{public}s", done.error().message);
}

tl::expected<void, ModelError> HistorySql::refreshIndex() {
    auto fail = [](const SqliteError& e) {
        return tl::unexpected(
            failure(ModelError::Kind::saveFailed, e, "The word index could not be brought up to date"));
    };
    auto waiting = db_.queryInteger("SELECT EXISTS (SELECT 1 FROM \"HistorySearchPending\")");
    if (!waiting) return fail(waiting.error());
    if (*waiting == 0) return {};
    auto transaction = GatedTransaction::begin(gate_, db_);
    if (!transaction) return fail(transaction.error());
    auto rows = db_.queryInteger("SELECT EXISTS (SELECT 1 FROM \"Dictation\")");
    if (!rows) return fail(rows.error());
    if (*rows == 0) {
        // Everything was deleted: no need to go key by key. Emptying a
        // table frees what its tree leads to, as dropping it does, so a
        // damaged tree is left for the repair.
        if (auto whole = checkWhole(); !whole) return fail(whole.error());
        if (auto done = db_.execute("INSERT INTO \"HistorySearch\" (\"HistorySearch\") VALUES ('delete-all');"
                                    "DELETE FROM \"HistorySearchText\"; DELETE FROM \"HistorySearchPending\";"
                                    "DELETE FROM \"HistorySearchPieces\";");
            !done)
            return fail(done.error());
        if (auto done = transaction->commit(); !done) return fail(done.error());
        foldLog();
        return {};
    }
    auto queued =
        db_.prepare("SELECT p.\"key\", d.\"_pk\" IS NOT NULL, d.\"createdAt\", d.\"insertedText\", d.\"finalText\", "
                    "d.\"finalTextUpdatedAt\" IS NOT NULL FROM \"HistorySearchPending\" p "
                    "LEFT JOIN \"Dictation\" d ON d.\"_pk\" = p.\"key\"");
    if (!queued) return fail(queued.error());
    PieceCounts pieces;
    while (true) {
        auto row = queued->step();
        if (!row) return fail(row.error());
        if (!*row) break;
        auto done = fold(queued->columnInteger(0), queued->columnInteger(1) != 0, queued->columnReal(2),
                         queued->columnText(3), queued->columnText(4), queued->columnInteger(5) != 0, pieces);
        if (!done) return fail(done.error());
    }
    queued->reset();
    if (auto done = writePieceCounts(pieces); !done) return fail(done.error());
    if (auto done = db_.execute("DELETE FROM \"HistorySearchPending\""); !done) return fail(done.error());
    if (auto done = transaction->commit(); !done) return fail(done.error());
    foldLog();
    return {};
}

tl::expected<std::optional<DictationRecord>, SqliteError> HistorySql::recordWithKey(std::int64_t key) {
    auto select = statement("SELECT " + dictationColumns() + " FROM \"Dictation\" WHERE \"_pk\" = ?");
    if (!select) return tl::unexpected(select.error());
    (*select)->bind(0, key);
    auto row = (*select)->step();
    if (!row) return tl::unexpected(row.error());
    if (!*row) return std::nullopt;
    const EntitySchema& entity = Dictation::entity();
    std::vector<FieldValue> values(entity.fieldCount());
    int column = 1;
    for (std::size_t i = 0; i < entity.fieldCount(); ++i) {
        const FieldDescription& field = entity.field(i);
        if (!SqlText::hasColumn(field)) continue;
        values[i] = SqlText::read(**select, column++, field);
    }
    (*select)->reset();
    return DictationRecordMapping::record(values);
}

tl::expected<std::vector<DictationRecord>, ModelError> HistorySql::search(const std::string& foldedQuery,
                                                                          std::int64_t limit) {
    auto fail = [](const SqliteError& e) {
        return tl::unexpected(failure(ModelError::Kind::fetchFailed, e, "The history could not be searched"));
    };
    std::vector<DictationRecord> found;
    if (limit <= 0 || foldedQuery.empty()) return found;

    // One read transaction, so the scan, the index and the rows agree.
    if (auto begun = db_.execute("BEGIN"); !begun) return fail(begun.error());
    struct End {
        SqliteDatabase& db;
        ~End() { (void)db.execute("COMMIT"); }
    } end{db_};

    // A query too short for the trigrams that no text holds: nothing to read.
    if (isShortPiece(foldedQuery)) {
        auto count = statement("SELECT \"rows\" FROM \"HistorySearchPieces\" WHERE \"piece\" = ?");
        if (!count) return fail(count.error());
        (*count)->bind(0, foldedQuery);
        auto row = (*count)->step();
        if (!row) return fail(row.error());
        const bool held = *row && (*count)->columnInteger(0) > 0;
        (*count)->reset();
        if (!held) return found;
    }

    struct Match {
        double createdAt;
        std::int64_t key;
    };
    std::vector<Match> matches;
    // Newest first: common words fill the limit within the first rows.
    auto scan = statement("SELECT \"key\", \"createdAt\", \"folded\" FROM \"HistorySearchText\" "
                          "ORDER BY \"createdAt\" DESC, \"key\" DESC");
    if (!scan) return fail(scan.error());
    const bool indexed = hasTrigram(foldedQuery);
    std::int64_t scanned = 0;
    std::optional<Match> lastScanned;
    bool reachedEnd = false;
    // The first rows are read here, the rest, when needed, in one of two ways.
    while (static_cast<std::int64_t>(matches.size()) < limit && scanned < scannedRows) {
        auto row = (*scan)->step();
        if (!row) return fail(row.error());
        if (!*row) {
            reachedEnd = true;
            break;
        }
        ++scanned;
        const Match at{(*scan)->columnReal(1), (*scan)->columnInteger(0)};
        lastScanned = at;
        if ((*scan)->columnText(2).find(foldedQuery) != std::string::npos) matches.push_back(at);
    }
    (*scan)->reset();
    if (static_cast<std::int64_t>(matches.size()) >= limit || reachedEnd || !lastScanned) {
        // Done: the first rows held enough, or were all there is.
    } else if (!matches.empty() && (limit - static_cast<std::int64_t>(matches.size())) * scanned <=
                                       orderedRows * static_cast<std::int64_t>(matches.size())) {
        // A query that matched often (the index would hand over a good part
        // of the history): the older rows in order, filtered by the store
        // itself, until the page is full.
        auto older = statement("SELECT \"key\", \"createdAt\" FROM \"HistorySearchText\" WHERE (\"createdAt\" < ? OR "
                               "(\"createdAt\" = ? AND \"key\" < ?)) AND instr(\"folded\", ?) > 0 "
                               "ORDER BY \"createdAt\" DESC, \"key\" DESC LIMIT ?");
        if (!older) return fail(older.error());
        (*older)->bind(0, lastScanned->createdAt);
        (*older)->bind(1, lastScanned->createdAt);
        (*older)->bind(2, lastScanned->key);
        (*older)->bind(3, foldedQuery);
        (*older)->bind(4, limit - static_cast<std::int64_t>(matches.size()));
        while (true) {
            auto row = (*older)->step();
            if (!row) return fail(row.error());
            if (!*row) break;
            matches.push_back(Match{(*older)->columnReal(1), (*older)->columnInteger(0)});
        }
        (*older)->reset();
    } else {
        // A rarer one: the older matches through the index, which holds
        // exactly the texts with the query in them (a phrase of its
        // trigrams; a shorter query, any trigram that begins with it), then
        // the newest of them. Only keys and times are read, never the texts.
        std::string expression;
        if (indexed) {
            expression = phrase(foldedQuery);
        } else {
            auto terms = statement("SELECT \"term\" FROM temp.\"HistorySearchTerms\" WHERE \"term\" >= ? AND "
                                   "\"term\" < ?");
            if (!terms) return fail(terms.error());
            (*terms)->bind(0, foldedQuery);
            // No text continues past the highest byte of UTF-8.
            (*terms)->bind(1, foldedQuery + '\xff');
            while (true) {
                auto row = (*terms)->step();
                if (!row) return fail(row.error());
                if (!*row) break;
                if (!expression.empty()) expression += " OR ";
                expression += phrase((*terms)->columnText(0));
            }
            (*terms)->reset();
        }
        if (!expression.empty()) {
            auto older = statement(
                "SELECT t.\"key\", t.\"createdAt\" FROM \"HistorySearch\" s CROSS JOIN \"HistorySearchText\" t "
                "INDEXED BY \"HistorySearchTextKey\" ON t.\"key\" = s.\"rowid\" WHERE s.\"HistorySearch\" MATCH ? "
                "AND (t.\"createdAt\" < ? OR (t.\"createdAt\" = ? AND t.\"key\" < ?))");
            if (!older) return fail(older.error());
            (*older)->bind(0, expression);
            (*older)->bind(1, lastScanned->createdAt);
            (*older)->bind(2, lastScanned->createdAt);
            (*older)->bind(3, lastScanned->key);
            while (true) {
                auto row = (*older)->step();
                if (!row) return fail(row.error());
                if (!*row) break;
                matches.push_back(Match{(*older)->columnReal(1), (*older)->columnInteger(0)});
            }
            (*older)->reset();
        }
        std::sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
            return a.createdAt != b.createdAt ? a.createdAt > b.createdAt : a.key > b.key;
        });
        if (static_cast<std::int64_t>(matches.size()) > limit) matches.resize(static_cast<std::size_t>(limit));
    }

    for (const Match& match : matches) {
        auto record = recordWithKey(match.key);
        if (!record) return fail(record.error());
        if (*record) found.push_back(std::move(**record));
    }
    return found;
}

tl::expected<HistorySql::Sums, ModelError> HistorySql::daySums() {
    auto fail = [](const SqliteError& e) {
        return tl::unexpected(failure(ModelError::Kind::fetchFailed, e, "The history could not be summed up"));
    };
    if (auto begun = db_.execute("BEGIN"); !begun) return fail(begun.error());
    struct End {
        SqliteDatabase& db;
        ~End() { (void)db.execute("COMMIT"); }
    } end{db_};

    Sums sums;
    // With min(), the bare timeZoneIdentifier is that of the day's first row.
    // The HistoryDaySums index holds every column read, so the texts of the
    // rows are never read for the sums.
    auto days =
        statement("SELECT \"dayKey\", min(\"_pk\"), \"timeZoneIdentifier\", count(*), sum(\"insertedWordCount\"), "
                  "sum(\"speechDurationMilliseconds\"), sum(\"wasRawFallback\" <> 0), "
                  "sum(\"finalTextUpdatedAt\" IS NOT NULL), sum(\"wordsCorrectedCount\"), sum(\"dictionaryFixCount\") "
                  "FROM \"Dictation\" WHERE \"dayKey\" <> '' GROUP BY \"dayKey\" ORDER BY \"dayKey\"");
    if (!days) return fail(days.error());
    while (true) {
        auto row = (*days)->step();
        if (!row) return fail(row.error());
        if (!*row) break;
        DaySums day;
        day.dayKey = (*days)->columnText(0);
        day.timeZoneIdentifier = (*days)->columnText(2);
        day.dictationCount = (*days)->columnInteger(3);
        day.insertedWordCount = (*days)->columnInteger(4);
        day.speechDurationMilliseconds = (*days)->columnInteger(5);
        day.rawFallbackCount = (*days)->columnInteger(6);
        day.correctedCount = (*days)->columnInteger(7);
        day.wordsCorrectedCount = (*days)->columnInteger(8);
        day.dictionaryFixCount = (*days)->columnInteger(9);
        sums.days.push_back(std::move(day));
    }
    (*days)->reset();

    auto undated = statement(
        "SELECT \"createdAt\", \"timeZoneIdentifier\", \"insertedWordCount\", \"speechDurationMilliseconds\", "
        "\"wasRawFallback\", \"finalTextUpdatedAt\" IS NOT NULL, \"wordsCorrectedCount\", \"dictionaryFixCount\" "
        "FROM \"Dictation\" WHERE \"dayKey\" = '' ORDER BY \"_pk\"");
    if (!undated) return fail(undated.error());
    while (true) {
        auto row = (*undated)->step();
        if (!row) return fail(row.error());
        if (!*row) break;
        UndatedRow u;
        u.createdAt = Date{(*undated)->columnReal(0)};
        u.timeZoneIdentifier = (*undated)->columnText(1);
        u.insertedWordCount = (*undated)->columnInteger(2);
        u.speechDurationMilliseconds = (*undated)->columnInteger(3);
        u.wasRawFallback = (*undated)->columnInteger(4) != 0;
        u.wasCorrected = (*undated)->columnInteger(5) != 0;
        u.wordsCorrectedCount = (*undated)->columnInteger(6);
        u.dictionaryFixCount = (*undated)->columnInteger(7);
        sums.undated.push_back(std::move(u));
    }
    (*undated)->reset();
    return sums;
}

} // namespace quillotte

namespace quillotte {

tl::expected<std::vector<DictationRecord>, ModelError> HistorySql::newestForStatistics(std::int64_t limit) {
    auto fail = [](const SqliteError& e) {
        return tl::unexpected(failure(ModelError::Kind::fetchFailed, e, "The history's statistics could not be read"));
    };
    std::vector<DictationRecord> records;
    if (limit <= 0) return records;
    if (auto begun = db_.execute("BEGIN"); !begun) return fail(begun.error());
    struct End {
        SqliteDatabase& db;
        ~End() { (void)db.execute("COMMIT"); }
    } end{db_};

    auto newest = statement("SELECT \"_pk\", \"createdAt\", \"dayKey\", \"timeZoneIdentifier\", "
                            "\"targetBundleIdentifier\", \"insertedWordCount\", \"wordsPerMinute\", "
                            "\"wordsCorrectedCount\", \"dictionaryFixCount\", \"finalTextUpdatedAt\", \"appCategory\" "
                            "FROM \"Dictation\" INDEXED BY \"HistoryStats\" "
                            "ORDER BY \"createdAt\" DESC, \"identifier\" ASC LIMIT ?");
    if (!newest) return fail(newest.error());
    (*newest)->bind(0, limit);
    std::vector<std::pair<std::size_t, std::int64_t>> corrected;
    while (true) {
        auto row = (*newest)->step();
        if (!row) return fail(row.error());
        if (!*row) break;
        DictationRecord r;
        r.createdAt = Date{(*newest)->columnReal(1)};
        r.dayKey = (*newest)->columnText(2);
        r.timeZoneIdentifier = (*newest)->columnText(3);
        r.targetBundleIdentifier = (*newest)->columnText(4);
        r.insertedWordCount = (*newest)->columnInteger(5);
        r.wordsPerMinute = (*newest)->columnReal(6);
        r.wordsCorrectedCount = (*newest)->columnInteger(7);
        r.dictionaryFixCount = (*newest)->columnInteger(8);
        r.appCategory = (*newest)->columnText(10);
        if (!(*newest)->columnIsNull(9)) {
            r.finalTextUpdatedAt = Date{(*newest)->columnReal(9)};
            corrected.emplace_back(records.size(), (*newest)->columnInteger(0));
        }
        records.push_back(std::move(r));
    }
    (*newest)->reset();

    // Only a corrected dictation's statistics look at its texts.
    auto texts = statement("SELECT \"insertedText\", \"finalText\" FROM \"Dictation\" WHERE \"_pk\" = ?");
    if (!texts) return fail(texts.error());
    for (const auto& [index, key] : corrected) {
        (*texts)->reset();
        (*texts)->bind(0, key);
        auto row = (*texts)->step();
        if (!row) return fail(row.error());
        if (!*row) continue;
        records[index].insertedText = (*texts)->columnText(0);
        records[index].finalText = (*texts)->columnText(1);
    }
    (*texts)->reset();
    return records;
}

tl::expected<std::vector<HistorySql::DayRow>, ModelError> HistorySql::dayRows(const std::string& dayKey) {
    auto fail = [](const SqliteError& e) {
        return tl::unexpected(failure(ModelError::Kind::fetchFailed, e, "The day's dictations could not be read"));
    };
    std::vector<DayRow> rows;
    auto select = statement("SELECT \"dayKey\", \"createdAt\", \"insertedWordCount\", \"wordsPerMinute\" "
                            "FROM \"Dictation\" INDEXED BY \"HistoryDayRows\" WHERE \"dayKey\" IN (?, '')");
    if (!select) return fail(select.error());
    (*select)->bind(0, std::string_view(dayKey));
    while (true) {
        auto row = (*select)->step();
        if (!row) return fail(row.error());
        if (!*row) break;
        DayRow day;
        day.dayKey = (*select)->columnText(0);
        day.createdAt = Date{(*select)->columnReal(1)};
        day.insertedWordCount = (*select)->columnInteger(2);
        day.wordsPerMinute = (*select)->columnReal(3);
        rows.push_back(std::move(day));
    }
    (*select)->reset();
    return rows;
}

} // namespace quillotte
