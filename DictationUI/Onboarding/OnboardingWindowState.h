#pragma once

#include "DictationUI/Onboarding/SetupButtonEmphasis.h"
#include "DictationUI/Onboarding/SetupStepStates.h"

#include <functional>
#include <optional>
#include <string>

namespace quillotte {

class DonePracticeView;

// Everything the set-up window shows, as values: the header and its bar,
// the page of the step on screen with what stands under it, and the
// buttons. The window is drawn again from each new value.
struct OnboardingWindowState {
    // "Step 2 of 6", and the filled share of the bar under it.
    std::string header;
    double progress = 0;
    // Names the step on screen; a new name brings a new page in.
    std::string step;
    StepLayoutState page;
    // What stands under the page's texts.
    enum class Extra { none, grant, speechModel, practice };
    Extra extra = Extra::none;
    // For a grant: its status row, and the notes (the restart's before the stuck one).
    StatusRowState status;
    std::optional<RestartNoteState> restartNote;
    std::optional<std::string> stuckNote;
    SpeechModelStatusState speechModel;
    // None: the step has no main button.
    std::optional<std::string> primaryTitle;
    SetupButtonEmphasis primaryEmphasis = SetupButtonEmphasis::bordered;
    std::optional<std::string> secondaryTitle;
};

// What the window asks for; each may be empty.
struct OnboardingWindowActions {
    // The window came on screen, or left it (hidden, closed or destroyed).
    std::function<void()> appear;
    std::function<void()> disappear;
    // The main button, or Return.
    std::function<void()> performPrimaryAction;
    std::function<void()> performSecondaryAction;
    // The practice field of the last step, made each time the step comes in.
    std::function<DonePracticeView*()> makePractice;
};

} // namespace quillotte
