#pragma once

#include <functional>

namespace quillotte::platform {

// The desktop's wish for less motion: the views' Reduce Motion. Read when
// the views' environment is built; any thread. A change is told on the main
// thread.
class MotionPreference {
public:
    virtual ~MotionPreference() = default;
    // True when the desktop asks applications to leave out decorative motion.
    virtual bool reducesMotion() const = 0;
    // `onChange` runs on the main thread after the setting changed; a desktop
    // that cannot tell never calls it.
    virtual void setOnChange(std::function<void()> onChange) { (void)onChange; }
};

} // namespace quillotte::platform
