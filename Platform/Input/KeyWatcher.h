#pragma once

#include "DictationCore/Support/Duration.h"
#include "Platform/Input/KeyEvent.h"

#include <functional>

namespace quillotte::platform {

// One watch of the whole keyboard, driven by one thread of its owner: that
// thread calls runSlice again and again; every other member but wake() is
// called only from it.
class KeyWatcher {
public:
    // Returns true to pass the event on, false to hold it back from every
    // other application (honoured only where canSwallow()).
    using Handler = std::function<bool(const KeyEvent&)>;

    virtual ~KeyWatcher() = default;

    // Waits at most `slice` and hands every key event that arrives, in order,
    // to `handle` on the calling thread. Returns after a batch of events,
    // after wake(), or when the slice is over.
    virtual void runSlice(Duration slice, const Handler& handle) = 0;
    // Whether the watch still works (a lost connection or device does not).
    virtual bool isEnabled() = 0;
    // Tries to make a watch that stopped working work again; true when it
    // does. Key changes missed meanwhile are reported as flagsChanged
    // events through the next runSlice.
    virtual bool enable() = 0;
    // Any thread: makes a waiting runSlice return soon. Never blocks.
    virtual void wake() = 0;
    // Whether events can be held back at all (a listen-only watch cannot).
    virtual bool canSwallow() const = 0;
    // Posts one press and release of a key that gives nothing, which the
    // watch itself does not report, so that applications do not take a
    // modifier held now for one pressed and released alone (an Alt that
    // opens a menu). Where keys cannot be posted it does nothing.
    virtual void maskLoneModifier() {}
};

} // namespace quillotte::platform
