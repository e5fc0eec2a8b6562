#pragma once

namespace quillotte {

// What the tray menu's commands do to the running application. Main thread
// only.
class AppCommandTarget {
public:
    virtual ~AppCommandTarget() = default;
    // False when no set-up window can be opened in this build.
    virtual bool openSetupWindow() = 0;
    // False when the grant must be given in the desktop's own settings.
    virtual bool requestInputMonitoring() = 0;
    virtual bool requestAccessibility() = 0;
    // Forgets any set-up step kept for after a restart, then restarts.
    virtual void restartToFinishSetup() = 0;
    virtual void pasteLastTranscript() = 0;
    virtual void togglePause() = 0;
};

} // namespace quillotte
