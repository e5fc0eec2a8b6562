#pragma once

#include "DictationCore/Pill/PillAppearance.h"
#include "DictationCore/Pill/PillProgressHint.h"
#include "DictationCore/Pill/WaveformSampleBuffer.h"
#include "DictationCore/Session/SessionState.h"
#include "ZudavavozIze/Session/PillPresenting.h"

#include <functional>
#include <string>

namespace quillotte {

// What of the session the pill shows, copied from the coordinator whenever
// one of these changes.
struct PillSessionView {
    SessionState state = SessionState::idle();
    PillProgressHint hint = PillProgressHint::onTime;
    WaveformSampleBuffer waveform{14};
    std::string previewText;
    bool previewIsVolatile = true;

    friend bool operator==(const PillSessionView&, const PillSessionView&) = default;
};

// The dictation pill as the composition root holds it: what the session
// drives (PillPresenting), plus the session state it follows, its look, the
// resting indicator and its two buttons. The application's one pill is made
// in one place (AppEnvironment's construction): PanelPill where windows can
// be drawn, LoggingPill where none can. Main executor only.
class AppPill : public PillPresenting {
public:
    // A changed session value; each field is taken only when it differs.
    virtual void follow(const PillSessionView& view) = 0;
    virtual PillAppearance appearance() const = 0;
    virtual void setAppearance(PillAppearance appearance) = 0;
    // Whether the pill stays on screen, small, while no dictation runs.
    virtual bool showsRestingIndicator() const = 0;
    // Puts the resting pill on screen and keeps it placed.
    virtual void showRestingIndicator() = 0;
    // The pill's primary button and its cancel button.
    virtual void setActions(std::function<void()> onAction, std::function<void()> onCancel) = 0;
    // What the session asks for the state it is in (the pill's state
    // provider): the coordinator's state and hint.
    virtual void setCurrentState(std::function<std::pair<SessionState, PillProgressHint>()> provider) = 0;
};

} // namespace quillotte
