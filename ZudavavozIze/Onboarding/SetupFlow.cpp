#include "ZudavavozIze/Onboarding/SetupFlow.h"

#include <algorithm>

namespace quillotte {

namespace {

struct StepTexts {
    std::string_view title;
    std::string_view detail;
    std::string_view actionTitle;
    std::string_view symbol;
};

const StepTexts& textsOf(OnboardingStep step) {
    // Where these differ from the first-run texts of the other platform, those would be untrue here: fn rarely
    // reaches this desktop (the key named is the trigger, right Alt at first), no desktop here has an "Input
    // Monitoring" setting, "System Settings" is KDE's name alone (GNOME's is "Settings"), and the speech model
    // downloaded here is about 150 MB.
    // clang-format off
    static const StepTexts texts[] = {
        {"Hold {key}, talk, let go.", "The words land where your cursor is.",                           "Start",                "waveform"},
        {"Turn on the microphone.",   "Quillotte listens only while you hold {key}.",                   "Allow the microphone", "mic.fill"},
        {"Let Quillotte read the keyboard.", "So Quillotte can notice the {key} key.",                  "Open Settings",        "globe"},
        {"Turn on Accessibility.",    "So Quillotte can type the words into other apps.",               "Open Settings",        "text.insert"},
        {"Get the speech model.",     "One download, about 150 MB. Everything stays on this computer.", "Download the model",   "arrow.down.circle"},
        {"You are ready.",            "Hold {key} and say hello.",                                      "Finish",               "checkmark.circle.fill"},
    };
    // clang-format on
    return texts[static_cast<std::size_t>(step)];
}

} // namespace

std::string withKeyName(std::string_view text, std::string_view triggerName) {
    std::string out(text);
    for (std::size_t at = out.find("{key}"); at != std::string::npos; at = out.find("{key}", at + triggerName.size()))
        out.replace(at, 5, triggerName);
    return out;
}

std::string stepTitle(OnboardingStep step, std::string_view triggerName) {
    return withKeyName(textsOf(step).title, triggerName);
}
std::string stepDetail(OnboardingStep step, std::string_view triggerName) {
    return withKeyName(textsOf(step).detail, triggerName);
}
std::string_view stepActionTitle(OnboardingStep step) { return textsOf(step).actionTitle; }
std::string_view stepSymbolName(OnboardingStep step) { return textsOf(step).symbol; }

SetupFlow::SetupFlow(bool includesSpeechModel) {
    for (const OnboardingStep step : allCases<OnboardingStep>())
        if (includesSpeechModel || step != OnboardingStep::speechModel) steps.push_back(step);
}

int SetupFlow::position(OnboardingStep step) const {
    const auto found = std::find(steps.begin(), steps.end(), step);
    return found == steps.end() ? 1 : static_cast<int>(found - steps.begin()) + 1;
}

OnboardingStep SetupFlow::nearestStep(OnboardingStep requested) const {
    if (steps.empty()) return OnboardingStep::done;
    if (std::find(steps.begin(), steps.end(), requested) != steps.end()) return requested;
    for (const OnboardingStep step : steps)
        if (rawValue(step) > rawValue(requested)) return step;
    return steps.back();
}

std::optional<OnboardingStep> SetupFlow::stepAfter(OnboardingStep step) const {
    const auto found = std::find(steps.begin(), steps.end(), step);
    if (found == steps.end() || found + 1 == steps.end()) return std::nullopt;
    return *(found + 1);
}

std::string restartCountdownText(std::int64_t secondsLeft) {
    if (secondsLeft == 1) return "Restarting in 1 second.";
    return "Restarting in " + std::to_string(secondsLeft) + " seconds.";
}

} // namespace quillotte
