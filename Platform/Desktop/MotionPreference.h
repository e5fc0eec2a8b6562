#pragma once

namespace quillotte::platform {

// The desktop's wish for less motion: the views' Reduce Motion. Read when
// the views' environment is built; any thread.
class MotionPreference {
public:
    virtual ~MotionPreference() = default;
    // True when the desktop asks applications to leave out decorative motion.
    virtual bool reducesMotion() const = 0;
};

} // namespace quillotte::platform
