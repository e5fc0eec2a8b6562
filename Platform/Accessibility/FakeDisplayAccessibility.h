#pragma once

#include "Platform/Accessibility/DisplayAccessibility.h"

namespace quillotte::platform {

// Display settings a test sets; each change is reported as the desktop's.
class FakeDisplayAccessibility final : public DisplayAccessibility {
public:
    DisplayPreferences current() const override { return preferences_; }
    void setOnChange(std::function<void()> onChange) override { onChange_ = std::move(onChange); }
    void set(DisplayPreferences preferences);

private:
    DisplayPreferences preferences_;
    std::function<void()> onChange_;
};

} // namespace quillotte::platform
