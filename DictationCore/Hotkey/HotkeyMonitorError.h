/*
 * Holds one failure reason as a variant, with a factory for each case and accessors to test or
 * read the case held. The free functions below derive a name, a domain and a number from the same
 * value. The number is the case's position in the variant, so the order of the alternatives is
 * part of the error's identity.
 */
#pragma once

#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Text/Normalization.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace quillotte {

// Why the trigger monitor's `start` failed.
struct HotkeyMonitorError {
    // Input Monitoring is not granted.
    struct PermissionDenied {
        static constexpr std::string_view name = "permissionDenied";
        friend bool operator==(PermissionDenied, PermissionDenied) = default;
    };
    // The system refused to create the keyboard watch.
    struct TapCreationFailed {
        static constexpr std::string_view name = "tapCreationFailed";
        friend bool operator==(TapCreationFailed, TapCreationFailed) = default;
    };
    // The system disabled the watch because its callback was too slow.
    struct TapDisabledByTimeout {
        static constexpr std::string_view name = "tapDisabledByTimeout";
        friend bool operator==(TapDisabledByTimeout, TapDisabledByTimeout) = default;
    };
    // The system disabled the watch because of user input.
    struct TapDisabledByUserInput {
        static constexpr std::string_view name = "tapDisabledByUserInput";
        friend bool operator==(TapDisabledByUserInput, TapDisabledByUserInput) = default;
    };
    struct Failed {
        static constexpr std::string_view name = "failed";
        std::string code;
        // Compares the code with canonicallyEqual instead of the string's own ==, which a
        // defaulted operator would use.
        friend bool operator==(const Failed& a, const Failed& b) { return canonicallyEqual(a.code, b.code); }
    };
    using Value = std::variant<PermissionDenied, TapCreationFailed, TapDisabledByTimeout, TapDisabledByUserInput, Failed>;

    // A value-initialized error holds the first alternative, PermissionDenied.
    Value value;

    static HotkeyMonitorError permissionDenied() { return {PermissionDenied{}}; }
    static HotkeyMonitorError tapCreationFailed() { return {TapCreationFailed{}}; }
    static HotkeyMonitorError tapDisabledByTimeout() { return {TapDisabledByTimeout{}}; }
    static HotkeyMonitorError tapDisabledByUserInput() { return {TapDisabledByUserInput{}}; }
    static HotkeyMonitorError failed(std::string code) { return {Failed{std::move(code)}}; }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }
    // Returns null when another case is held. The pointer refers into this object, so it must not
    // outlive the error or an assignment to it.
    template <class Case>
    const Case* getIf() const { return std::get_if<Case>(&value); }

    // Two errors are equal when they hold the same case and that case's own == agrees, so a new
    // case needs an operator== too.
    friend bool operator==(const HotkeyMonitorError&, const HotkeyMonitorError&) = default;
};

inline std::string_view caseName(const HotkeyMonitorError& e) { return variantCaseName(e.value); }
inline std::string_view errorDomain(const HotkeyMonitorError&) { return "quillotte.HotkeyMonitorError"; }
// permissionDenied gives 0, tapCreationFailed 1 and failed 4. Inserting a case before another
// shifts the numbers after it; append to keep them.
inline long errorCode(const HotkeyMonitorError& e) { return static_cast<long>(e.value.index()); }

} // namespace quillotte
