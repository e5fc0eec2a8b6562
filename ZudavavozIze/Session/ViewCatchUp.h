#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Session/SessionState.h"
#include "DictationCore/Support/Duration.h"

#include <optional>

namespace quillotte {

// While a dictation's text is on its way (from the trigger's release until
// it is in), the main thread carries the session from one stage to the
// next, and each stage would wait behind whatever a view lays out and
// draws there. A view that follows the session holds its redraw back then
// and catches up once the text is in, or once it has held back for
// `longestHold` (a slow engine, whose stage the user should see). One per
// view; main thread.
class ViewCatchUp {
public:
    static constexpr Duration longestHold = milliseconds(250);

    static bool textIsOnItsWay(const SessionState& state);

    // Whether the view holds its redraw back now, in the session's state
    // `state` (read inside the view's tracking, so that the view follows
    // it). Without a clock nothing is held.
    bool holds(const SessionState& state, ContinuousClock* clock);
    // When a redraw held back now is due all the same.
    std::optional<Instant> dueAt() const;

private:
    std::optional<Instant> heldSince_;
};

} // namespace quillotte
