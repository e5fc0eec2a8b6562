/*
 * Expresses the trigger machine's decisions as plain values, so that deciding stays separate from
 * doing. Each case is a small struct held in one variant; the reducer builds them through the
 * factories, and the owner reads them back with is() and getIf(). Some cases steer the hold timer,
 * some the dictation session, and one passes on a tap.
 */
#pragma once

#include "DictationCore/Concurrency/MonotonicTime.h"
#include "DictationCore/Support/Enumeration.h"

#include <string_view>
#include <variant>

namespace quillotte {

// What the owner of the trigger state machine must do, in list order.
struct HotkeyAction {
    // Deliver holdTimerFired once the uptime clock reaches the deadline, unless cancelled first.
    struct ArmHoldTimer {
        static constexpr std::string_view name = "armHoldTimer";
        // A point in time, not a delay: a press at 10.000 s with a threshold of 280 ms gives
        // 10.280 s.
        MonotonicTime deadline;
        friend bool operator==(const ArmHoldTimer&, const ArmHoldTimer&) = default;
    };
    // Hand the tap (released at `at`) to the tap-to-lock handling.
    struct RegisterTap {
        static constexpr std::string_view name = "registerTap";
        MonotonicTime at;
        friend bool operator==(const RegisterTap&, const RegisterTap&) = default;
    };
    // Sent when a press ends or is given up before it became a hold.
    struct CancelHoldTimer {
        static constexpr std::string_view name = "cancelHoldTimer";
        friend bool operator==(CancelHoldTimer, CancelHoldTimer) = default;
    };
    struct BeginSession {
        static constexpr std::string_view name = "beginSession";
        friend bool operator==(BeginSession, BeginSession) = default;
    };
    // The normal finish: the trigger is released from a hold, or pressed again while locked.
    struct EndSession {
        static constexpr std::string_view name = "endSession";
        friend bool operator==(EndSession, EndSession) = default;
    };
    // Unlike EndSession, this follows a cancel request or another key pressed early in a hold.
    struct CancelSession {
        static constexpr std::string_view name = "cancelSession";
        friend bool operator==(CancelSession, CancelSession) = default;
    };

    using Value = std::variant<ArmHoldTimer, RegisterTap, CancelHoldTimer, BeginSession, EndSession, CancelSession>;
    Value value;

    static HotkeyAction armHoldTimer(MonotonicTime deadline) { return {ArmHoldTimer{deadline}}; }
    static HotkeyAction registerTap(MonotonicTime at) { return {RegisterTap{at}}; }
    static HotkeyAction cancelHoldTimer() { return {CancelHoldTimer{}}; }
    static HotkeyAction beginSession() { return {BeginSession{}}; }
    static HotkeyAction endSession() { return {EndSession{}}; }
    static HotkeyAction cancelSession() { return {CancelSession{}}; }

    template <class Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }
    template <class Case>
    const Case* getIf() const {
        // Null when another case is held, so callers can test and read in one step.
        return std::get_if<Case>(&value);
    }

    friend bool operator==(const HotkeyAction&, const HotkeyAction&) = default;
};

inline std::string_view caseName(const HotkeyAction& a) { return variantCaseName(a.value); }

} // namespace quillotte
