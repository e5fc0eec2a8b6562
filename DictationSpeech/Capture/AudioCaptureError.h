/*
 * Describes a failed capture start as one value out of a closed set of cases, held in a variant.
 * Callers build it through the static factories, ask about it with is() or ==, and log it with
 * text(). The free functions below turn the same variant into a name, a domain and a number, so
 * the order of the variant's alternatives is part of what callers see.
 */
#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <string>
#include <string_view>
#include <variant>

namespace quillotte {

// Why capture could not start. No user-facing text: the session maps it.
struct AudioCaptureError {
    // A graph step or the sound server failed; the code is the library's
    // code in decimal ("tap " before it when the tap could not be installed).
    struct EngineFailed {
        static constexpr std::string_view name = "engineFailed";
        std::string code;
        friend bool operator==(const EngineFailed&, const EngineFailed&) = default;
    };
// Stamps out a case without data. Two values of such a case compare equal, so the variant's ==
// comes down to which case is held.
#define QUILLOTTE_CASE(Type, text)                                   \
    struct Type {                                                    \
        static constexpr std::string_view name = text;               \
        friend bool operator==(Type, Type) = default;                \
    };
    QUILLOTTE_CASE(NotPrepared, "notPrepared")
    QUILLOTTE_CASE(AlreadyRunning, "alreadyRunning")
    QUILLOTTE_CASE(PermissionDenied, "permissionDenied")
    QUILLOTTE_CASE(DeviceUnavailable, "deviceUnavailable")
    QUILLOTTE_CASE(DeviceNotReady, "deviceNotReady")
    QUILLOTTE_CASE(FormatUnsupported, "formatUnsupported")
#undef QUILLOTTE_CASE
    using Value = std::variant<EngineFailed, NotPrepared, AlreadyRunning, PermissionDenied, DeviceUnavailable,
                               DeviceNotReady, FormatUnsupported>;

    Value value;

    static AudioCaptureError engineFailed(std::string code) { return {EngineFailed{std::move(code)}}; }
    static AudioCaptureError notPrepared() { return {NotPrepared{}}; }
    static AudioCaptureError alreadyRunning() { return {AlreadyRunning{}}; }
    static AudioCaptureError permissionDenied() { return {PermissionDenied{}}; }
    static AudioCaptureError deviceUnavailable() { return {DeviceUnavailable{}}; }
    static AudioCaptureError deviceNotReady() { return {DeviceNotReady{}}; }
    static AudioCaptureError formatUnsupported() { return {FormatUnsupported{}}; }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }

    // The case name; engineFailed adds its code: engineFailed(code: "-3").
    std::string text() const;

    friend bool operator==(const AudioCaptureError&, const AudioCaptureError&) = default;
};

inline std::string_view caseName(const AudioCaptureError& e) { return variantCaseName(e.value); }
inline std::string_view errorDomain(const AudioCaptureError&) { return "quillotte.AudioCaptureError"; }
// The number is the position in Value: engineFailed gives 0, notPrepared 1, formatUnsupported 6.
// Inserting or reordering alternatives changes the codes reported for the cases after them.
inline long errorCode(const AudioCaptureError& e) { return static_cast<long>(e.value.index()); }
inline std::string errorDescription(const AudioCaptureError& e) { return e.text(); }

inline std::string AudioCaptureError::text() const {
    // The one case with a payload is handled first; a tap failure with code -50 reads
    // engineFailed(code: "tap -50").
    if (auto* failed = std::get_if<EngineFailed>(&value)) return "engineFailed(code: \"" + failed->code + "\")";
    return std::string(caseName(*this));
}

} // namespace quillotte
