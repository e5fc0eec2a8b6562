#pragma once

#include "DictationCore/Availability/AvailabilityCases.h"
#include "DictationCore/Support/Enumeration.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quillotte {

// Whether a speech engine can run now. Carries no user-facing wording: the
// views that show a state word it themselves.
struct SpeechEngineAvailability {
    // A model the engine needs is not on this machine yet; the download size
    // in bytes when known.
    struct ModelNotDownloaded {
        static constexpr std::string_view name = "modelNotDownloaded";
        std::optional<std::int64_t> sizeBytes;
        friend bool operator==(const ModelNotDownloaded&, const ModelNotDownloaded&) = default;
    };
    // The engine cannot run; the reason is a sentence for the user or the log.
    using Unavailable = UnavailableCase;
    // Ready, possibly still to be prepared.
    using Available = AvailableCase;
    struct LocaleNotSupported {
        static constexpr std::string_view name = "localeNotSupported";
        friend bool operator==(LocaleNotSupported, LocaleNotSupported) = default;
    };
    struct PermissionDenied {
        static constexpr std::string_view name = "permissionDenied";
        friend bool operator==(PermissionDenied, PermissionDenied) = default;
    };
    using Value = std::variant<ModelNotDownloaded, Unavailable, Available, LocaleNotSupported, PermissionDenied>;

    Value value;

    static SpeechEngineAvailability modelNotDownloaded(std::optional<std::int64_t> sizeBytes = std::nullopt) {
        return {ModelNotDownloaded{sizeBytes}};
    }
    static SpeechEngineAvailability unavailable(std::string reason) { return {Unavailable{std::move(reason)}}; }
    static SpeechEngineAvailability available() { return {Available{}}; }
    static SpeechEngineAvailability localeNotSupported() { return {LocaleNotSupported{}}; }
    static SpeechEngineAvailability permissionDenied() { return {PermissionDenied{}}; }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }
    template <class Case>
    const Case* getIf() const { return std::get_if<Case>(&value); }

    friend bool operator==(const SpeechEngineAvailability&, const SpeechEngineAvailability&) = default;
};

inline std::string_view caseName(const SpeechEngineAvailability& a) { return variantCaseName(a.value); }

} // namespace quillotte
