#pragma once

#include <functional>

namespace quillotte::platform {

// What the desktop's accessibility settings ask of the way text and lines
// are drawn. Both are off where the desktop has no such setting.
struct DisplayPreferences {
    bool boldText = false;
    bool increaseContrast = false;
    friend bool operator==(const DisplayPreferences&, const DisplayPreferences&) = default;
};

// The desktop's display accessibility settings. Read from the main thread;
// `onChange` is called there after either setting changes.
class DisplayAccessibility {
public:
    virtual ~DisplayAccessibility() = default;
    virtual DisplayPreferences current() const = 0;
    virtual void setOnChange(std::function<void()> onChange) = 0;
};

} // namespace quillotte::platform
