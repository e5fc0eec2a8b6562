#pragma once

#include "DictationCore/Availability/AvailabilityCases.h"
#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <string>
#include <string_view>
#include <variant>

namespace quillotte::platform {

// Why a language model cannot run now.
enum class LanguageModelUnavailableReason {
    // This machine cannot run the model.
    deviceNotEligible,
    // The system's assistant features are switched off.
    appleIntelligenceNotEnabled,
    // No model file is there yet.
    modelNotReady,
    // Anything else; the detail says what.
    other,
};

// Whether the system language model can answer now.
struct LanguageModelAvailability {
    using Available = AvailableCase;
    struct Unavailable {
        static constexpr std::string_view name = "unavailable";
        LanguageModelUnavailableReason reason = LanguageModelUnavailableReason::other;
        // A sentence for people ("cannot read model.gguf: not a GGUF file").
        std::string detail;
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    std::variant<Available, Unavailable> value;

    static LanguageModelAvailability available() { return {Available{}}; }
    static LanguageModelAvailability unavailable(LanguageModelUnavailableReason reason, std::string detail = {}) {
        return {Unavailable{reason, std::move(detail)}};
    }
    bool isAvailable() const { return value.index() == 0; }
    const Unavailable* unavailableCase() const { return std::get_if<Unavailable>(&value); }

    friend bool operator==(const LanguageModelAvailability&, const LanguageModelAvailability&) = default;
};

inline std::string_view caseName(const LanguageModelAvailability& a) { return variantCaseName(a.value); }

} // namespace quillotte::platform

template <>
struct quillotte::EnumTable<quillotte::platform::LanguageModelUnavailableReason> {
    using R = quillotte::platform::LanguageModelUnavailableReason;
    static constexpr std::array entries{EnumEntry{R::deviceNotEligible, "deviceNotEligible"},
                                        EnumEntry{R::appleIntelligenceNotEnabled, "appleIntelligenceNotEnabled"},
                                        EnumEntry{R::modelNotReady, "modelNotReady"}, EnumEntry{R::other, "other"}};
};
