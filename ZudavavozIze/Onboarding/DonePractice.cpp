/*
 * Builds the practice field and keeps it in step with the session's state and waveform through
 * subscriptions owned by a child object of the field.
 */
#include "ZudavavozIze/Onboarding/DonePractice.h"

#include "DictationCore/Concurrency/Subscription.h"
#include "DictationUI/Onboarding/DonePracticeView.h"
#include "ZudavavozIze/Onboarding/SetupFlow.h"
#include "ZudavavozIze/Onboarding/SetupStepTexts.h"

#include <QObject>

namespace quillotte {

namespace DonePractice {

namespace {

// Holds the field's observations; a child of the field, so they end with it.
class Feed final : public QObject {
public:
    using QObject::QObject;
    Subscription state;
    Subscription waveform;
};

bool isListening(const SessionState& state) { return state.is<SessionState::Listening>(); }

} // namespace

DonePracticeState stateFor(std::string_view triggerName) {
    return {withKeyName(SetupStepTexts::practicePrompt, triggerName), SetupStepTexts::practiceLabel};
}

DonePracticeView* make(std::string_view triggerName, Observable<SessionState>* sessionState,
                       Observable<WaveformSampleBuffer>* waveform, QWidget* parent) {
    auto* view = new DonePracticeView(stateFor(triggerName), parent);
    // The callbacks hold the bare view pointer; as the view's child, the feed drops the
    // subscriptions when the view is destroyed.
    auto* feed = new Feed(view);
    if (waveform) {
        // The current value is applied by hand and the subscription carries later ones, so the
        // field starts out right even if nothing changes.
        view->setWaveform(waveform->get());
        feed->waveform = waveform->subscribe([view](const WaveformSampleBuffer& buffer) { view->setWaveform(buffer); });
    }
    if (sessionState) {
        // The session's state is reduced to one flag: any state other than Listening shows as not
        // listening.
        view->setListening(isListening(sessionState->get()));
        feed->state =
            sessionState->subscribe([view](const SessionState& state) { view->setListening(isListening(state)); });
    }
    return view;
}

} // namespace DonePractice

} // namespace quillotte
