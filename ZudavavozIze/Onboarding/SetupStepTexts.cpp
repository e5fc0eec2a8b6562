#include "ZudavavozIze/Onboarding/SetupStepTexts.h"

#include "Platform/Whisper/WhisperError.h"
#include "ZudavavozIze/Onboarding/SetupFlow.h"

#include <algorithm>
#include <cmath>

namespace quillotte::SetupStepTexts {

namespace {
// The hub's failures begin with the address they were about; the user needs
// only what went wrong.
std::string withoutAddress(const std::string& detail) {
    if (!detail.starts_with("http")) return detail;
    const auto scheme = detail.find("://");
    const auto colon = detail.find(": ", scheme == std::string::npos ? 0 : scheme + 3);
    return colon == std::string::npos ? detail : detail.substr(colon + 2);
}
} // namespace

std::string downloadFailureText(const AnyError& error) {
    using platform::WhisperError;
    // Said both in the set-up window and in Settings, whose buttons read
    // differently, so it names the step, not a button.
    const std::string press = "try the download again.";
    const std::string stopped = std::string(downloadFailure) + ": ";
    const std::string detail = withoutAddress(error.description());
    const std::optional<platform::WhisperFailure> failure = error.as<platform::WhisperFailure>();
    if (error.isCancellation() || (failure && failure->error == WhisperError::cancelled))
        return "The download was cancelled. To start it once more, " + press;
    if (failure) {
        switch (failure->error) {
        case WhisperError::hubUnreachable:
            return stopped + "the model hub could not be reached (" + detail +
                   "). Check the internet connection, then " + press;
        case WhisperError::checksumMismatch:
        case WhisperError::downloadIncomplete:
            return stopped + "the model arrived damaged or cut short. To fetch it again, " + press;
        case WhisperError::writeFailed:
            return stopped + "the model could not be saved (" + detail + "). Free some disk space, then " + press;
        case WhisperError::hubListingInvalid:
        case WhisperError::variantNotListed:
            return stopped + "the model hub does not offer this model right now. Later, " + press;
        default:
            break;
        }
    }
    return stopped + detail + ". To try once more, " + press;
}

std::string statusText(OnboardingStep step, bool isGranted) {
    // "Input Monitoring" and "this Mac" would be untrue here: no desktop has that setting, and this is no Mac.
    switch (step) {
    case OnboardingStep::microphone:
        return isGranted ? "The microphone is on" : "The microphone is off";
    case OnboardingStep::inputMonitoring:
        return isGranted ? "Reading the keyboard is on" : "Reading the keyboard is off";
    case OnboardingStep::accessibility:
        return isGranted ? "Accessibility is on" : "Accessibility is off";
    case OnboardingStep::speechModel:
        return isGranted ? "The model is on this computer" : "The model is not on this computer";
    default:
        return {};
    }
}

std::string statusAccessibilityLabel(OnboardingStep step, bool isGranted) {
    return std::string(isGranted ? "Done. " : "Waiting. ") + statusText(step, isGranted) + ".";
}

GuideExpression guideExpression(OnboardingStep step, bool isSatisfied) {
    if (isSatisfied) return GuideExpression::pleased;
    switch (step) {
    case OnboardingStep::microphone:
        return GuideExpression::listening;
    case OnboardingStep::speechModel:
        return GuideExpression::thinking;
    case OnboardingStep::done:
        return GuideExpression::pleased;
    default:
        return GuideExpression::rest;
    }
}

std::string restartNoteAccessibilityLabel(std::optional<std::int64_t> secondsLeft) {
    if (!secondsLeft) return restartNote;
    return std::string(restartNote) + " " + restartCountdownText(*secondsLeft);
}

int downloadPercent(double progress) {
    // Only a finite fraction has a percentage; anything else shows as 0.
    if (!std::isfinite(progress)) return 0;
    const double clamped = std::clamp(progress, 0.0, 1.0);
    // Through the decimal text, so 0.005 (stored as 0.00499...) rounds up as written.
    return static_cast<int>(std::round(std::round(clamped * 1e9) / 1e7));
}

std::string downloadText(double progress) {
    return "Downloading, " + std::to_string(downloadPercent(progress)) + " per cent";
}

} // namespace quillotte::SetupStepTexts
