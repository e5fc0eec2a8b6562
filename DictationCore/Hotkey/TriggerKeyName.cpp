/*
 * Translates stored key words into the labels shown to a user. A trigger's name is treated as a
 * chord, split at "+", and each piece is renamed on its own, so a single-key name such as "right
 * option" takes the same path and comes out as "right Alt".
 */
#include "DictationCore/Hotkey/TriggerKeyName.h"

namespace quillotte::TriggerKeyName {

namespace {

std::string asciiLowercased(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

std::string_view trimmed(std::string_view piece) {
    while (!piece.empty() && (piece.front() == ' ' || piece.front() == '\t')) piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == ' ' || piece.back() == '\t')) piece.remove_suffix(1);
    return piece;
}

} // namespace

std::string keyName(std::string_view word) {
    const std::string lowered = asciiLowercased(trimmed(word));
    if (lowered == "option" || lowered == "alt") return "Alt";
    if (lowered == "right option" || lowered == "right alt") return "right Alt";
    if (lowered == "altgr" || lowered == "alt gr") return "AltGr";
    if (lowered == "control" || lowered == "ctrl") return "Ctrl";
    if (lowered == "command" || lowered == "cmd" || lowered == "super") return "Super";
    if (lowered == "shift") return "Shift";
    if (lowered == "fn" || lowered == "globe") return "fn";
    // Returns the original word rather than the lowered copy, so an unknown name keeps its case: "
    // F5 " becomes "F5".
    return std::string(trimmed(word));
}

std::string chordName(std::string_view chordText) {
    std::string out;
    std::size_t start = 0;
    while (start <= chordText.size()) {
        const std::size_t plus = chordText.find('+', start);
        const std::size_t end = plus == std::string_view::npos ? chordText.size() : plus;
        const std::string_view piece = trimmed(chordText.substr(start, end - start));
        // The separator depends on what has been written so far, so blank pieces leave no stray
        // plus: "control+ +option" and "+control+option" both give "Ctrl+Alt".
        if (!piece.empty()) out += (out.empty() ? "" : "+") + keyName(piece);
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }
    return out;
}

std::string of(const TriggerDescriptor& trigger) { return chordName(trigger.name); }

} // namespace quillotte::TriggerKeyName
