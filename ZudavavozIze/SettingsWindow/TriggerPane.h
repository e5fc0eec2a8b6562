#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Hotkey/HotkeyMonitorAvailability.h"
#include "ZudavavozIze/Presentation/SystemSettingsLink.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace quillotte {

class AppSettings;
class ChordRecorderRow;

// The Trigger pane: the key that starts a dictation (with the chord
// recorder for a chord), how long to hold it, the edit-by-voice chord and
// why it is not running, and the always-open microphone. Writes settings
// only; the settings window hands them to the trigger when it goes away.
// Main thread.
class TriggerPane final : public QWidget {
public:
    struct Services {
        AppSettings* settings = nullptr;
        // The edit-by-voice service's problem; none before the service exists.
        Observable<std::optional<HotkeyMonitorAvailability>>* editByVoiceProblem = nullptr;
        std::function<void(SystemSettingsLink)> openSettings;
        // Whether the desktop binds the trigger as its shortcut; absent: no.
        std::function<bool()> triggerIsDesktopShortcut;
    };

    explicit TriggerPane(Services services, QWidget* parent = nullptr);
    ~TriggerPane() override;

    // The chord recorder while the trigger is a chord, else nullptr.
    ChordRecorderRow* chordRecorder() const;

private:
    void redrawStart();
    void redrawEditChord();
    Services s_;
    class Parts;
    std::unique_ptr<Parts> p_;
};

} // namespace quillotte
