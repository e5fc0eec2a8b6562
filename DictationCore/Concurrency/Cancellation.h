#pragma once

#include "DictationCore/Support/Cancelled.h"

#include <tl/expected.hpp>

#include <stop_token>

namespace quillotte {

// Cooperative cancellation of the task the calling thread runs. Outside any
// task nothing is ever cancelled.
bool isCancelled();
[[nodiscard]] tl::expected<void, Cancelled> checkCancellation();
std::stop_token currentStopToken();

} // namespace quillotte
