#pragma once

#include "DictationUI/Onboarding/SetupStepStates.h"
#include "ZudavavozIze/Onboarding/OnboardingStep.h"
#include "ZudavavozIze/SpeechModel/WhisperModelState.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillotte {

// The states the set-up step views draw, from the step, its grant, the
// restart's countdown and the speech model.
namespace SetupStepContent {

// The page of the step; the guide is pleased once the step is satisfied.
StepLayoutState stepLayout(OnboardingStep step, std::string title, std::string detail, bool isSatisfied);
StatusRowState statusRow(OnboardingStep step, bool isGranted);
RestartNoteState restartNote(std::optional<std::int64_t> secondsLeft);
SpeechModelStatusState speechModel(const WhisperModelState& state);

} // namespace SetupStepContent

} // namespace quillotte
