#pragma once

#include "DictationUI/Onboarding/SetupStepStates.h"
#include "ZudavavozIze/Onboarding/OnboardingStep.h"
#include "ZudavavozIze/SpeechModel/WhisperModelState.h"

#include <cstdint>
#include <optional>

namespace quillotte {

// The states the set-up step views draw, from the step, its grant, the
// restart's countdown and the speech model.
namespace SetupStepContent {

StatusRowState statusRow(OnboardingStep step, bool isGranted);
RestartNoteState restartNote(std::optional<std::int64_t> secondsLeft);
SpeechModelStatusState speechModel(const WhisperModelState& state);

} // namespace SetupStepContent

} // namespace quillotte
