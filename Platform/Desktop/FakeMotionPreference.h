#pragma once

#include "Platform/Desktop/MotionPreference.h"

#include <atomic>

namespace quillotte::platform {

// A desktop whose animation setting the test sets.
class FakeMotionPreference final : public MotionPreference {
public:
    bool reducesMotion() const override { return reduces.load(); }
    std::atomic<bool> reduces{false};
};

} // namespace quillotte::platform
