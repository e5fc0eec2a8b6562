/*
 * Works out where the dictated text would stand around the fresh replacement and compares that
 * with what the field really holds. historyRow first checks that the remembered change is a
 * selection change in the dictation's application, then leaves the text check to liesInDictation.
 */
#include "ZudavavozIze/EditByVoice/DictatedSelection.h"

#include "DictationCleanup/Previous/PreviousDictationField.h"
#include "DictationCore/Text/Utf16.h"
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"

#include <string>

namespace quillotte {

bool DictatedSelection::liesInDictation(PreviousDictationField& field, std::string_view dictated,
                                        std::string_view original, std::string_view replacement) {
    if (original.empty() || dictated.empty()) return false;
    const std::optional<FieldRange> caret = field.selectedRange();
    // Field positions count UTF-16 units while string_view offsets count bytes, so each length is
    // converted before it meets a field position.
    const std::size_t pasted = utf16Length(replacement);
    if (!caret || caret->length != 0 || caret->location < 0 || static_cast<std::size_t>(caret->location) < pasted)
        return false;
    const std::size_t replacementStart = static_cast<std::size_t>(caret->location) - pasted;
    for (std::size_t at = dictated.find(original); at != std::string_view::npos; at = dictated.find(original, at + 1)) {
        const std::size_t before = utf16Length(dictated.substr(0, at));
        // Guards the unsigned subtraction below from wrapping when the dictation would begin
        // before the field does.
        if (replacementStart < before) continue;
        const std::string edited = std::string(dictated.substr(0, at)) + std::string(replacement) +
                                   std::string(dictated.substr(at + original.size()));
        const std::optional<std::string> standing =
            field.text(FieldRange::units(replacementStart - before, utf16Length(edited)));
        if (standing && *standing == edited) return true;
    }
    return false;
}

std::optional<Uuid> DictatedSelection::historyRow(DictationSessionCoordinator& coordinator, std::string_view original,
                                                  std::string_view replacement) {
    const std::optional<Uuid> row = coordinator.historyRowOfLastDictation();
    const PreviousDictationMemory& memory = coordinator.previousDictation();
    if (!row || !memory.record || !coordinator.previousDictationField()) return std::nullopt;
    // The change just remembered was made where the dictation went.
    const auto* change =
        memory.reversal ? memory.reversal->getIf<PreviousDictationMemory::Reversal::SelectionChanged>() : nullptr;
    // A dictation with no bundle ID matches nothing, even a change that lacks one too.
    if (!change || !memory.record->bundleID || change->change.bundleID != memory.record->bundleID) return std::nullopt;
    if (!liesInDictation(*coordinator.previousDictationField(), memory.record->text, original, replacement))
        return std::nullopt;
    return row;
}

} // namespace quillotte
