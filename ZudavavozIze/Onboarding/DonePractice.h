#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Pill/WaveformSampleBuffer.h"
#include "DictationCore/Session/SessionState.h"
#include "DictationUI/Onboarding/DonePracticeState.h"

#include <string_view>

class QWidget;

namespace quillotte {

class DonePracticeView;

// The practice field of set-up's last step over the session: its prompt
// names the trigger, and its strip follows the session's state and waveform.
namespace DonePractice {

DonePracticeState stateFor(std::string_view triggerName);
// The field, fed from either observable while both it and they live; either
// may be absent (nothing to show in the strip).
DonePracticeView* make(std::string_view triggerName, Observable<SessionState>* sessionState,
                       Observable<WaveformSampleBuffer>* waveform, QWidget* parent = nullptr);

} // namespace DonePractice

} // namespace quillotte
