/*
 * Defines the built-in triggers and key code sets, tests key events against a descriptor, and
 * parses chord text into one. An event is judged in two steps: claims looks at its key code,
 * matches at the modifier flags held. The shared descriptors and sets are function statics, built
 * on first use and returned by reference, so they do not depend on initialization order between
 * source files.
 */
#include "DictationCore/Hotkey/TriggerDescriptor.h"

#include "DictationCore/Hotkey/VirtualKeyCodes.h"

#include <vector>

namespace quillotte {

namespace {

// Takes pointers because an initializer list of sets would copy each one.
std::set<std::int64_t> unionOf(std::initializer_list<const std::set<std::int64_t>*> sets) {
    std::set<std::int64_t> all;
    for (const auto* s : sets) all.insert(s->begin(), s->end());
    return all;
}

bool isChordSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view piece) {
    while (!piece.empty() && isChordSpace(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && isChordSpace(piece.back())) piece.remove_suffix(1);
    return piece;
}

std::optional<std::uint64_t> chordFlag(std::string_view word) {
    if (word == "control" || word == "ctrl") return KeyEventFlags::control;
    if (word == "option" || word == "alt") return KeyEventFlags::option;
    if (word == "shift") return KeyEventFlags::shift;
    if (word == "command" || word == "cmd") return KeyEventFlags::command;
    return std::nullopt;
}

// ASCII only: the chord words are ASCII, and anything else fails to match
// them whatever its case.
std::string lowerCased(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

} // namespace

// Nothing is forbidden, so fn matches even while other modifiers are held.
const TriggerDescriptor& TriggerDescriptor::fnHold() {
    static const TriggerDescriptor d{"fn", {VirtualKeyCodes::function}, KeyEventFlags::secondaryFn, 0};
    return d;
}

// The option flag does not tell left from right; only the key code, 61, limits this trigger to the
// right key.
const TriggerDescriptor& TriggerDescriptor::rightOptionHold() {
    static const TriggerDescriptor d{"right option", {VirtualKeyCodes::rightOption}, KeyEventFlags::option,
                                     KeyEventFlags::shift | KeyEventFlags::control | KeyEventFlags::command};
    return d;
}

// The key codes stay empty so that claims accepts any modifier key, as either key may be the one
// that completes or breaks the chord.
const TriggerDescriptor& TriggerDescriptor::controlOptionChord() {
    static const TriggerDescriptor d{"control+option", {}, KeyEventFlags::control | KeyEventFlags::option,
                                     KeyEventFlags::command};
    return d;
}

const std::set<std::int64_t>& TriggerDescriptor::modifierKeyCodes() {
    static const std::set<std::int64_t> codes{63, 61, 58, 59, 62, 56, 60, 55, 57};
    return codes;
}

const std::set<std::int64_t>& TriggerDescriptor::arrowKeyCodes() {
    static const std::set<std::int64_t> codes{123, 124, 125, 126};
    return codes;
}

const std::set<std::int64_t>& TriggerDescriptor::functionKeyCodes() {
    static const std::set<std::int64_t> codes{122, 120, 99, 118, 96, 97, 98, 100, 101, 109,
                                              103, 111, 105, 107, 113, 106, 64, 79, 80, 90};
    return codes;
}

const std::set<std::int64_t>& TriggerDescriptor::navigationKeyCodes() {
    static const std::set<std::int64_t> codes{114, 115, 116, 117, 119, 121};
    return codes;
}

const std::set<std::int64_t>& TriggerDescriptor::arrowFunctionAndNavigationKeyCodes() {
    static const std::set<std::int64_t> codes = unionOf({&arrowKeyCodes(), &functionKeyCodes(), &navigationKeyCodes()});
    return codes;
}

bool TriggerDescriptor::claims(std::int64_t keyCode) const {
    if (!keyCodes.empty()) return keyCodes.contains(keyCode);
    return modifierKeyCodes().contains(keyCode);
}

// The first test finds required bits that are missing, the second forbidden bits that are present.
// For control+option (0xC0000, command forbidden), 0x40000 fails the first, 0x1C0000 fails the
// second, and 0xE0000, with shift added, matches.
bool TriggerDescriptor::matches(std::uint64_t flags) const {
    return (requiredFlags & ~flags) == 0 && (flags & forbiddenFlags) == 0;
}

std::optional<TriggerDescriptor> TriggerDescriptor::parseChord(std::string_view text) {
    const std::string lowered = lowerCased(text);
    std::vector<std::string_view> pieces;
    // The pieces are views into lowered, which must stay alive and unchanged until the loop below
    // has copied them into the name.
    std::string_view rest = lowered;
    while (!rest.empty()) {
        const auto plus = rest.find('+');
        const std::string_view piece = rest.substr(0, plus);
        // Emptiness is tested before trimming: "control++option" skips the gap, but "control+
        // +option" stores a blank piece that chordFlag then rejects.
        if (!piece.empty()) pieces.push_back(trimmed(piece));
        if (plus == std::string_view::npos) break;
        rest.remove_prefix(plus + 1);
    }
    if (pieces.size() < 2) return std::nullopt;

    // keyCodes and forbiddenFlags keep their defaults, so extra modifiers do not stop a match.
    // "Cmd + Shift" gives the name "cmd+shift" and flags 0x120000; "fn" is no chord word here and
    // yields none.
    TriggerDescriptor chord;
    for (std::string_view piece : pieces) {
        const auto flag = chordFlag(piece);
        if (!flag) return std::nullopt;
        chord.requiredFlags |= *flag;
        if (!chord.name.empty()) chord.name += '+';
        chord.name += piece;
    }
    return chord;
}

} // namespace quillotte
