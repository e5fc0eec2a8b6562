/*
 * Times how long a view has held back: the first held call to holds notes the moment, later calls
 * measure from it, and a state with no text on its way clears it.
 */
#include "ZudavavozIze/Session/ViewCatchUp.h"

namespace quillotte {

bool ViewCatchUp::textIsOnItsWay(const SessionState& state) {
    return state.is<SessionState::Transcribing>() || state.is<SessionState::Refining>() ||
           state.is<SessionState::Inserting>() || state.is<SessionState::RawFallback>();
}

bool ViewCatchUp::holds(const SessionState& state, ContinuousClock* clock) {
    if (!clock || !textIsOnItsWay(state)) {
        heldSince_.reset();
        return false;
    }
    const Instant now = clock->now();
    // Only the first held call sets the start, so neither repeated calls nor a change of stage
    // extends the hold: begun at 0 ms, it still holds at 249 ms but not at 250.
    if (!heldSince_) heldSince_ = now;
    return now - *heldSince_ < longestHold;
}

std::optional<Instant> ViewCatchUp::dueAt() const {
    if (!heldSince_) return std::nullopt;
    return *heldSince_ + longestHold;
}

} // namespace quillotte
