#pragma once

#include "ZudavavozIze/Onboarding/OnboardingStep.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The texts of each set-up step. They name the trigger as a person reads it
// (TriggerKeyName), "right Alt" for a new user.
std::string stepTitle(OnboardingStep step, std::string_view triggerName);
std::string stepDetail(OnboardingStep step, std::string_view triggerName);
// The text with every "{key}" replaced by the trigger's name.
std::string withKeyName(std::string_view text, std::string_view triggerName);
// The default text of the step's main button.
std::string_view stepActionTitle(OnboardingStep step);
// The symbol of the step's picture and status row.
std::string_view stepSymbolName(OnboardingStep step);
// The stored form: the position counted from 1.
constexpr std::int64_t rawValue(OnboardingStep step) { return static_cast<std::int64_t>(step) + 1; }

// The steps of one set-up run, in step order: all six, except that the
// speech-model step is left out unless the run includes it. The permission
// steps are never left out, even when their grant is held. Immutable.
struct SetupFlow {
    std::vector<OnboardingStep> steps;

    explicit SetupFlow(bool includesSpeechModel);
    explicit SetupFlow(std::vector<OnboardingStep> steps) : steps(std::move(steps)) {}

    // 1-based; 1 for a step the flow does not hold.
    int position(OnboardingStep step) const;
    int count() const { return static_cast<int>(steps.size()); }
    // The step a request from outside lands on: the step itself when the
    // flow holds it, else the first later one, else the last; `done` for an
    // empty flow.
    OnboardingStep nearestStep(OnboardingStep requested) const;
    // None after the last step and for a step the flow does not hold.
    std::optional<OnboardingStep> stepAfter(OnboardingStep step) const;

    friend bool operator==(const SetupFlow&, const SetupFlow&) = default;
};

// "Restarting in 1 second." for 1, otherwise "Restarting in N seconds.".
std::string restartCountdownText(std::int64_t secondsLeft);

} // namespace quillotte
