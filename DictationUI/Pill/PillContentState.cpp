/*
 * Decides what the pill shows, apart from how it is drawn. Inputs become a presentation in
 * takePresentation, which is kept in shown_ so that a hiding capsule still has content. The
 * greeting runs in two steps, beginGreeting and then finishGreeting, and labelText reads the count
 * they leave behind.
 */
#include "DictationUI/Pill/PillContentState.h"

#include <fmt/format.h>

namespace quillotte {

std::optional<PillPresentation> PillContentState::presentationFor(const PillContentInputs& inputs) {
    if (inputs.state.is<SessionState::Listening>()) {
        // "Listening" while the microphone sends nothing would report a failed recording as working; nothing
        // is being recorded, so "keep speaking" would be untrue too.
        if (inputs.microphoneIsSilent) return PillPresentation::silentMicrophone();
        if (inputs.isPreparing) return PillPresentation::preparing();
    }
    return PillPresentation::make(inputs.state, inputs.hint);
}

bool PillContentState::takePresentation(const PillContentInputs& inputs) {
    std::optional<PillPresentation> current = presentationFor(inputs);
    // Without a new presentation the last one stays, and an equal one is not reported as a change.
    if (!current || (shown_ && *shown_ == *current)) return false;
    shown_ = std::move(current);
    return true;
}

PillContentState::Body PillContentState::body(const PillContentInputs& inputs) const {
    if (inputs.isVisible && shown_) return Body::capsule;
    if (inputs.showsRestingIndicator) return Body::restingMark;
    return Body::nothing;
}

bool PillContentState::measureWidth(double width) {
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // widths.
    if (!(width > 0) || width == capsuleWidth_) return false;
    capsuleWidth_ = width;
    return true;
}

void PillContentState::beginGreeting(std::optional<PillSymbolPlan::DoneWords> words, bool reduceMotion) {
    countedWords_ = 0;
    hasDrawnMark_ = false;
    // The drop is 3 points only when there are words to greet and motion is allowed.
    arrivalDrop_ = words && !reduceMotion ? arrivalDropPoints : 0;
}

void PillContentState::finishGreeting(std::optional<PillSymbolPlan::DoneWords> words) {
    // Without words there is nothing to count up to, and the values set by beginGreeting stand.
    if (!words) return;
    countedWords_ = words->count;
    hasDrawnMark_ = true;
    arrivalDrop_ = 0;
}

std::string PillContentState::labelText(const SessionState& state) const {
    // While the count rolls towards 1, the label is "+0" with the unit that belongs to 1, so the
    // word does not change on the way.
    if (std::optional<PillSymbolPlan::DoneWords> words = PillSymbolPlan::doneWords(state)) {
        // The unit follows the final count while the number rolls.
        return fmt::format("+{} {}", countedWords_, words->unit);
    }
    return shown_ ? shown_->label : std::string();
}

WaveformWork PillContentState::workFor(const SessionState& state) {
    if (state.is<SessionState::Transcribing>()) return WaveformWork::writing;
    if (state.is<SessionState::Refining>()) return WaveformWork::tidying;
    return WaveformWork::none;
}

} // namespace quillotte
