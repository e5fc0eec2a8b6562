#pragma once

#include "DictationCleanup/Previous/SelectionChange.h"
#include "DictationCore/Calendar/Date.h"
#include "DictationCore/Insertion/LastDictationRecord.h"
#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Text/CanonicalEquality.h"

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace quillotte {

// What the session keeps between dictations for the commands on the last
// dictation: its record, and how to take back the last change. A value;
// nothing expires by itself, freshness is decided at each test.
struct PreviousDictationMemory {
    struct Reversal {
        // The dictation `text` was removed; taking it back types it again and
        // makes `restoring` the record.
        struct Reinsert {
            static constexpr std::string_view name = "reinsert";
            std::string text;
            LastDictationRecord restoring;
            friend bool operator==(const Reinsert& a, const Reinsert& b) {
                return canonicallyEqual(a.text, b.text) && a.restoring == b.restoring;
            }
        };
        // The dictation's text `from` was rewritten to `to`.
        struct RestoreText {
            static constexpr std::string_view name = "restoreText";
            std::string from;
            std::string to;
            LastDictationRecord restoring;
            friend bool operator==(const RestoreText& a, const RestoreText& b) {
                return canonicallyEqual(a.from, b.from) && canonicallyEqual(a.to, b.to) && a.restoring == b.restoring;
            }
        };
        // Edit by voice changed selected text.
        struct SelectionChanged {
            static constexpr std::string_view name = "selectionChange";
            SelectionChange change;
            friend bool operator==(const SelectionChanged&, const SelectionChanged&) = default;
        };
        // A selection change was already taken back there, then.
        struct Spent {
            static constexpr std::string_view name = "spent";
            std::optional<std::string> bundleID;
            Date time;
            friend bool operator==(const Spent& a, const Spent& b) {
                return canonicallyEqualOptional(a.bundleID, b.bundleID) && a.time == b.time;
            }
        };

        std::variant<Reinsert, RestoreText, SelectionChanged, Spent> value;

        static Reversal reinsert(std::string text, LastDictationRecord restoring) {
            return {Reinsert{std::move(text), std::move(restoring)}};
        }
        static Reversal restoreText(std::string from, std::string to, LastDictationRecord restoring) {
            return {RestoreText{std::move(from), std::move(to), std::move(restoring)}};
        }
        static Reversal selectionChange(SelectionChange change) { return {SelectionChanged{std::move(change)}}; }
        static Reversal spent(std::optional<std::string> bundleID, Date time) {
            return {Spent{std::move(bundleID), time}};
        }

        template <class Case>
        bool is() const { return std::holds_alternative<Case>(value); }
        template <class Case>
        const Case* getIf() const { return std::get_if<Case>(&value); }

        friend bool operator==(const Reversal&, const Reversal&) = default;
    };

    std::optional<LastDictationRecord> record;
    std::optional<Reversal> reversal;

    // Whether the last change can be taken back here: a reinsert or restore
    // with a fresh record, a fresh selection change. A bare dictation, or a
    // spent change, does not count.
    bool isFresh(Date now, const std::optional<std::string>& bundleID) const;
    bool canUndo(Date now, const std::optional<std::string>& bundleID) const { return isFresh(now, bundleID); }
    // A fresh replacement made by edit by voice: (original, changed).
    std::optional<std::pair<std::string, std::string>> pendingSelectionChange(
        Date now, const std::optional<std::string>& bundleID) const;

    void rememberDictation(LastDictationRecord newRecord);
    void rememberSelectionChange(SelectionChange change);
    void spendSelectionChange(Date now);

    friend bool operator==(const PreviousDictationMemory&, const PreviousDictationMemory&) = default;
};

inline std::string_view caseName(const PreviousDictationMemory::Reversal& r) { return variantCaseName(r.value); }

} // namespace quillotte
