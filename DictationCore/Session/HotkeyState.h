#pragma once

#include "DictationCore/Concurrency/MonotonicTime.h"
#include "DictationCore/Support/Enumeration.h"

#include <string_view>
#include <variant>

namespace quillotte {

// The trigger state machine's state. The initial state is idle.
struct HotkeyState {
    // Trigger up, nothing under way.
    struct Idle {
        static constexpr std::string_view name = "idle";
        friend bool operator==(Idle, Idle) = default;
    };
    // Trigger down, hold threshold not yet reached.
    struct PendingHold {
        static constexpr std::string_view name = "pendingHold";
        MonotonicTime downAt;
        friend bool operator==(const PendingHold&, const PendingHold&) = default;
    };
    // A held dictation runs; startedAt is when the hold was recognised.
    struct Holding {
        static constexpr std::string_view name = "holding";
        MonotonicTime startedAt;
        friend bool operator==(const Holding&, const Holding&) = default;
    };
    // A hands-free dictation runs. Only the owner's tap-to-lock handling sets it.
    struct Locked {
        static constexpr std::string_view name = "locked";
        MonotonicTime startedAt;
        friend bool operator==(const Locked&, const Locked&) = default;
    };
    // The current press was given up; waits for the trigger to come up.
    struct Abandoned {
        static constexpr std::string_view name = "abandoned";
        friend bool operator==(Abandoned, Abandoned) = default;
    };

    using Value = std::variant<Idle, PendingHold, Holding, Locked, Abandoned>;
    Value value;

    static HotkeyState idle() { return {Idle{}}; }
    static HotkeyState pendingHold(MonotonicTime downAt) { return {PendingHold{downAt}}; }
    static HotkeyState holding(MonotonicTime startedAt) { return {Holding{startedAt}}; }
    static HotkeyState locked(MonotonicTime startedAt) { return {Locked{startedAt}}; }
    static HotkeyState abandoned() { return {Abandoned{}}; }

    template <class Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }
    template <class Case>
    const Case* getIf() const {
        return std::get_if<Case>(&value);
    }

    friend bool operator==(const HotkeyState&, const HotkeyState&) = default;
};

inline std::string_view caseName(const HotkeyState& s) { return variantCaseName(s.value); }

} // namespace quillotte
