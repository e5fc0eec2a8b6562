/*
 * Holds the answer to whether an inserter can run as a variant with one alternative per case. The
 * factories build it, is and getIf inspect it, and caseName turns it into text; the unavailable
 * case is the one built from a reason.
 */
#pragma once

#include "DictationCore/Availability/AvailabilityCases.h"
#include "DictationCore/Support/Enumeration.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace quillotte {

// Whether an inserter can run now.
struct InsertionAvailability {
    using Available = AvailableCase;
    using Unavailable = UnavailableCase;
    struct MissingAccessibilityPermission {
        static constexpr std::string_view name = "missingAccessibilityPermission";
        friend bool operator==(MissingAccessibilityPermission, MissingAccessibilityPermission) = default;
    };
    struct NotInThisBuild {
        static constexpr std::string_view name = "notInThisBuild";
        friend bool operator==(NotInThisBuild, NotInThisBuild) = default;
    };

    using Value = std::variant<Available, Unavailable, MissingAccessibilityPermission, NotInThisBuild>;
    // Available comes first, so a value-initialized object reads as available; use a factory to
    // state anything else.
    Value value;

    static InsertionAvailability available() { return {Available{}}; }
    static InsertionAvailability unavailable(std::string reason) { return {Unavailable{std::move(reason)}}; }
    static InsertionAvailability missingAccessibilityPermission() { return {MissingAccessibilityPermission{}}; }
    static InsertionAvailability notInThisBuild() { return {NotInThisBuild{}}; }

    template <class Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }
    // Null when another case is held. The pointer aims into this object, so it must not outlive it
    // or be kept from a temporary.
    template <class Case>
    const Case* getIf() const {
        return std::get_if<Case>(&value);
    }

    friend bool operator==(const InsertionAvailability&, const InsertionAvailability&) = default;
};

inline std::string_view caseName(const InsertionAvailability& a) { return variantCaseName(a.value); }

} // namespace quillotte
