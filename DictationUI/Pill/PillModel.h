#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Pill/PillAppearance.h"
#include "DictationCore/Pill/PillNotice.h"
#include "DictationCore/Pill/PillProgressHint.h"
#include "DictationCore/Pill/WaveformSampleBuffer.h"
#include "DictationCore/Session/SessionState.h"
#include "DictationUI/Pill/PillMetrics.h"

#include <functional>
#include <optional>
#include <string>

namespace quillotte {

// Everything the floating pill draws, in one observable record: the session
// state and how long it takes, the waveform, the live preview, whether the
// capsule shows, the notice card, the open-list marker and the two actions a
// click can run. The panel controller, the composition root's mirror of the
// session coordinator and the coordinator itself write it; the pill's host
// view is its only reader and redraws when a field it reads changes.
//
// One per process; main executor only. Setters of value fields tell
// observers only when the value changed (a NaN width always counts as a
// change); the notice and the two actions tell them on every write.
class PillModel {
public:
    PillModel() = default;
    PillModel(const PillModel&) = delete;
    PillModel& operator=(const PillModel&) = delete;

    Observable<SessionState> state{SessionState::idle()};
    Observable<PillProgressHint> hint{PillProgressHint::onTime};
    Observable<WaveformSampleBuffer> waveform{WaveformSampleBuffer(PillMetrics::barCount)};
    Observable<PillAppearance> appearance{PillAppearance::liquidGlass};
    Observable<bool> isVisible{false};
    // While the capsule is hidden a small resting mark stays on screen and
    // the panel stays ordered in.
    Observable<bool> showsRestingIndicator{true};
    Observable<std::optional<PillNotice>, Notify::always> notice;
    Observable<bool> listIsOpen{false};
    Observable<bool> isPreparing{false};
    // The microphone has sent nothing at all for a while as the session
    // listens. A field beyond the pill's own: without it a dead microphone
    // showed as listening, a failed recording reported as working.
    Observable<bool> microphoneIsSilent{false};
    Observable<std::string> previewText{std::string()};
    Observable<bool> previewIsVolatile{true};
    // The last width the content measured for the capsule; the text strip
    // is laid out to it.
    Observable<double> capsuleWidth{PillMetrics::minimumWidth};
    Observable<std::function<void()>, Notify::always> onAction{[] {}};
    Observable<std::function<void()>, Notify::always> onCancel{[] {}};
};

} // namespace quillotte
