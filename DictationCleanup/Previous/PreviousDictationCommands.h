#pragma once

#include "DictationCleanup/Commands/StandaloneCommand.h"
#include "DictationCleanup/Previous/PreviousDictationField.h"
#include "DictationCleanup/Previous/PreviousDictationMemory.h"
#include "DictationCleanup/Previous/PreviousDictationOutcome.h"
#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Concurrency/Task.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// The standalone commands on the previous dictation: delete that,
// capitalise that and undo. They find the dictation right before the caret,
// select it (through the field's ranges, falling back to keys) and replace
// or delete it. Every answer is an outcome with a short message; nothing
// fails and nothing is logged here. Main thread; each field request is
// awaited before the next, and the caller runs one command at a time.
struct PreviousDictationCommands {
    struct Message {
        static constexpr std::string_view notAvailable = "Not available in this field.";
        static constexpr std::string_view notFound = "I could not find your last dictation here.";
        static constexpr std::string_view deleted = "Deleted.";
        static constexpr std::string_view capitalised = "Capitalised.";
        static constexpr std::string_view undone = "Undone.";
        static constexpr std::string_view nothingToUndo = "Nothing to undo.";
    };

    // Secure input, a password field, an insertion that is blocked or copy
    // only, a never-type-into application or one whose edits are never
    // watched.
    static bool isBlockedField(bool secureInputActive, bool secureTextField, const std::optional<std::string>& bundleID,
                               bool blocksInsertion);

    static Task<PreviousDictationOutcome> perform(StandaloneCommand command, PreviousDictationMemory memory, Date now,
                                                  std::optional<std::string> bundleID, bool isBlocked,
                                                  PreviousDictationField& field);

    // `selectedText` is the selection the caller already holds (edit by
    // voice); its presence also chooses the messages of a failed undo.
    static Task<PreviousDictationOutcome> undo(PreviousDictationMemory memory, Date now,
                                               std::optional<std::string> bundleID, bool isBlocked,
                                               PreviousDictationField& field, std::optional<std::string> selectedText);

    // Selects `text` where it stands right before the caret.
    static Task<bool> selectBeforeCaret(std::string text, PreviousDictationField& field);

    // The text with its last word that holds a letter capitalised.
    static std::string capitalisingLastWord(std::string_view text);
};

} // namespace quillotte
