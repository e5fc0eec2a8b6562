/*
 * Describes one failed insertion as a variant whose alternatives carry data where the failure
 * needs it: a reason, a strategy or a code string. The factories build a value, is and getIf take
 * it apart, and two values are equal when they hold the same case with equal data. caseName,
 * errorDomain and errorCode reduce it to a name, a fixed domain and a number, leaving the carried
 * data out.
 */
#pragma once

#include "DictationCore/Insertion/BlockedInsertionReason.h"
#include "DictationCore/Insertion/InsertionStrategy.h"
#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Text/Normalization.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace quillotte {

// Why one insertion failed.
struct InsertionError {
    // Insertion is not allowed for this target.
    struct Blocked {
        static constexpr std::string_view name = "blocked";
        BlockedInsertionReason reason;
        friend bool operator==(const Blocked&, const Blocked&) = default;
    };
    // The inserter of that strategy cannot run now.
    struct StrategyUnavailable {
        static constexpr std::string_view name = "strategyUnavailable";
        InsertionStrategy strategy = InsertionStrategy::paste;
        friend bool operator==(const StrategyUnavailable&, const StrategyUnavailable&) = default;
    };
    // The inserter tried and failed; `code` says how ("postEventAccessNotGranted", ...).
    struct Failed {
        static constexpr std::string_view name = "failed";
        std::string code;
        // Written by hand because a defaulted comparison would use the byte-wise equality of
        // std::string. The defaulted comparison of the whole error reaches this one through the
        // variant.
        friend bool operator==(const Failed& a, const Failed& b) { return canonicallyEqual(a.code, b.code); }
    };
    struct NoFocusedElement {
        static constexpr std::string_view name = "noFocusedElement";
        friend bool operator==(NoFocusedElement, NoFocusedElement) = default;
    };
    struct PasteboardUnavailable {
        static constexpr std::string_view name = "pasteboardUnavailable";
        friend bool operator==(PasteboardUnavailable, PasteboardUnavailable) = default;
    };
    // Another process changed the pasteboard during the paste.
    struct PasteboardChangedUnderneath {
        static constexpr std::string_view name = "pasteboardChangedUnderneath";
        friend bool operator==(PasteboardChangedUnderneath, PasteboardChangedUnderneath) = default;
    };
    struct TimedOut {
        static constexpr std::string_view name = "timedOut";
        friend bool operator==(TimedOut, TimedOut) = default;
    };

    using Value = std::variant<Blocked, StrategyUnavailable, Failed, NoFocusedElement, PasteboardUnavailable,
                               PasteboardChangedUnderneath, TimedOut>;
    // The order of the alternatives matters beyond this type, because errorCode returns the
    // position of the held one.
    Value value;

    static InsertionError blocked(BlockedInsertionReason reason) { return {Blocked{std::move(reason)}}; }
    static InsertionError strategyUnavailable(InsertionStrategy strategy) { return {StrategyUnavailable{strategy}}; }
    static InsertionError failed(std::string code) { return {Failed{std::move(code)}}; }
    static InsertionError noFocusedElement() { return {NoFocusedElement{}}; }
    static InsertionError pasteboardUnavailable() { return {PasteboardUnavailable{}}; }
    static InsertionError pasteboardChangedUnderneath() { return {PasteboardChangedUnderneath{}}; }
    static InsertionError timedOut() { return {TimedOut{}}; }

    template <class Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }
    // Null when another case is held, so one call both tests the case and gives access to its
    // data. The pointer is valid only while this error lives and keeps its case.
    template <class Case>
    const Case* getIf() const {
        return std::get_if<Case>(&value);
    }

    friend bool operator==(const InsertionError&, const InsertionError&) = default;
};

inline std::string_view caseName(const InsertionError& e) { return variantCaseName(e.value); }

inline std::string_view errorDomain(const InsertionError&) { return "quillotte.InsertionError"; }
// Blocked gives 0, StrategyUnavailable 1, Failed 2 and so on up to TimedOut with 6. Inserting or
// reordering alternatives renumbers the errors; a new one at the end keeps the present numbers.
// Failures with different code strings all give 2.
inline long errorCode(const InsertionError& e) { return static_cast<long>(e.value.index()); }

} // namespace quillotte
