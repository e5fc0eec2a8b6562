#pragma once

#include <string_view>

namespace quillotte::platform {

// The places of the desktop's settings the application sends the user to.
enum class SettingsPage { microphone, soundInput, inputMonitoring, accessibility, keyboard, privacyAndSecurity };

// Opens the desktop's own settings at a page where it has one, and
// otherwise a short help page that says what to do. Main thread.
class SettingsPages {
public:
    virtual ~SettingsPages() = default;
    // True when the page was handed to another program to show.
    virtual bool open(SettingsPage page) = 0;
};

} // namespace quillotte::platform
