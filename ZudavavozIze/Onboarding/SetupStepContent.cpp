#include "ZudavavozIze/Onboarding/SetupStepContent.h"

#include "ZudavavozIze/Onboarding/SetupFlow.h"
#include "ZudavavozIze/Onboarding/SetupStepTexts.h"

namespace quillotte {

namespace SetupStepContent {

StepLayoutState stepLayout(OnboardingStep step, std::string title, std::string detail, bool isSatisfied) {
    return {std::string(stepSymbolName(step)), std::move(title), std::move(detail),
            SetupStepTexts::guideExpression(step, isSatisfied)};
}

StatusRowState statusRow(OnboardingStep step, bool isGranted) {
    return {std::string(stepSymbolName(step)), isGranted, SetupStepTexts::statusText(step, isGranted),
            SetupStepTexts::statusAccessibilityLabel(step, isGranted)};
}

RestartNoteState restartNote(std::optional<std::int64_t> secondsLeft) {
    RestartNoteState state;
    state.note = SetupStepTexts::restartNote;
    if (secondsLeft) state.countdown = restartCountdownText(*secondsLeft);
    state.accessibilityLabel = SetupStepTexts::restartNoteAccessibilityLabel(secondsLeft);
    return state;
}

SpeechModelStatusState speechModel(const WhisperModelState& model) {
    using Kind = SpeechModelStatusState::Kind;
    SpeechModelStatusState state;
    if (const auto* downloading = model.getIf<WhisperModelState::Downloading>()) {
        state.kind = Kind::downloading;
        state.progress = downloading->progress;
        state.progressText = SetupStepTexts::downloadText(downloading->progress);
    } else if (model.is<WhisperModelState::Failed>()) {
        state.kind = Kind::failed;
        // The reason is the settings pane's to tell; the set-up step says only that the download stopped.
        state.failureText = SetupStepTexts::downloadFailure;
    } else {
        state.status = statusRow(OnboardingStep::speechModel, model.is<WhisperModelState::Ready>());
    }
    return state;
}

} // namespace SetupStepContent

} // namespace quillotte
