#pragma once

#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Insertion/InsertionStrategy.h"

#include <optional>
#include <string>

namespace quillotte {

// The last delivered dictation: what went where, when and how. The session
// owner creates it after each delivery and keeps it in its previous-dictation
// memory; sentence joining, the spoken commands on the last dictation and the
// caret context policy read it.
struct LastDictationRecord {
    // How old a last dictation may be (both ends included) to count as recent.
    static constexpr double recencyWindowSeconds = 120;

    std::string text;
    // The target application's identifier; absent when there was none.
    std::optional<std::string> bundleID;
    // When it was delivered, or for a tombstone when it was deleted.
    Date time;
    // The inserting strategy; copyOnly when it only went to the pasteboard.
    InsertionStrategy method = InsertionStrategy::copyOnly;
    // The delivered text was deleted again by a spoken command; the record
    // still tells where and when.
    bool isTombstone = false;
    // Handed over by the owner's insert step, carried unchanged for the
    // commands that act on the last dictation.
    std::optional<std::string> replacedBefore;
    // The raw transcript ended with the spoken full-stop command.
    bool endsWithSpokenStop = false;

    // Delivered to this very application (identifiers compared exactly) no
    // more than the recency window before `now`, and not in the future. A
    // tombstone can be recent; callers that must skip tombstones check that.
    bool isFresh(Date now, const std::optional<std::string>& bundleIdentifier) const;

    friend bool operator==(const LastDictationRecord& a, const LastDictationRecord& b);
};

} // namespace quillotte
