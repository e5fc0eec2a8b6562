#pragma once

#include "DictationCore/Availability/AvailabilityCases.h"
#include "DictationCore/Support/Enumeration.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace quillotte {

// Whether the trigger monitor can run now; the composition root turns it
// into its one published permission state.
struct HotkeyMonitorAvailability {
    using Available = AvailableCase;
    using Unavailable = UnavailableCase;
    // The process may not listen to keyboard events.
    struct MissingInputMonitoringPermission {
        static constexpr std::string_view name = "missingInputMonitoringPermission";
        friend bool operator==(MissingInputMonitoringPermission, MissingInputMonitoringPermission) = default;
    };
    // Not trusted for Accessibility, needed to swallow the trigger's own
    // events and to type into other applications.
    struct MissingAccessibilityPermission {
        static constexpr std::string_view name = "missingAccessibilityPermission";
        friend bool operator==(MissingAccessibilityPermission, MissingAccessibilityPermission) = default;
    };
    // The right to post events was granted but takes effect only after a restart.
    struct NeedsRestartToTypeIntoOtherApps {
        static constexpr std::string_view name = "needsRestartToTypeIntoOtherApps";
        friend bool operator==(NeedsRestartToTypeIntoOtherApps, NeedsRestartToTypeIntoOtherApps) = default;
    };
    using Value = std::variant<Available, Unavailable, MissingInputMonitoringPermission, MissingAccessibilityPermission,
                               NeedsRestartToTypeIntoOtherApps>;

    Value value;

    static HotkeyMonitorAvailability available() { return {Available{}}; }
    static HotkeyMonitorAvailability unavailable(std::string reason) { return {Unavailable{std::move(reason)}}; }
    static HotkeyMonitorAvailability missingInputMonitoringPermission() { return {MissingInputMonitoringPermission{}}; }
    static HotkeyMonitorAvailability missingAccessibilityPermission() { return {MissingAccessibilityPermission{}}; }
    static HotkeyMonitorAvailability needsRestartToTypeIntoOtherApps() { return {NeedsRestartToTypeIntoOtherApps{}}; }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }
    template <class Case>
    const Case* getIf() const { return std::get_if<Case>(&value); }

    friend bool operator==(const HotkeyMonitorAvailability&, const HotkeyMonitorAvailability&) = default;
};

inline std::string_view caseName(const HotkeyMonitorAvailability& a) { return variantCaseName(a.value); }

} // namespace quillotte
