/*
 * Derives the symbol's animation and the finished word count from the session state alone, keeping
 * nothing between calls.
 */
#include "DictationUI/Pill/PillSymbolPlan.h"

#include "DictationUI/Pill/PillPresentation.h"

namespace quillotte::PillSymbolPlan {

PillSymbolEffect effect(const SessionState& state, PillSymbolEffect requested) {
    if (state.is<SessionState::Done>()) return PillSymbolEffect::drawOn;
    // The state's own effect wins here; the requested one counts only when neither state matches.
    if (state.is<SessionState::BlockedInsertion>()) return PillSymbolEffect::bounceOnce;
    return requested;
}

std::optional<DoneWords> doneWords(const SessionState& state) {
    const auto* done = state.getIf<SessionState::Done>();
    if (!done) return std::nullopt;
    return DoneWords{done->wordCount, PillPresentation::wordUnit(done->wordCount)};
}

} // namespace quillotte::PillSymbolPlan
