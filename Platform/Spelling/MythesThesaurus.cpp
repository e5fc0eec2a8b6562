/*
 * Finds thesaurus entries by their byte offsets. shared reads the index into a map from
 * lower-cased word to the place of its entry in the data file; entry seeks there, reads the header
 * line and parses one line for each sense. A process-wide table of weak pointers lets callers with
 * the same path share one instance as long as somebody holds it.
 */
#include "Platform/Spelling/MythesThesaurus.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>

namespace quillotte::platform {

namespace fs = std::filesystem;

namespace {

// Changes ASCII letters only and leaves the bytes of other UTF-8 characters alone. Index words and
// queries both pass through here, so they meet in the same form.
std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The whole of `text` as a number, or none.
std::optional<long> number(std::string_view text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end is compared too: "12x"
    // gives none, not 12. Empty text is an error as well.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void addOnce(std::vector<std::string>& list, std::string value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(std::move(value));
}

} // namespace

std::shared_ptr<MythesThesaurus> MythesThesaurus::shared(fs::path files) {
    static std::mutex mutex;
    static std::map<fs::path, std::weak_ptr<MythesThesaurus>> held;
    // Held through the whole load, so two threads asking for the same files at once read the index
    // a single time.
    std::lock_guard lock(mutex);
    if (auto thesaurus = held[files].lock()) return thesaurus;
    std::ifstream index(fs::path(files).concat(".idx"));
    const fs::path data = fs::path(files).concat(".dat");
    std::error_code ec;
    if (!index || !fs::is_regular_file(data, ec)) return nullptr;
    // The first line names the encoding, the second the number of words.
    std::string line;
    if (!std::getline(index, line) || line != "UTF-8" || !std::getline(index, line)) return nullptr;
    std::unordered_map<std::string, long> offsets;
    while (std::getline(index, line)) {
        const std::size_t bar = line.rfind('|');
        if (bar == std::string::npos) continue;
        const std::optional<long> offset = number(std::string_view(line).substr(bar + 1));
        // A line without a bar is skipped, but an offset that is no number rejects the whole
        // index.
        if (!offset) return nullptr;
        // emplace keeps the first entry when two index words fold to the same key, as "Polish" and
        // "polish" do.
        offsets.emplace(lowered(line.substr(0, bar)), *offset);
    }
    if (offsets.empty()) return nullptr;
    std::shared_ptr<MythesThesaurus> made(new MythesThesaurus(data, std::move(offsets)));
    held[files] = made;
    return made;
}

MythesThesaurus::MythesThesaurus(fs::path data, std::unordered_map<std::string, long> offsets)
    : data_(std::move(data)), offsets_(std::move(offsets)) {}

std::optional<Thesaurus::Entry> MythesThesaurus::entry(std::string_view word) const {
    const auto found = offsets_.find(lowered(std::string(word)));
    if (found == offsets_.end()) return std::nullopt;
    std::lock_guard lock(mutex_);
    std::ifstream data(data_);
    // If the file cannot be opened or the seek fails, the getline below fails too and the word has
    // no entry.
    data.seekg(found->second);
    std::string line;
    // "word|number of senses", then one line a sense.
    if (!std::getline(data, line)) return std::nullopt;
    const std::size_t bar = line.rfind('|');
    const std::optional<long> senses =
        bar == std::string::npos ? std::nullopt : number(std::string_view(line).substr(bar + 1));
    if (!senses) return std::nullopt;
    Entry entry;
    // The count from the header bounds the loop; a file that ends sooner yields the senses read so
    // far.
    for (long s = 0; s < *senses && std::getline(data, line); ++s) {
        std::size_t from = 0;
        bool first = true;
        while (from <= line.size()) {
            std::size_t to = line.find('|', from);
            if (to == std::string::npos) to = line.size();
            std::string term = line.substr(from, to - from);
            from = to + 1;
            if (first) {
                first = false;
                // The first field is the part of speech and never becomes a term: "(noun)" is
                // stored as "noun", while "()" is too short and adds nothing.
                if (term.size() > 2 && term.front() == '(' && term.back() == ')')
                    addOnce(entry.partsOfSpeech, term.substr(1, term.size() - 2));
                continue;
            }
            bool antonym = false;
            // A note in parentheses at the end is cut off and decides the list: "abode (generic
            // term)" puts "abode" in related, "big (antonym)" puts "big" in antonyms.
            if (const std::size_t open = term.rfind(" ("); open != std::string::npos && term.back() == ')') {
                antonym = term.compare(open, std::string::npos, " (antonym)") == 0;
                term.erase(open);
            }
            if (term.empty()) continue;
            addOnce(antonym ? entry.antonyms : entry.related, lowered(std::move(term)));
        }
    }
    return entry;
}

} // namespace quillotte::platform
