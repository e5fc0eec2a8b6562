/*
 * Turns the card's phase into the name of its symbol, and its progress between hidden and shown
 * into a pose.
 */
#include "DictationUI/EditByVoice/EditByVoicePanelContent.h"

#include <algorithm>

namespace quillotte {

std::string_view EditByVoicePanelContent::symbolName() const {
    switch (phase) {
    case Phase::idle:
    case Phase::noSelection: return "text.cursor";
    case Phase::listening: return "quote.opening";
    case Phase::rewriting: return "sparkles";
    case Phase::replaced:
    case Phase::done: return "checkmark";
    case Phase::failed: return "exclamationmark.triangle";
    }
    return "text.cursor";
}

DrawnPose EditByVoiceCardPose::at(double shown) {
    namespace M = EditByVoicePanelMetrics;
    // At 0.5 this is scale 0.96, drop 4, opacity 0.5. At 1.1 the scale is 1.008 and the drop -0.8:
    // only the opacity is clamped, so a spring's overshoot stays visible.
    return {M::hiddenScale + (1 - M::hiddenScale) * shown, M::hiddenDrop * (1 - shown), std::clamp(shown, 0.0, 1.0)};
}

} // namespace quillotte
