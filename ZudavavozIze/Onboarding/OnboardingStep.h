#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <cstdint>
#include <optional>

namespace quillotte {

// The steps of the set-up window, in order.
enum class OnboardingStep { welcome, microphone, inputMonitoring, accessibility, speechModel, done };

template <>
struct EnumTable<OnboardingStep> {
    static constexpr std::array entries{EnumEntry{OnboardingStep::welcome, "welcome"},
                                        EnumEntry{OnboardingStep::microphone, "microphone"},
                                        EnumEntry{OnboardingStep::inputMonitoring, "inputMonitoring"},
                                        EnumEntry{OnboardingStep::accessibility, "accessibility"},
                                        EnumEntry{OnboardingStep::speechModel, "speechModel"},
                                        EnumEntry{OnboardingStep::done, "done"}};
};

// A step stored before a restart is its position plus one; 0 and anything
// outside 1...6 is none.
inline std::optional<OnboardingStep> onboardingStepFromStoredValue(std::int64_t stored) {
    constexpr auto steps = allCases<OnboardingStep>();
    if (stored < 1 || stored > static_cast<std::int64_t>(steps.size())) return std::nullopt;
    return steps[static_cast<std::size_t>(stored - 1)];
}

} // namespace quillotte
