#pragma once

#include "DictationCore/Availability/AvailabilityCases.h"
#include "DictationCore/Support/Enumeration.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace quillotte {

// Whether a clean-up engine can run now.
struct CleanupEngineAvailability {
    // Any other reason; the text says which.
    using Unavailable = UnavailableCase;
    using Available = AvailableCase;
    // The on-device model needs Apple Intelligence, which is off.
    struct AppleIntelligenceOff {
        static constexpr std::string_view name = "appleIntelligenceOff";
        friend bool operator==(AppleIntelligenceOff, AppleIntelligenceOff) = default;
    };
    // This machine cannot run the model.
    struct DeviceNotEligible {
        static constexpr std::string_view name = "deviceNotEligible";
        friend bool operator==(DeviceNotEligible, DeviceNotEligible) = default;
    };
    // The model is still being downloaded or prepared.
    struct ModelNotReady {
        static constexpr std::string_view name = "modelNotReady";
        friend bool operator==(ModelNotReady, ModelNotReady) = default;
    };
    // No local model server is listening.
    struct ServerNotRunning {
        static constexpr std::string_view name = "serverNotRunning";
        friend bool operator==(ServerNotRunning, ServerNotRunning) = default;
    };
    using Value =
        std::variant<Unavailable, Available, AppleIntelligenceOff, DeviceNotEligible, ModelNotReady, ServerNotRunning>;

    Value value;

    static CleanupEngineAvailability unavailable(std::string reason) { return {Unavailable{std::move(reason)}}; }
    static CleanupEngineAvailability available() { return {Available{}}; }
    static CleanupEngineAvailability appleIntelligenceOff() { return {AppleIntelligenceOff{}}; }
    static CleanupEngineAvailability deviceNotEligible() { return {DeviceNotEligible{}}; }
    static CleanupEngineAvailability modelNotReady() { return {ModelNotReady{}}; }
    static CleanupEngineAvailability serverNotRunning() { return {ServerNotRunning{}}; }

    template <class Case>
    bool is() const { return std::holds_alternative<Case>(value); }
    template <class Case>
    const Case* getIf() const { return std::get_if<Case>(&value); }

    // What the re-clean lab says about this state; none when available. The first three name no Apple
    // Intelligence, no Mac and no download: none is true of the llama.cpp model on a Linux computer.
    std::optional<std::string> labText() const;

    friend bool operator==(const CleanupEngineAvailability&, const CleanupEngineAvailability&) = default;
};

inline std::string_view caseName(const CleanupEngineAvailability& a) { return variantCaseName(a.value); }

} // namespace quillotte
