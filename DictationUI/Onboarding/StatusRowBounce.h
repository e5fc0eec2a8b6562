#pragma once

#include <cstdint>

namespace quillotte {

// The status row's bounce: one more for every grant that arrives while the
// row is on screen with Reduce Motion off; a row made granted starts at 0.
struct StatusRowBounce {
    bool isGranted = false;
    std::int64_t bounce = 0;
    // True when the check mark bounces now.
    bool update(bool granted, bool reduceMotion);
};

} // namespace quillotte
