// Damages a store of 40 dictations in many ways and tells, for each, what
// a plain read of the damaged file gives and what the store's open and
// salvage make of it:
//   quillotte-store-damage-survey [RANDOM_DAMAGES [SEED]]
//   quillotte-store-damage-survey DAMAGED_COPY_OF_THE_SEED
// The named damages come first, then RANDOM_DAMAGES (default 100) drawn
// from SEED: a single byte, a run of 16 to 256 bytes, or the file cut short.
// A plain read is `SELECT * FROM "Dictation"` on a copy of the damaged
// file, stopped at its first error, as the sqlite3 shell reads it; a row
// counts when it equals the row stored under its key. Carried rows are the
// stored rows that read the same from the store afterwards. Prints a table
// and ends with 1 when any damage carried fewer rows than the plain read
// gave, or told the user a count that is not what was carried and lost.
// With QUILLOTTE_SURVEY_KEEP=FOLDER each damaged file is kept there
// (001.sqlite, ...) beside the store they were made from (seed.sqlite),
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
    int plain = 0, carried = 0, held = 0; // held: rows the store holds, whatever they read as
    std::string told;
    double milliseconds = 0;
    bool miss = false, untrue = false;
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
    } else if (std::regex_search(message, match, std::regex("carried the (\\d+) record"))) {
        told.carried = std::stoi(match[1]);
    } else if (std::regex_search(message, match, std::regex("carried (\\d+) record"))) {
        told.carried = std::stoi(match[1]);
    } else if (std::regex_search(message, match, std::regex("carried the one record|carried one record"))) {
        told.carried = 1;
    }
    if (std::regex_search(message, match, std::regex("; (\\d+) could not be read"))) told.lost = std::stoi(match[1]);
    return told;
}

Outcome survey(const std::string& damaged) {
    const Seed& s = seed();
    const std::filesystem::path folder = scratchFolder();
    std::filesystem::create_directories(folder / "Store");
    const auto file = folder / "Store" / "Synced.sqlite";
    Outcome outcome;
    writeFile(folder / "plain.sqlite", damaged);
    outcome.plain = sameRows(plainRead(folder / "plain.sqlite"), s.rows);
    writeFile(file, damaged);
    writeFile(folder / "Store" / "Local.sqlite", s.local);

    const auto start = std::chrono::steady_clock::now();
    outcome.told = openAsTheApplicationDoes(folder).told;
    outcome.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // The store as it is now, read whole after it was closed.
    const Rows now = plainRead(file);
    outcome.carried = sameRows(now, s.rows);
    outcome.held = static_cast<int>(now.size());
    outcome.miss = outcome.carried < outcome.plain;
    const Told told = toldCounts(outcome.told);
    if (told.carried && *told.carried != outcome.held) outcome.untrue = true;
    if (told.all && outcome.held != storedDictations) outcome.untrue = true;
    if (told.lost && told.carried && *told.carried + *told.lost != storedDictations) outcome.untrue = true;
    // Bytes changed inside a row's values are no damage SQLite can see: the
    // store is kept, and the row reads as it now is.
    if (outcome.told.empty() && outcome.held != storedDictations) outcome.untrue = true;
    if (const char* keep = std::getenv("QUILLOTTE_SURVEY_KEEP")) {
        static int kept = 0;
        writeFile(std::filesystem::path(keep) / fmt::format("{:03}.sqlite", ++kept), damaged);
    }
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    return outcome;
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
};

} // namespace

int main(int argc, char** argv) {
    // A damaged copy of the 40-row store made elsewhere: that one alone.
    if (argc == 2 && std::filesystem::is_regular_file(argv[1])) {
        const Outcome o = survey(readFile(argv[1]));
        std::printf("plain read %d, carried %d, held %d, told: %s\n", o.plain, o.carried, o.held, o.told.c_str());
        return o.miss || o.untrue ? 1 : 0;
    }
    const int randomDamages = argc > 1 ? std::atoi(argv[1]) : 100;
    const unsigned seedValue = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : 71;
    const Seed& s = seed();
    if (const char* keep = std::getenv("QUILLOTTE_SURVEY_KEEP"))
        writeFile(std::filesystem::path(keep) / "seed.sqlite", s.synced);

    std::vector<std::pair<std::string, std::string>> damages;
    const std::vector<Named> named = {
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
        std::string bytes = s.synced;
        n.spoil(bytes);
        damages.emplace_back(n.name, bytes);
    }
    std::mt19937 random(seedValue);
    for (int i = 0; i < randomDamages; ++i) {
        std::string bytes = s.synced;
        std::string name;
        switch (random() % 3) {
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
        damages.emplace_back(fmt::format("random {}: {}", i + 1, name), bytes);
    }

    int misses = 0, untrue = 0, plainTotal = 0, carriedTotal = 0;
    double longest = 0, total = 0;
    std::printf("| damage | plain read | carried | held | told | ms |\n|---|---|---|---|---|---|\n");
    for (const auto& [name, bytes] : damages) {
        const Outcome o = survey(bytes);
        misses += o.miss;
        untrue += o.untrue;
        plainTotal += o.plain;
        carriedTotal += o.carried;
        longest = std::max(longest, o.milliseconds);
        total += o.milliseconds;
        std::printf("| %s | %d | %d | %d | %s%s%s | %.0f |\n", name.c_str(), o.plain, o.carried, o.held,
                    o.told.empty() ? "(nothing)" : o.told.c_str(), o.miss ? " **MISSED ROWS**" : "",
                    o.untrue ? " **UNTRUE COUNT**" : "", o.milliseconds);
    }
    std::printf("\n%zu damages: %d carried fewer rows than a plain read gives, %d told an untrue count; "
                "plain read %d rows, carried %d; %.0f ms in all, longest %.0f ms\n",
                damages.size(), misses, untrue, plainTotal, carriedTotal, total, longest);
    return misses > 0 || untrue > 0 ? 1 : 0;
}
