#pragma once

#include "DictationData/Model/ModelError.h"
#include "DictationData/Model/StoreWriteGate.h"
#include "DictationData/Records/DictationRecord.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/Sqlite/SqliteStatement.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace quillotte {

class ModelContainer;

// The history store's second connection to the store that holds the
// dictations, for what the model layer does not express: the word index and
// its search, and per-day sums. It reads what is committed, so the store
// uses it only while its model context has nothing unsaved. Touch it only on
// the history store's executor.
//
// The word index: every dictation's folded current text in a table ordered
// by creation, and an FTS5 trigram index (substring search) over that table,
// both keyed by the row's key. Beside them, how many texts hold each
// one- and two-character piece: a query too short for the trigrams that no
// text holds is answered without reading the texts.
// Triggers on the dictation table queue the keys of rows inserted, deleted
// or whose texts changed, whatever connection or process wrote them; a
// refresh folds the queued rows into the index. Queue and row change commit
// together, so the index never silently misses a change.
class HistorySql {
public:
    // The tables of the word index, made again from the rows when they are
    // dropped (the first of them is the index itself).
    static const std::vector<std::string>& derivedTables();
    // The tables that grow with the history, which the check at start looks
    // at only in part.
    static const std::vector<std::string>& largeTables();

    // Opens the connection and sets the index up; an index made now is
    // filled from the stored rows by the next refresh. Errors: storeUnavailable.
    [[nodiscard]] static tl::expected<std::unique_ptr<HistorySql>, ModelError> open(const ModelContainer& container);
    ~HistorySql();

    // Folds every queued row into the index, then the store's write-ahead
    // log into the store file as far as no reader holds it back: committed
    // rows then lie in the log only until the next refresh, and a damaged
    // log has little to lose. Errors: saveFailed.
    [[nodiscard]] tl::expected<void, ModelError> refreshIndex();
    // Keys queued and not yet in the index.
    [[nodiscard]] tl::expected<std::int64_t, ModelError> pendingCount();

    // The records whose folded current text contains `foldedQuery` (not
    // empty), newest first (by createdAt, then by row), at most `limit`.
    // The newest rows are read in order until `limit` are found, which is
    // quick for a query that matches often; one that would need many more
    // rows read, going by how often it matched in the first few thousand,
    // has the index find the older matches (a query of one or two
    // characters too, through the trigrams that begin with it). Errors:
    // fetchFailed.
    [[nodiscard]] tl::expected<std::vector<DictationRecord>, ModelError> search(const std::string& foldedQuery,
                                                                             std::int64_t limit);

    // One day's sums over its dictations.
    struct DaySums {
        std::string dayKey;
        // Of the day's first row in key order.
        std::string timeZoneIdentifier;
        std::int64_t dictationCount = 0;
        std::int64_t insertedWordCount = 0;
        std::int64_t speechDurationMilliseconds = 0;
        std::int64_t rawFallbackCount = 0;
        std::int64_t correctedCount = 0;
        std::int64_t wordsCorrectedCount = 0;
        std::int64_t dictionaryFixCount = 0;
    };
    // A dictation without a day key, for the caller to place.
    struct UndatedRow {
        Date createdAt;
        std::string timeZoneIdentifier;
        std::int64_t insertedWordCount = 0;
        std::int64_t speechDurationMilliseconds = 0;
        bool wasRawFallback = false;
        bool wasCorrected = false;
        std::int64_t wordsCorrectedCount = 0;
        std::int64_t dictionaryFixCount = 0;
    };
    struct Sums {
        // In day-key order.
        std::vector<DaySums> days;
        std::vector<UndatedRow> undated;
    };
    // Errors: fetchFailed.
    [[nodiscard]] tl::expected<Sums, ModelError> daySums();

    // The newest `limit` dictations, newest first (by createdAt, then by
    // identifier), with only the fields their statistics read: the day key,
    // time and zone, the application, the counts and the speed, and the
    // inserted and final texts of corrected ones only. The HistoryStats
    // index holds the rest, so the texts of other rows are never read.
    // Errors: fetchFailed.
    [[nodiscard]] tl::expected<std::vector<DictationRecord>, ModelError> newestForStatistics(std::int64_t limit);

    // The dictations whose day key is `dayKey`, and those without a day key
    // (for the caller to place), with their time, day key, words and speed.
    struct DayRow {
        std::string dayKey;
        Date createdAt;
        std::int64_t insertedWordCount = 0;
        double wordsPerMinute = 0;
    };
    // Errors: fetchFailed.
    [[nodiscard]] tl::expected<std::vector<DayRow>, ModelError> dayRows(const std::string& dayKey);

private:
    HistorySql(SqliteDatabase db, std::shared_ptr<StoreWriteGate> gate) : db_(std::move(db)), gate_(std::move(gate)) {}

    tl::expected<void, SqliteError> setUp();
    // SQLite's whole check of the file, before the index's trees are
    // dropped or emptied: an error of damage when it finds any.
    tl::expected<void, SqliteError> checkWhole();
    void foldLog();
    tl::expected<SqliteStatement*, SqliteError> statement(const std::string& sql);
    tl::expected<std::optional<DictationRecord>, SqliteError> recordWithKey(std::int64_t key);
    // Changes to the counts of the short pieces, written once per refresh.
    using PieceCounts = std::unordered_map<std::string, std::int64_t>;
    tl::expected<void, SqliteError> fold(std::int64_t key, bool exists, double createdAt, const std::string& insertedText,
                                         const std::string& finalText, bool corrected, PieceCounts& pieces);
    tl::expected<void, SqliteError> writePieceCounts(const PieceCounts& pieces);

    SqliteDatabase db_;
    std::shared_ptr<StoreWriteGate> gate_;
    std::map<std::string, SqliteStatement, std::less<>> statements_;
};

} // namespace quillotte
