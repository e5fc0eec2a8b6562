#pragma once

#include <memory>

namespace quillotte {

class AppEnvironment;

// Gives the composition root its set-up window: the opener it calls at
// launch (and the tray's "set up" item calls), over the permission probe,
// the sound server, the desktop's settings pages with the guide card, and
// the session's state for the practice field. Call once, on the main
// thread, before the launch; what it makes lives as long as the process.
void attachOnboarding(const std::shared_ptr<AppEnvironment>& environment);

} // namespace quillotte
