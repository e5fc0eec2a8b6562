#pragma once

#include "DictationCore/Support/AnyError.h"
#include "DictationUI/Guide/GuideExpression.h"
#include "ZudavavozIze/Onboarding/OnboardingStep.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillotte {

// What the set-up window's step views show, decided without a display.
namespace SetupStepTexts {

inline constexpr const char* restartNote = "Quillotte restarts once so it can type into other apps.";
// A desktop here has no list with a minus button: what helps is a new login, which hands the app the grant.
inline constexpr const char* stuckNote =
    "The desktop shows Quillotte as on, but the app is not getting the permission. Log out and back in, then press "
    "Open Settings again.";
inline constexpr const char* downloadFailure = "The download stopped";
// Why a model download stopped and what to do, from its error: "The download
// stopped: the model hub could not be reached (Couldn't resolve host name).
// Check the internet connection, then try the download again."
std::string downloadFailureText(const AnyError& error);
// "{key}" stands for the trigger's name (withKeyName): fn rarely reaches this desktop, so naming it would be untrue.
inline constexpr const char* practicePrompt = "Hold {key} and speak. The words land here.";
inline constexpr const char* practiceLabel = "Practice text";

// "The microphone is on" ...; empty for the steps without a grant.
std::string statusText(OnboardingStep step, bool isGranted);
// "Done. The microphone is on." or "Waiting. The microphone is off.".
std::string statusAccessibilityLabel(OnboardingStep step, bool isGranted);
// Pleased whenever the step is satisfied; otherwise by step.
GuideExpression guideExpression(OnboardingStep step, bool isSatisfied);

// The note alone, or the note, a space and the countdown line.
std::string restartNoteAccessibilityLabel(std::optional<std::int64_t> secondsLeft);

// The whole per cent of a download's progress, halves away from zero.
int downloadPercent(double progress);
// "Downloading, 42 per cent".
std::string downloadText(double progress);

} // namespace SetupStepTexts

} // namespace quillotte
