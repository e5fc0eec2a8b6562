/*
 * Turns the modifiers held into a chord text and stores it through the owner's callbacks. The text
 * captured last is kept apart from the stored chord: it is shown while recording, and the stored
 * one is read afresh when idle.
 */
#include "ZudavavozIze/SettingsWindow/ChordRecorderModel.h"

namespace quillotte {

std::string ChordRecorderModel::chordText(const std::set<Modifier>& held) {
    // This table fixes the order, not the order of pressing: shift pressed before control still
    // gives "control+shift".
    static const std::pair<Modifier, const char*> names[] = {{Modifier::fn, "fn"},
                                                             {Modifier::control, "control"},
                                                             {Modifier::option, "option"},
                                                             {Modifier::shift, "shift"},
                                                             {Modifier::command, "command"}};
    std::string text;
    for (const auto& [modifier, name] : names) {
        if (!held.contains(modifier)) continue;
        if (!text.empty()) text += '+';
        text += name;
    }
    return text;
}

ChordRecorderModel::ChordRecorderModel(std::function<std::string()> read,
                                       std::function<void(const std::string&)> write,
                                       std::function<bool(const std::string&)> accepts)
    : read_(std::move(read)), write_(std::move(write)), accepts_(std::move(accepts)) {}

void ChordRecorderModel::start() {
    captured_.clear();
    recording_ = true;
}

void ChordRecorderModel::stop() { recording_ = false; }

void ChordRecorderModel::modifiersChanged(const std::set<Modifier>& held) {
    if (!recording_) return;
    const std::string text = chordText(held);
    // Letting go of the last key reports an empty set; returning here keeps the last chord on
    // display.
    if (text.empty()) return;
    captured_ = text;
    // A single modifier is shown but not stored. Without an accepts callback nothing is stored.
    if (held.size() >= 2 && accepts_ && accepts_(text) && write_) write_(text);
}

std::string ChordRecorderModel::displayText() const {
    if (recording_) return captured_.empty() ? std::string("Hold the keys\u2026") : captured_;
    return read_ ? read_() : std::string();
}

} // namespace quillotte
