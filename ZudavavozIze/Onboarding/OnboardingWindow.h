#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Pill/WaveformSampleBuffer.h"
#include "DictationCore/Session/SessionState.h"
#include "DictationUI/Onboarding/OnboardingWindowState.h"

#include <memory>

class QWidget;

namespace quillotte {

class OnboardingWindowModel;
class OnboardingWindowView;

// The set-up window over its model: drawn from the model after each of its
// changes, its buttons, Return, appearing and leaving carried back to it.
// Main thread.
namespace OnboardingWindow {

// What the practice field of the last step follows; either may be absent.
struct Practice {
    Observable<SessionState>* sessionState = nullptr;
    Observable<WaveformSampleBuffer>* waveform = nullptr;
};

OnboardingWindowState stateOf(const OnboardingWindowModel& model);
// The window; it keeps the model while it lives.
OnboardingWindowView* make(std::shared_ptr<OnboardingWindowModel> model, Practice practice, QWidget* parent = nullptr);

} // namespace OnboardingWindow

} // namespace quillotte
