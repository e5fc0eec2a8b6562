/*
 * Stores the new preferences before telling the listener, and stays silent when nothing changed.
 */
#include "Platform/Accessibility/FakeDisplayAccessibility.h"

namespace quillotte::platform {

void FakeDisplayAccessibility::set(DisplayPreferences preferences) {
    if (preferences == preferences_) return;
    preferences_ = preferences;
    if (onChange_) onChange_();
}

} // namespace quillotte::platform
