#pragma once

#include <chrono>
#include <functional>

namespace quillotte::testing {

// Runs the Qt event loop of the test process until `condition` holds (true)
// or `timeout` of real time has passed (false). Between looks it waits for
// the next event, a few milliseconds at most; the pass criterion is the
// condition, never the time waited.
bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(30));

} // namespace quillotte::testing
