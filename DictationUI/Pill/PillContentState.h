#pragma once

#include "DictationCore/Pill/PillAppearance.h"
#include "DictationCore/Pill/PillProgressHint.h"
#include "DictationCore/Pill/WaveformSampleBuffer.h"
#include "DictationCore/Session/SessionState.h"
#include "DictationUI/Pill/PillMetrics.h"
#include "DictationUI/Pill/PillPresentation.h"
#include "DictationUI/Pill/PillSymbolPlan.h"
#include "DictationUI/Pill/WaveformSweep.h"

#include <cstdint>
#include <optional>
#include <string>

namespace quillotte {

// What the pill's content view is given each time the pill redraws.
struct PillContentInputs {
    SessionState state = SessionState::idle();
    PillProgressHint hint = PillProgressHint::onTime;
    WaveformSampleBuffer waveform{PillMetrics::barCount};
    PillAppearance appearance = PillAppearance::liquidGlass;
    bool isVisible = false;
    bool showsRestingIndicator = true;
    bool isPreparing = false;
    // The microphone sends nothing at all while the session listens.
    bool microphoneIsSilent = false;
};

// The content view's own state and rules, without a display: which
// presentation the capsule keeps while it hides, the measured width, and the
// greeting of a finished dictation (the word count rolling up from 0 and the
// 3-point drop that springs back). The widget animates between the values
// this class sets. Main thread only.
class PillContentState {
public:
    enum class Body { capsule, restingMark, nothing };

    // The presentation for the inputs: while listening, the silent
    // microphone's while the microphone sends nothing, else the preparing
    // one while the model is still being prepared.
    static std::optional<PillPresentation> presentationFor(const PillContentInputs& inputs);

    // When the view appears, and after every change of the inputs: the
    // capsule takes a new presentation and keeps its last one when there is
    // none. Answers whether `shown` changed.
    bool takePresentation(const PillContentInputs& inputs);
    Body body(const PillContentInputs& inputs) const;

    // A measured capsule width; answers whether it is kept and reported
    // (positive and different from the last one).
    bool measureWidth(double width);

    // The greeting, per value of the finished word count: `begin` sets the
    // start values at once; `finish` sets the end values, which the widget
    // animates to (count-up for the count and the mark, the arrival spring
    // for the drop unless Reduce Motion is on).
    void beginGreeting(std::optional<PillSymbolPlan::DoneWords> words, bool reduceMotion);
    void finishGreeting(std::optional<PillSymbolPlan::DoneWords> words);

    // The label as drawn: the rolling count in done, else the presentation's.
    std::string labelText(const SessionState& state) const;
    // The waveform's frame inside the capsule for the current state.
    static WaveformWork workFor(const SessionState& state);

    const std::optional<PillPresentation>& shown() const { return shown_; }
    double capsuleWidth() const { return capsuleWidth_; }
    std::int64_t countedWords() const { return countedWords_; }
    double arrivalDrop() const { return arrivalDrop_; }
    bool hasDrawnMark() const { return hasDrawnMark_; }

    // Sizes of the content (points).
    static constexpr double contentHeight = 66;
    static constexpr double capsuleBottomInset = 22;
    static constexpr double markWidth = 40;
    static constexpr double markHeight = 8;
    static constexpr double arrivalDropPoints = 3;

private:
    std::optional<PillPresentation> shown_;
    double capsuleWidth_ = PillMetrics::minimumWidth;
    std::int64_t countedWords_ = 0;
    double arrivalDrop_ = 0;
    bool hasDrawnMark_ = false;
};

} // namespace quillotte
