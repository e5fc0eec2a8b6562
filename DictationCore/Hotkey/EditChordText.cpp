/*
 * Turns stored chord text into a trigger descriptor and into readable wording. Both paths split at
 * "+" with the same helper, but only the parser lowercases and trims, so the spoken form keeps
 * unusual spelling as written. The parser looks each word up in one table that gives both the flag
 * to require and the key codes to listen for.
 */
#include "DictationCore/Hotkey/EditChordText.h"

#include "DictationCore/Hotkey/KeyEventFlags.h"

#include <map>
#include <set>
#include <vector>

namespace quillotte::EditChordText {

namespace {

struct ChordKey {
    std::uint64_t flag;
    std::set<std::int64_t> keyCodes;
};

const std::map<std::string, ChordKey, std::less<>>& chordModifierNames() {
    static const std::map<std::string, ChordKey, std::less<>> names{
        {"fn", {KeyEventFlags::secondaryFn, {63}}},     {"globe", {KeyEventFlags::secondaryFn, {63}}},
        {"shift", {KeyEventFlags::shift, {56, 60}}},    {"control", {KeyEventFlags::control, {59, 62}}},
        {"ctrl", {KeyEventFlags::control, {59, 62}}},   {"option", {KeyEventFlags::option, {58, 61}}},
        {"alt", {KeyEventFlags::option, {58, 61}}},     {"command", {KeyEventFlags::command, {55}}},
        {"cmd", {KeyEventFlags::command, {55}}},
    };
    return names;
}

// Empty pieces are skipped, so "fn++shift" still gives two. After a trailing "+", start equals the
// text size; the loop runs once more, finds nothing and breaks.
std::vector<std::string> pieces(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t plus = text.find('+', start);
        const std::size_t end = plus == std::string_view::npos ? text.size() : plus;
        if (end > start) out.emplace_back(text.substr(start, end - start));
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    return out;
}

std::string trimSpacesAndTabs(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const std::size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

std::string asciiLowercased(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

} // namespace

// Pieces are counted after splitting, not after trimming: "fn+" has one piece and fails the count,
// while "fn+ " has two and fails the lookup on the blank name. One unknown word rejects the whole
// chord.
std::optional<TriggerDescriptor> parseModifierChord(std::string_view text) {
    std::vector<std::string> names = pieces(asciiLowercased(text));
    for (std::string& name : names) name = trimSpacesAndTabs(name);
    if (names.size() < 2) return std::nullopt;
    TriggerDescriptor d;
    for (const std::string& name : names) {
        const auto it = chordModifierNames().find(name);
        if (it == chordModifierNames().end()) return std::nullopt;
        d.requiredFlags |= it->second.flag;
        d.keyCodes.insert(it->second.keyCodes.begin(), it->second.keyCodes.end());
    }
    if (d.requiredFlags == 0) return std::nullopt;
    // Every other chord modifier must be up. For "fn+shift", 0x800000 | 0x20000 is 0x820000, and
    // 0x9E0000 without those bits leaves 0x1C0000: control, option and command. Caps Lock lies
    // outside the mask, so it never blocks a chord.
    d.forbiddenFlags = chordMask & ~d.requiredFlags;
    for (std::size_t i = 0; i < names.size(); ++i) d.name += (i ? "+" : "") + names[i];
    return d;
}

const TriggerDescriptor& defaultEditChord() {
    static const TriggerDescriptor chord = [] {
        if (auto parsed = parseModifierChord("fn+shift")) return *parsed;
        // Must stay equal to what the parser gives for "fn+shift": the same codes, required bits
        // and forbidden bits.
        return TriggerDescriptor{"fn+shift", {56, 60, 63}, 0x820000, 0x1C0000};
    }();
    return chord;
}

namespace {

// A Linux keyboard has no Option or Command key: those two names become the keys that stand in
// for them; every other piece stays as written, untrimmed and in its case.
std::string spokenPiece(const std::string& piece) {
    if (piece == "option") return "alt";
    if (piece == "command" || piece == "cmd") return "super";
    return piece;
}

} // namespace

// Text with fewer than two pieces comes back unchanged, so a lone "option" is not renamed.
// Otherwise commas join all but the last name: "control+option+command" becomes "control, alt and
// super".
std::string chordSpokenText(std::string_view text) {
    std::vector<std::string> names = pieces(text);
    if (names.size() < 2) return std::string(text);
    for (std::string& name : names) name = spokenPiece(name);
    std::string out;
    for (std::size_t i = 0; i + 1 < names.size(); ++i) out += (i ? ", " : "") + names[i];
    return out + " and " + names.back();
}

} // namespace quillotte::EditChordText
