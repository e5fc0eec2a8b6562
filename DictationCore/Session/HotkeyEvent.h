/*
 * Carries key edges, timer firings and cancel requests into the reducer as values of one variant.
 * The time travels inside the event because the reducer reads no clock; it measures the hold
 * threshold and the cancel window by subtracting these stamps. All stamps must therefore come from
 * the same clock.
 */
#pragma once

#include "DictationCore/Concurrency/MonotonicTime.h"
#include "DictationCore/Support/Enumeration.h"

#include <cstdint>
#include <string_view>
#include <variant>

namespace quillotte {

// One input of the trigger state machine, stamped on the raw uptime clock.
struct HotkeyEvent {
    // Starts a press when idle and ends the dictation when locked; the other states ignore it, so
    // repeated downs during a press do no harm.
    struct TriggerDown {
        static constexpr std::string_view name = "triggerDown";
        MonotonicTime at;
        friend bool operator==(const TriggerDown&, const TriggerDown&) = default;
    };
    // Counts as a tap before the hold is recognised, ends the session after it, and releases an
    // abandoned press.
    struct TriggerUp {
        static constexpr std::string_view name = "triggerUp";
        MonotonicTime at;
        friend bool operator==(const TriggerUp&, const TriggerUp&) = default;
    };
    // When the owner's hold timer fired.
    struct HoldTimerFired {
        static constexpr std::string_view name = "holdTimerFired";
        // Compared with the time of the press, and then kept as the start of the hold.
        MonotonicTime at;
        friend bool operator==(const HoldTimerFired&, const HoldTimerFired&) = default;
    };
    struct OtherKeyDown {
        static constexpr std::string_view name = "otherKeyDown";
        // Lets the reducer pass over the arrow keys, which do not abandon a dictation.
        std::uint16_t keyCode = 0;
        MonotonicTime at;
        friend bool operator==(const OtherKeyDown&, const OtherKeyDown&) = default;
    };
    // The user asked to cancel (Escape, for example).
    struct CancelRequested {
        static constexpr std::string_view name = "cancelRequested";
        MonotonicTime at;
        friend bool operator==(const CancelRequested&, const CancelRequested&) = default;
    };

    using Value = std::variant<TriggerDown, TriggerUp, HoldTimerFired, OtherKeyDown, CancelRequested>;
    Value value;

    static HotkeyEvent triggerDown(MonotonicTime at) { return {TriggerDown{at}}; }
    static HotkeyEvent triggerUp(MonotonicTime at) { return {TriggerUp{at}}; }
    static HotkeyEvent holdTimerFired(MonotonicTime at) { return {HoldTimerFired{at}}; }
    static HotkeyEvent otherKeyDown(std::uint16_t keyCode, MonotonicTime at) { return {OtherKeyDown{keyCode, at}}; }
    static HotkeyEvent cancelRequested(MonotonicTime at) { return {CancelRequested{at}}; }

    template <class Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }
    template <class Case>
    const Case* getIf() const {
        return std::get_if<Case>(&value);
    }

    // Every case carries the time it happened.
    MonotonicTime at() const {
        // Compiles only while each alternative has a member `at` of the same type, so a new case
        // needs one too.
        return std::visit([](const auto& c) { return c.at; }, value);
    }

    friend bool operator==(const HotkeyEvent&, const HotkeyEvent&) = default;
};

inline std::string_view caseName(const HotkeyEvent& e) { return variantCaseName(e.value); }

} // namespace quillotte
