/*
 * A closed set of reasons held in a variant, with a factory for each case and free functions that
 * give its name, domain and numeric code for reporting.
 */
#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <string>
#include <string_view>
#include <variant>

namespace quillotte {

// Why the capture was not prepared or not started.
struct AudioCaptureFailure {
    // The microphone is not usable; `code` is the capture engine's error as text.
    struct Unavailable {
        static constexpr std::string_view name = "unavailable";
        std::string code;
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    // Carries no data, so two of them always compare equal.
    struct PermissionDenied {
        static constexpr std::string_view name = "permissionDenied";
        friend bool operator==(PermissionDenied, PermissionDenied) = default;
    };
    // The order of the alternatives is part of the meaning: errorCode is the index, 0 for
    // Unavailable and 1 for PermissionDenied. Add new cases at the end, or the existing codes
    // change. A default-constructed failure is Unavailable with an empty code.
    std::variant<Unavailable, PermissionDenied> value;

    static AudioCaptureFailure unavailable(std::string code) { return {Unavailable{std::move(code)}}; }
    static AudioCaptureFailure permissionDenied() { return {PermissionDenied{}}; }
    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }
    friend bool operator==(const AudioCaptureFailure&, const AudioCaptureFailure&) = default;
};

inline std::string_view caseName(const AudioCaptureFailure& f) { return variantCaseName(f.value); }
inline std::string_view errorDomain(const AudioCaptureFailure&) { return "quillotte.AudioCaptureFailure"; }
// The number identifies a case only together with errorDomain, and the text inside Unavailable
// does not affect it.
inline long errorCode(const AudioCaptureFailure& f) { return static_cast<long>(f.value.index()); }

} // namespace quillotte
