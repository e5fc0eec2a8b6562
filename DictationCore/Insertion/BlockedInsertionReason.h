#pragma once

#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Text/CanonicalEquality.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace quillotte {

// Why text is not typed into the target (it goes to the pasteboard instead).
// The pill shows the reason, so it travels with the session state.
struct BlockedInsertionReason {
    struct SecureInputActive {
        static constexpr std::string_view name = "secureInputActive";
        // The process that holds secure keyboard input, when known.
        std::optional<std::string> holdingProcess;
        friend bool operator==(const SecureInputActive& a, const SecureInputActive& b) {
            return canonicallyEqualOptional(a.holdingProcess, b.holdingProcess);
        }
    };
    struct AppOnDenyList {
        static constexpr std::string_view name = "appOnDenyList";
        std::string bundleIdentifier;
        friend bool operator==(const AppOnDenyList& a, const AppOnDenyList& b) {
            return canonicallyEqual(a.bundleIdentifier, b.bundleIdentifier);
        }
    };
    struct SecureTextField {
        static constexpr std::string_view name = "secureTextField";
        friend bool operator==(SecureTextField, SecureTextField) = default;
    };
    struct CopyOnlyMode {
        static constexpr std::string_view name = "copyOnlyMode";
        friend bool operator==(CopyOnlyMode, CopyOnlyMode) = default;
    };
    struct PostEventNotGranted {
        static constexpr std::string_view name = "postEventNotGranted";
        friend bool operator==(PostEventNotGranted, PostEventNotGranted) = default;
    };
    struct NoStrategyAvailable {
        static constexpr std::string_view name = "noStrategyAvailable";
        friend bool operator==(NoStrategyAvailable, NoStrategyAvailable) = default;
    };
    // Nothing inserted it and the clipboard refused it too: the text is
    // nowhere but in the session, which keeps it for a retry. A case of its
    // own, since any other reason would report the text as on the clipboard.
    struct CopyFailed {
        static constexpr std::string_view name = "copyFailed";
        friend bool operator==(CopyFailed, CopyFailed) = default;
    };

    using Value = std::variant<SecureInputActive, AppOnDenyList, SecureTextField, CopyOnlyMode, PostEventNotGranted,
                               NoStrategyAvailable, CopyFailed>;
    Value value;

    static BlockedInsertionReason secureInputActive(std::optional<std::string> holdingProcess = std::nullopt) {
        return {SecureInputActive{std::move(holdingProcess)}};
    }
    static BlockedInsertionReason appOnDenyList(std::string bundleIdentifier) {
        return {AppOnDenyList{std::move(bundleIdentifier)}};
    }
    static BlockedInsertionReason secureTextField() { return {SecureTextField{}}; }
    static BlockedInsertionReason copyOnlyMode() { return {CopyOnlyMode{}}; }
    static BlockedInsertionReason postEventNotGranted() { return {PostEventNotGranted{}}; }
    static BlockedInsertionReason noStrategyAvailable() { return {NoStrategyAvailable{}}; }
    static BlockedInsertionReason copyFailed() { return {CopyFailed{}}; }

    template <class Case>
    bool is() const {
        return std::holds_alternative<Case>(value);
    }
    template <class Case>
    const Case* getIf() const {
        return std::get_if<Case>(&value);
    }

    friend bool operator==(const BlockedInsertionReason&, const BlockedInsertionReason&) = default;
};

inline std::string_view caseName(const BlockedInsertionReason& r) { return variantCaseName(r.value); }

} // namespace quillotte
