#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Subscription.h"
#include "ZudavavozIze/SettingsWindow/SettingsPane.h"

#include <functional>
#include <vector>

namespace quillotte {

class AppSettings;

// What the settings window does besides drawing: it opens on the pane last
// chosen, writes every new choice at once, hands microphone settings to the
// running session while it is shown, and has the settings re-applied to the
// long-lived objects when it goes away. Main thread.
class SettingsWindowModel {
public:
    enum class Presentation { window, sheet };

    // The running objects the window reaches; any may be left empty.
    struct Hooks {
        // The session coordinator re-reads its capture settings.
        std::function<void()> applyCaptureSettings;
        // The speech engine, trigger and edit by voice take up the settings.
        std::function<void()> reapplySettings;
        // "settings window appeared", in the category "Settings".
        std::function<void()> logAppeared;
        // The open-window count of the activation policy, raised or lowered.
        std::function<void()> windowOpened;
        std::function<void()> windowClosed;
    };

    SettingsWindowModel(AppSettings& settings, Presentation presentation, Hooks hooks);
    ~SettingsWindowModel();

    Presentation presentation() const { return presentation_; }
    const Observable<SettingsPane>& selection() const { return selection_; }
    Observable<SettingsPane>& selection() { return selection_; }
    void select(SettingsPane pane);

    // The window came on screen: the stored pane is selected (general when
    // it names none) and the microphone settings are watched.
    void appear();
    // The window went away (each appear() is matched by at most one).
    void disappear();
    bool isShown() const { return shown_; }

private:
    AppSettings& settings_;
    Presentation presentation_;
    Hooks hooks_;
    Observable<SettingsPane> selection_{SettingsPane::general};
    std::vector<Subscription> watches_;
    bool shown_ = false;
};

} // namespace quillotte
