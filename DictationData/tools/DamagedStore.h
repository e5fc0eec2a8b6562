#pragma once

// A store of 40 dictations as the application leaves it, and the plain read
// of a store file that tells which of its rows still read: shared by the
// store's fuzz target and the damage survey.

#include "DictationData/History/DictationRows.h"
#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Model/StoreSalvage.h"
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
inline Rows plainRead(const std::filesystem::path& file) {
    Rows rows;
    auto db = SqliteDatabase::open(file.string(), SqliteDatabase::Mode::readOnly);
    if (!db) return rows;
    auto select = db->prepare("SELECT * FROM \"Dictation\"");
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

inline int sameRows(const Rows& read, const Rows& stored) {
    int same = 0;
    for (const auto& [key, cells] : read)
        if (auto found = stored.find(key); found != stored.end() && found->second == cells) ++same;
    return same;
}

struct Seed {
    std::string synced, local;
    Rows rows;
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
        }
        Seed s{readFile(folder / "Store" / "Synced.sqlite"), readFile(folder / "Store" / "Local.sqlite"), {}};
        s.rows = plainRead(folder / "Store" / "Synced.sqlite");
        if (s.rows.size() != storedDictations) std::abort();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
        return s;
    }();
    return made;
}

// What opening the store in `folder` made of its synced file, with the
// repair the application runs when a read meets damage.
struct Opened {
    bool opened = false;
    std::string told; // what the user is told; empty when nothing was
    std::optional<StoreRecovery::Carried> carried;
};

inline Opened openAsTheApplicationDoes(const std::filesystem::path& folder) {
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
    if (!result.told.empty()) return result;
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

} // namespace quillotte::damagedstore
