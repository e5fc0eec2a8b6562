#pragma once

#include "Platform/Desktop/MotionPreference.h"

#include <atomic>
#include <functional>

namespace quillotte::platform {

// A desktop whose animation setting the test sets.
class FakeMotionPreference final : public MotionPreference {
public:
    bool reducesMotion() const override { return reduces.load(); }
    void setOnChange(std::function<void()> onChange) override { onChange_ = std::move(onChange); }
    // Changes the setting as the desktop would, and tells of it.
    void set(bool reducesMotion) {
        reduces = reducesMotion;
        if (onChange_) onChange_();
    }
    std::atomic<bool> reduces{false};

private:
    std::function<void()> onChange_;
};

} // namespace quillotte::platform
