#pragma once

#include "DictationCore/Pill/PillAppearance.h"
#include "DictationCore/Pill/WaveformSampleBuffer.h"
#include "DictationUI/Motion/DrawnPose.h"
#include "DictationUI/Pill/WaveformSweep.h"

#include <string>
#include <string_view>

namespace quillotte {

// What the edit-by-voice card shows, read from the edit's controller: the
// phase, its line of text, the start of the selection, the whole selection on
// request, the Revert button, and the input levels. Without Qt.
struct EditByVoicePanelContent {
    enum class Phase { idle, noSelection, listening, rewriting, replaced, done, failed };

    Phase phase = Phase::idle;
    std::string statusText;
    std::string preview;
    std::string selection;
    bool showsPreviewCard = false;
    bool canRevert = false;
    WaveformSampleBuffer waveform{14};

    std::string_view symbolName() const;
    // Invisible, the waveform still takes its place in the row.
    bool showsWaveform() const { return phase == Phase::listening || phase == Phase::rewriting; }
    bool waveformIsActive() const { return phase == Phase::listening; }
    WaveformWork waveformWork() const { return phase == Phase::rewriting ? WaveformWork::writing : WaveformWork::none; }
    bool showsFullText() const { return showsPreviewCard && !selection.empty(); }
    std::string accessibilityLabel() const { return "Edit by voice. " + statusText; }

    friend bool operator==(const EditByVoicePanelContent&, const EditByVoicePanelContent&) = default;
};

// The card's fixed measures, in points.
namespace EditByVoicePanelMetrics {
inline constexpr double outerMargin = 8;
inline constexpr double horizontalInset = 14;
inline constexpr double verticalInset = 10;
inline constexpr double rowSpacing = 8;
inline constexpr double stackSpacing = 6;
// The whole selection's text; its box adds the padding on every side.
inline constexpr double fullTextMaxWidth = 420;
inline constexpr int fullTextMaxLines = 6;
inline constexpr double fullTextLineSpacing = 6;
inline constexpr double fullTextPadding = 8;
inline constexpr double initialWidth = 320;
inline constexpr double initialHeight = 64;
inline constexpr double bottomGap = 76;
inline constexpr double hiddenScale = 0.92;
inline constexpr double hiddenDrop = 8;
} // namespace EditByVoicePanelMetrics

// How the card stands as it comes and goes: `shown` runs from 0 (hidden:
// shrunk to 0.92 about its centre, 8 points lower, transparent) to 1 (at
// rest). A spring may carry it a little past 1; the opacity stops at 1.
namespace EditByVoiceCardPose {
DrawnPose at(double shown);
} // namespace EditByVoiceCardPose

} // namespace quillotte
