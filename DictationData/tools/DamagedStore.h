#pragma once

// A store of 40 dictations as the application leaves it, and the plain read
// of a store file that tells which of its rows still read, and the page
// scan that tells which rows its leaf pages still hold: shared by the
// store's fuzz target and the damage survey.

#include "DictationData/History/DictationRows.h"
#include "DictationData/History/HistorySql.h"
#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Model/StoreIntegrity.h"
#include "DictationData/Model/StorePageScan.h"
#include "DictationData/Model/StoreRepair.h"
#include "DictationData/Model/StoreSalvage.h"
#include "DictationData/Models/DailyRollup.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/Store/DictationStore.h"

#include "DictationCore/Calendar/TimeZone.h"

#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace quillotte::damagedstore {

constexpr int storedDictations = 40;
constexpr std::size_t pageSize = 4096;

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline std::filesystem::path scratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillotte-damage-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// A row as text, column by column, keyed by its primary key.
using Rows = std::map<std::int64_t, std::vector<std::string>>;

inline std::string cellText(const SqliteStatement& row, int column) {
    using Type = SqliteStatement::ColumnType;
    switch (row.columnType(column)) {
    case Type::integer:
        return "i" + std::to_string(row.columnInteger(column));
    case Type::real:
        return fmt::format("r{}", row.columnReal(column));
    case Type::text:
        return "t" + row.columnText(column);
    case Type::blob: {
        const auto bytes = row.columnBlob(column);
        return "b" + std::string(bytes.begin(), bytes.end());
    }
    case Type::null:
        return "n";
    }
    return {};
}

// The rows `SELECT * FROM "Dictation"` gives before its first error.
inline Rows plainRead(const std::filesystem::path& file, const std::string& table = "Dictation") {
    Rows rows;
    auto db = SqliteDatabase::open(file.string(), SqliteDatabase::Mode::readOnly);
    if (!db) return rows;
    auto select = db->prepare("SELECT * FROM \"" + table + "\"");
    if (!select) return rows;
    for (int guard = 0; guard < 100'000; ++guard) {
        auto row = select->step();
        if (!row || !*row) break;
        std::vector<std::string> cells;
        for (int c = 1; c < select->columnCount(); ++c) cells.push_back(cellText(*select, c));
        if (select->columnType(0) == SqliteStatement::ColumnType::integer)
            rows.emplace(select->columnInteger(0), std::move(cells));
    }
    return rows;
}

// The rows of `entity` that a scan of every table leaf page of the file
// finds (the free list's pages left out: their rows were deleted), read as
// a plain read reads them.
inline Rows pageScanRead(const std::filesystem::path& file, const EntitySchema& entity = Dictation::entity()) {
    const std::string bytes = readFile(file);
    Rows rows;
    for (const StorePageScan::Row& row : StorePageScan::tableRows(bytes, StoreSalvage::pageLayout(entity),
                                                                  StorePageScan::pagesHeldElsewhere(bytes, {}))) {
        std::vector<std::string> cells;
        for (std::size_t c = 1; c < row.columns.size(); ++c) {
            const StorePageScan::Value& value = row.columns[c];
            if (const auto* integer = std::get_if<std::int64_t>(&value))
                cells.push_back("i" + std::to_string(*integer));
            else if (const auto* real = std::get_if<double>(&value))
                cells.push_back(fmt::format("r{}", *real));
            else if (const auto* text = std::get_if<std::string>(&value))
                cells.push_back("t" + *text);
            else if (const auto* blob = std::get_if<StorePageScan::Blob>(&value))
                cells.push_back("b" + std::string(blob->bytes.begin(), blob->bytes.end()));
            else
                cells.push_back("n");
        }
        rows.emplace(row.key, std::move(cells));
    }
    return rows;
}

// What SQLite's whole integrity check says of the file: "ok", or its first
// findings.
inline std::string integrityOf(const std::filesystem::path& file) {
    auto db = SqliteDatabase::open(file.string(), SqliteDatabase::Mode::readOnly);
    if (!db) return db.error().message;
    auto check = db->prepare("PRAGMA integrity_check(4)");
    if (!check) return check.error().message;
    std::string said;
    for (auto row = check->step();; row = check->step()) {
        if (!row) return said + (said.empty() ? "" : "; ") + row.error().message;
        if (!*row) break;
        said += (said.empty() ? "" : "; ") + check->columnText(0);
    }
    return said;
}

inline int sameRows(const Rows& read, const Rows& stored) {
    int same = 0;
    for (const auto& [key, cells] : read)
        if (auto found = stored.find(key); found != stored.end() && found->second == cells) ++same;
    return same;
}

struct Seed {
    std::string synced, local;
    Rows rows, rollups;
    // The same store as the history leaves it: with its word index.
    std::string indexedSynced, indexedLocal;
};

inline const Seed& seed() {
    static const Seed made = [] {
        const std::filesystem::path folder = scratchFolder();
        {
            auto container = DictationStore::makeContainer(StoreConfiguration::local(), folder);
            if (!container) std::abort();
            auto context = ModelContext::make(*container);
            if (!context) std::abort();
            for (int i = 0; i < storedDictations; ++i) {
                DictationDraft draft;
                draft.identifier = Uuid::random();
                draft.createdAt = Date{731'000'000.0 + 43'200.0 * i};
                draft.timeZone = TimeZone::utc();
                draft.rawTranscript = "dictation number " + std::to_string(i) + " about the meeting on thursday";
                draft.cleanedText = draft.rawTranscript;
                draft.insertedText = draft.rawTranscript;
                draft.targetBundleIdentifier = "org.kde.kate";
                draft.insertionStrategy = "paste";
                draft.holdDuration = seconds(6);
                draft.speechDuration = seconds(5);
                if (!DictationRows::record(**context, draft)) std::abort();
            }
            // A day's roll-up, the only row of its table.
            auto rollup = std::make_shared<DailyRollup>("2024-03-09", "UTC");
            rollup->set(DailyRollup::deviceName, std::string("Mac"));
            rollup->set(DailyRollup::dictationCount, std::int64_t{2});
            rollup->set(DailyRollup::computedAt, Date{731'000'000.0});
            (*context)->insert(rollup);
            if (!(*context)->save()) std::abort();
        }
        Seed s{
            readFile(folder / "Store" / "Synced.sqlite"), readFile(folder / "Store" / "Local.sqlite"), {}, {}, {}, {}};
        s.rows = plainRead(folder / "Store" / "Synced.sqlite");
        s.rollups = plainRead(folder / "Store" / "Local.sqlite", "DailyRollup");
        if (s.rows.size() != storedDictations || s.rollups.size() != 1) std::abort();
        {
            auto container = DictationStore::makeContainer(StoreConfiguration::local(), folder);
            if (!container) std::abort();
            auto sql = HistorySql::open(**container);
            if (!sql || !(*sql)->refreshIndex()) std::abort();
        }
        s.indexedSynced = readFile(folder / "Store" / "Synced.sqlite");
        s.indexedLocal = readFile(folder / "Store" / "Local.sqlite");
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        return s;
    }();
    return made;
}

// What opening the store in `folder` made of its synced file (or of
// `configurationName`'s), with the repair the application runs when a read
// meets damage.
struct Opened {
    bool opened = false;
    std::string told; // what the user is told; empty when nothing was
    std::optional<StoreRecovery::Carried> carried;
    std::optional<std::size_t> found; // with the history: what a search of every dictation finds after
};

inline Opened openAsTheApplicationDoes(const std::filesystem::path& folder,
                                       const std::string& configurationName = "Synced") {
    Opened result;
    auto container = DictationStore::makeContainer(StoreConfiguration::local(), folder);
    if (!container) {
        result.told = "(not opened) " + container.error().message;
        return result;
    }
    result.opened = true;
    for (const StoreRecovery& recovery : (*container)->recoveries())
        if (recovery.configurationName == configurationName) {
            result.told = recovery.message();
            result.carried = recovery.carried;
        }
    if (!result.told.empty() || configurationName != "Synced") return result;
    bool readsWhole = false;
    if (auto context = ModelContext::make(*container)) readsWhole = (*context)->fetch<Dictation>().has_value();
    const ModelConfiguration configuration = (*container)->configurations().front();
    const Uuid identifier = (*container)->stores().front().identifier;
    container->reset();
    auto repaired =
        StoreSalvage::repairIfDamaged(folder / "Store" / "Synced.sqlite", configuration, 1, identifier,
                                      readsWhole ? StoreSalvage::Check::whenDamaged : StoreSalvage::Check::always);
    if (repaired && *repaired) {
        result.told = (*repaired)->message();
        result.carried = (*repaired)->carried;
    }
    return result;
}

// The same with the history's word index: the check at start, a new
// dictation recorded and taken into the index, then a search of every
// dictation; then the mend the application runs once an operation meets
// damage (the word index made again when only it was damaged), whether or
// not these met it, and the search once more.
inline Opened openWithTheHistory(const std::filesystem::path& folder) {
    Opened result;
    auto container = DictationStore::makeContainer(StoreConfiguration::local(), folder);
    if (!container) {
        result.told = "(not opened) " + container.error().message;
        return result;
    }
    result.opened = true;
    for (const StoreRecovery& recovery : (*container)->recoveries())
        if (recovery.configurationName == "Synced") {
            result.told = recovery.message();
            result.carried = recovery.carried;
        }
    const auto search = [&]() -> std::optional<std::size_t> {
        auto sql = HistorySql::open(**container);
        if (!sql || !(*sql)->refreshIndex()) return std::nullopt;
        auto found = (*sql)->search("dictation number", 1000);
        if (!found) return std::nullopt;
        return found->size();
    };
    const bool checked = StoreIntegrity::checkAtStart(**container, HistorySql::largeTables());
    if (!checked) {
        DictationDraft draft;
        draft.identifier = Uuid::random();
        draft.createdAt = Date{732'000'000.0};
        draft.timeZone = TimeZone::utc();
        draft.rawTranscript = draft.cleanedText = draft.insertedText = "dictation number 40 after the damage";
        draft.insertionStrategy = "paste";
        auto context = ModelContext::make(*container);
        if (context) (void)DictationRows::record(**context, draft);
    }
    result.found = checked ? std::nullopt : search();
    {
        (*container)->beginRepair();
        const StoreRepair::Outcome outcome = StoreRepair::repairDamaged(**container, HistorySql::derivedTables());
        (*container)->finishRepair(outcome.mended());
        for (const StoreRecovery& recovery : outcome.recoveries)
            if (recovery.configurationName == "Synced") {
                result.told = recovery.message();
                result.carried = recovery.carried;
            }
        for (const std::string& line : outcome.mendedInPlace)
            if (result.told.empty()) result.told = "(mended in place) " + line;
        result.found = search();
    }
    return result;
}

} // namespace quillotte::damagedstore
