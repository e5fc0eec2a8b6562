// Damages a store of 40 dictations in many ways and tells, for each, what
// a plain read and a page scan of the damaged file give and what the
// store's open and salvage make of it:
//   quillotte-store-damage-survey [RANDOM_DAMAGES [SEED]]
//   quillotte-store-damage-survey DAMAGED_COPY_OF_THE_SEED
// (with QUILLOTTE_SURVEY_HISTORY=1, a damaged copy of the seed with its
// word index, opened as the history opens it)
// The named damages come first, then RANDOM_DAMAGES (default 100) drawn
// from SEED: a single byte, a run of 16 to 256 bytes, the file cut short,
// two pages swapped, or a page zeroed (an interior b-tree page, when the
// draw says so). A plain read is `SELECT * FROM "Dictation"` on a copy of
// the damaged file, stopped at its first error, as the sqlite3 shell reads
// it; a page scan reads every table leaf page of the file whose cells
// decode to the table's columns (the free list left out), as SQLite's
// recovery does. A row counts when it equals the row stored under its
// key. Carried rows are the stored rows that read the same from the store
// afterwards; the integrity check is SQLite's, of the store afterwards.
// Prints a table and ends with 1 when any damage carried fewer rows than
// the plain read gave, left out a row the page scan found, told the user a
// count that is not what was carried and lost, or left a store the
// integrity check does not find whole. Damages of the local store (the
// roll-ups) count its one roll-up; damages of the word index open the
// store as the history does and search it after.
// With QUILLOTTE_SURVEY_KEEP=FOLDER each damaged file is kept there
// (001.sqlite, ...) beside the stores they were made from (seed.sqlite, and
// indexed-seed.sqlite with the word index),
// for reading with other tools.

#include "DictationData/tools/DamagedStore.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace quillotte;
using namespace quillotte::damagedstore;

struct Outcome {
    int plain = 0, scanned = 0, carried = 0, held = 0; // held: rows the store holds, whatever they read as
    std::string told, integrity;
    std::optional<std::size_t> found; // what a search finds after, with the history
    double milliseconds = 0;
    bool miss = false, untrue = false, unwhole = false;
};

// The count the user is told was carried and lost, when it names one.
struct Told {
    std::optional<int> carried, lost;
    bool all = false;
};

Told toldCounts(const std::string& message) {
    Told told;
    std::smatch match;
    if (std::regex_search(message, match, std::regex("carried all (\\d+) record"))) {
        told.all = true;
        told.carried = std::stoi(match[1]);
    } else if (std::regex_search(message, match, std::regex("carried its 1 record"))) {
        told.all = true;
        told.carried = 1;
    } else if (std::regex_search(message, match, std::regex("carried the (\\d+) record"))) {
        told.carried = std::stoi(match[1]);
    } else if (std::regex_search(message, match, std::regex("carried (\\d+) record"))) {
        told.carried = std::stoi(match[1]);
    } else if (std::regex_search(message, match, std::regex("carried the 1 record|carried one record"))) {
        told.carried = 1;
    }
    if (std::regex_search(message, match, std::regex("; (\\d+) could not be read"))) told.lost = std::stoi(match[1]);
    return told;
}

// Which store a damage is made in, and how it is opened.
enum class Target { synced, local, history };

Outcome survey(const std::string& damaged, Target target = Target::synced) {
    const Seed& s = seed();
    const std::filesystem::path folder = scratchFolder();
    std::filesystem::create_directories(folder / "Store");
    const bool local = target == Target::local;
    const auto file = folder / "Store" / (local ? "Local.sqlite" : "Synced.sqlite");
    const std::string table = local ? "DailyRollup" : "Dictation";
    const Rows& stored = local ? s.rollups : s.rows;
    const int storedRows = static_cast<int>(stored.size());
    Outcome outcome;
    writeFile(folder / "plain.sqlite", damaged);
    outcome.plain = sameRows(plainRead(folder / "plain.sqlite", table), stored);
    const Rows scanned = pageScanRead(folder / "plain.sqlite", local ? DailyRollup::entity() : Dictation::entity());
    outcome.scanned = sameRows(scanned, stored);
    const bool history = target == Target::history;
    writeFile(folder / "Store" / "Synced.sqlite", local ? s.synced : damaged);
    writeFile(folder / "Store" / "Local.sqlite", local ? damaged : history ? s.indexedLocal : s.local);

    const auto start = std::chrono::steady_clock::now();
    const Opened opened =
        history ? openWithTheHistory(folder) : openAsTheApplicationDoes(folder, local ? "Local" : "Synced");
    outcome.told = opened.told;
    outcome.found = opened.found;
    outcome.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The store as it is now, read whole after it was closed.
    const Rows now = plainRead(file, table);
    outcome.carried = sameRows(now, stored);
    outcome.held = static_cast<int>(now.size());
    outcome.integrity = integrityOf(file);
    outcome.miss = outcome.carried < outcome.plain;
    for (const auto& [key, cells] : scanned)
        if (auto row = stored.find(key); row != stored.end() && row->second == cells)
            if (auto carried = now.find(key); carried == now.end() || carried->second != cells) outcome.miss = true;
    if (history && outcome.found != std::size_t(outcome.held)) outcome.miss = true;
    outcome.unwhole = outcome.integrity != "ok";
    const Told told = toldCounts(outcome.told);
    if (told.carried && *told.carried != outcome.held) outcome.untrue = true;
    const int expected = storedRows + (history ? 1 : 0);
    if (told.all && outcome.held != expected) outcome.untrue = true;
    if (told.lost && told.carried && *told.carried + *told.lost != expected) outcome.untrue = true;
    // Bytes changed inside a row's values are no damage SQLite can see: the
    // store is kept, and the row reads as it now is.
    // With the history, a new dictation was recorded beside them.
    if ((outcome.told.empty() || outcome.told.starts_with("(mended in place)")) && outcome.held != expected)
        outcome.untrue = true;
    if (const char* keep = std::getenv("QUILLOTTE_SURVEY_KEEP")) {
        static int kept = 0;
        writeFile(std::filesystem::path(keep) / fmt::format("{:03}.sqlite", ++kept), damaged);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return outcome;
}

std::uint32_t bigEndian(const std::string& file, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) value = (value << 8) | std::uint8_t(file[at + i]);
    return value;
}

// Where the tree of a table or index begins.
std::uint32_t rootOf(const std::string& bytes, const std::string& name) {
    const std::filesystem::path folder = scratchFolder();
    writeFile(folder / "seed.sqlite", bytes);
    std::uint32_t root = 0;
    {
        auto db = SqliteDatabase::open((folder / "seed.sqlite").string(), SqliteDatabase::Mode::readOnly);
        auto found = db ? db->prepare("SELECT rootpage FROM sqlite_schema WHERE name = ?")
                        : tl::expected<SqliteStatement, SqliteError>(tl::unexpected(db.error()));
        if (!found) std::abort();
        found->bind(0, name);
        if (auto row = found->step(); row && *row) root = static_cast<std::uint32_t>(found->columnInteger(0));
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    if (root == 0) std::abort();
    return root;
}

// The leaf pages of the tree rooted at `page`, left to right (the first
// page's tree header follows the file header).
std::vector<std::uint32_t> leavesOf(const std::string& file, std::uint32_t page) {
    const std::size_t base = std::size_t(page - 1) * pageSize, header = base + (page == 1 ? 100 : 0);
    const auto kind = std::uint8_t(file[header]);
    if (kind == 0x0d || kind == 0x0a) return {page};
    std::vector<std::uint32_t> leaves;
    const std::uint32_t cells = bigEndian(file, header + 3, 2);
    for (std::uint32_t c = 0; c < cells; ++c)
        for (std::uint32_t leaf : leavesOf(file, bigEndian(file, base + bigEndian(file, header + 12 + 2 * c, 2), 4)))
            leaves.push_back(leaf);
    for (std::uint32_t leaf : leavesOf(file, bigEndian(file, header + 8, 4))) leaves.push_back(leaf);
    return leaves;
}

void swapPages(std::string& bytes, std::uint32_t a, std::uint32_t b) {
    for (std::size_t i = 0; i < pageSize; ++i) std::swap(bytes[(a - 1) * pageSize + i], bytes[(b - 1) * pageSize + i]);
}

// Where the cell of the row with this number begins (its payload size).
std::size_t leafCell(const std::string& file, int row) {
    const std::size_t at = file.find("dictation number " + std::to_string(row) + " about");
    if (at == std::string::npos) std::abort();
    const std::size_t page = at / pageSize * pageSize;
    const std::uint32_t cells = (std::uint8_t(file[page + 3]) << 8) | std::uint8_t(file[page + 4]);
    std::size_t best = 0;
    for (std::uint32_t c = 0; c < cells; ++c) {
        const std::size_t cell =
            page + ((std::uint8_t(file[page + 8 + 2 * c]) << 8) | std::uint8_t(file[page + 9 + 2 * c]));
        if (cell <= at && cell > best) best = cell;
    }
    return best;
}

struct Named {
    const char* name;
    std::function<void(std::string&)> spoil;
    Target target = Target::synced;
};

struct Damage {
    std::string name, bytes;
    Target target = Target::synced;
};

} // namespace

int main(int argc, char** argv) {
    // A damaged copy of the 40-row store made elsewhere: that one alone.
    if (argc == 2 && std::filesystem::is_regular_file(argv[1])) {
        const Outcome o =
            survey(readFile(argv[1]), std::getenv("QUILLOTTE_SURVEY_HISTORY") ? Target::history : Target::synced);
        std::printf("plain read %d, page scan %d, carried %d, held %d, told: %s%s, integrity check: %s\n", o.plain,
                    o.scanned, o.carried, o.held, o.told.c_str(),
                    o.found ? fmt::format(" (a search finds {})", *o.found).c_str() : "", o.integrity.c_str());
        return o.miss || o.untrue || o.unwhole ? 1 : 0;
    }
    const int randomDamages = argc > 1 ? std::atoi(argv[1]) : 100;
    const unsigned seedValue = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 71;
    const Seed& s = seed();
    if (const char* keep = std::getenv("QUILLOTTE_SURVEY_KEEP")) {
        writeFile(std::filesystem::path(keep) / "seed.sqlite", s.synced);
        writeFile(std::filesystem::path(keep) / "indexed-seed.sqlite", s.indexedSynced);
    }

    std::vector<Damage> damages;
    const std::vector<Named> named = {
        {"Synced: the index pages of the metadata's keys and of the learned rules' examples swapped",
         [](std::string& b) {
             swapPages(b, rootOf(b, "sqlite_autoindex__StoreMetadata_1"), rootOf(b, "LearnedRuleExample_rule_key"));
         }},
        {"Local: the index pages of the roll-ups' days and of the metadata's keys swapped",
         [](std::string& b) {
             swapPages(b, rootOf(b, "DailyRollup_dayKey"), rootOf(b, "sqlite_autoindex__StoreMetadata_1"));
         },
         Target::local},
        {"the dictations' interior root page zeroed",
         [](std::string& b) {
             const std::uint32_t root = rootOf(b, "Dictation");
             if (b[(root - 1) * pageSize] != 0x05) std::abort();
             std::fill_n(b.begin() + (root - 1) * pageSize, pageSize, '\0');
         }},
        {"two data pages of the word index swapped (its root and its first leaf)",
         [](std::string& b) {
             const std::uint32_t root = rootOf(b, "HistorySearch_data");
             const std::vector<std::uint32_t> leaves = leavesOf(b, root);
             if (leaves.size() < 2) std::abort();
             swapPages(b, root, leaves[0]);
         },
         Target::history},
        {"two data pages of the word index swapped (two leaves)",
         [](std::string& b) {
             const std::vector<std::uint32_t> leaves = leavesOf(b, rootOf(b, "HistorySearch_data"));
             if (leaves.size() < 2) std::abort();
             swapPages(b, leaves[leaves.size() - 2], leaves.back());
         },
         Target::history},
        {"a leaf of the schema and the dictations' last leaf swapped",
         [](std::string& b) {
             const std::vector<std::uint32_t> schema = leavesOf(b, 1), dictations = leavesOf(b, rootOf(b, "Dictation"));
             if (schema.size() < 2 || dictations.empty()) std::abort();
             swapPages(b, schema.front(), dictations.back());
         }},
        {"the dictations' interior root and an empty table's leaf swapped",
         [](std::string& b) { swapPages(b, rootOf(b, "Dictation"), rootOf(b, "SyncedSettings")); }},
        {"the metadata's leaf and the dictations' first leaf swapped",
         [](std::string& b) {
             swapPages(b, rootOf(b, "_StoreMetadata"), leavesOf(b, rootOf(b, "Dictation")).front());
         }},
        {"schema: a column's name", [](std::string& b) { b[b.find("wasRawFallback") + 3] = 'C'; }},
        {"schema: a column's name and the version",
         [](std::string& b) {
             b[b.find("wasRawFallback") + 3] = 'C';
             b[63] = 3;
         }},
        {"a row's payload size, 128 bytes less", [](std::string& b) { b[leafCell(b, 17)] -= 1; }},
        {"a row's payload size, 128 bytes more", [](std::string& b) { b[leafCell(b, 17)] += 1; }},
        {"a row's payload size, 16 bytes less", [](std::string& b) { b[leafCell(b, 17) + 1] -= 16; }},
        {"a row's payload size, 16 bytes more", [](std::string& b) { b[leafCell(b, 17) + 1] += 16; }},
        {"a row's payload size, 1 byte more", [](std::string& b) { b[leafCell(b, 17) + 1] += 1; }},
    };
    for (const Named& n : named) {
        std::string bytes = n.target == Target::local     ? s.local
                            : n.target == Target::history ? s.indexedSynced
                                                          : s.synced;
        n.spoil(bytes);
        damages.push_back(Damage{n.name, bytes, n.target});
    }
    // The interior pages of the seed's b-trees.
    std::vector<std::uint32_t> interior;
    for (std::size_t page = 2; page <= s.synced.size() / pageSize; ++page)
        if (const auto kind = std::uint8_t(s.synced[(page - 1) * pageSize]); kind == 0x05 || kind == 0x02)
            interior.push_back(static_cast<std::uint32_t>(page));
    std::mt19937 random(seedValue);
    const std::uint32_t pages = static_cast<std::uint32_t>(s.synced.size() / pageSize);
    for (int i = 0; i < randomDamages; ++i) {
        std::string bytes = s.synced;
        std::string name;
        switch (random() % 5) {
        case 3: {
            const std::uint32_t a = 1 + random() % pages, b = 1 + (a + random() % (pages - 1)) % pages;
            name = fmt::format("pages {} and {} swapped", a, b);
            swapPages(bytes, a, b);
            break;
        }
        case 4: {
            const bool inside = random() % 2 == 0 && !interior.empty();
            const std::uint32_t page = inside ? interior[random() % interior.size()] : 2 + random() % (pages - 1);
            name = fmt::format("{}page {} zeroed", inside ? "interior " : "", page);
            std::fill_n(bytes.begin() + (page - 1) * pageSize, pageSize, '\0');
            break;
        }
        case 0: {
            const std::size_t at = random() % bytes.size();
            const char value = static_cast<char>(random());
            name = fmt::format("byte at {}", at);
            bytes[at] = value == bytes[at] ? static_cast<char>(~value) : value;
            break;
        }
        case 1: {
            const std::size_t length = 16 + random() % 241;
            const std::size_t at = random() % (bytes.size() - length);
            name = fmt::format("{} bytes at {}", length, at);
            for (std::size_t k = at; k < at + length; ++k) bytes[k] = static_cast<char>(random());
            break;
        }
        default: {
            const std::size_t length = 1 + random() % (bytes.size() - 1);
            name = fmt::format("cut to {} bytes", length);
            bytes.resize(length);
            break;
        }
        }
        damages.push_back(Damage{fmt::format("random {}: {}", i + 1, name), bytes});
    }

    int misses = 0, untrue = 0, unwhole = 0, plainTotal = 0, scannedTotal = 0, carriedTotal = 0;
    double longest = 0, total = 0;
    std::printf("| damage | plain read | page scan | carried | held | told | integrity check after | ms |\n"
                "|---|---|---|---|---|---|---|---|\n");
    for (const Damage& damage : damages) {
        const Outcome o = survey(damage.bytes, damage.target);
        misses += o.miss;
        untrue += o.untrue;
        unwhole += o.unwhole;
        plainTotal += o.plain;
        scannedTotal += o.scanned;
        carriedTotal += o.carried;
        longest = std::max(longest, o.milliseconds);
        total += o.milliseconds;
        const std::string search = o.found ? fmt::format(" (a search finds {})", *o.found) : "";
        std::printf("| %s | %d | %d | %d | %d | %s%s%s%s | %s%s | %.0f |\n", damage.name.c_str(), o.plain, o.scanned,
                    o.carried, o.held, o.told.empty() ? "(nothing)" : o.told.c_str(), search.c_str(),
                    o.miss ? " **MISSED ROWS**" : "", o.untrue ? " **UNTRUE COUNT**" : "", o.integrity.c_str(),
                    o.unwhole ? " **NOT WHOLE**" : "", o.milliseconds);
    }
    std::printf("\n%zu damages: %d carried fewer rows than a plain read gives or left out rows a page scan finds, "
                "%d told an untrue count, %d left a store the integrity check does not find whole; plain read %d "
                "rows, page scan %d, carried %d; %.0f ms in all, longest %.0f ms\n",
                damages.size(), misses, untrue, unwhole, plainTotal, scannedTotal, carriedTotal, total, longest);
    return misses > 0 || untrue > 0 || unwhole > 0 ? 1 : 0;
}
