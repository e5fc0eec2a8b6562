/*
 * Carries a settings window from appearing to going away. The shown_ flag makes a repeated
 * appear() or disappear() do nothing, so the hooks for opening and closing stay paired.
 */
#include "ZudavavozIze/SettingsWindow/SettingsWindowModel.h"

#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

SettingsWindowModel::SettingsWindowModel(AppSettings& settings, Presentation presentation, Hooks hooks)
    : settings_(settings), presentation_(presentation), hooks_(std::move(hooks)) {}

// Covers a window destroyed while still shown; after an earlier disappear() this does nothing.
SettingsWindowModel::~SettingsWindowModel() { disappear(); }

void SettingsWindowModel::select(SettingsPane pane) {
    selection_.set(pane);
    settings_.lastSettingsPane = std::string(rawValue(pane));
}

void SettingsWindowModel::appear() {
    if (shown_) return;
    shown_ = true;
    // Set directly and not through select(), so falling back to the general pane does not
    // overwrite the stored name.
    selection_.set(SettingsPanes::fromStoredName(settings_.lastSettingsPane.get()));
    if (presentation_ == Presentation::window) {
        if (hooks_.logAppeared) hooks_.logAppeared();
        if (hooks_.windowOpened) hooks_.windowOpened();
    }
    // One call per change of each, independently.
    auto apply = [this] {
        if (hooks_.applyCaptureSettings) hooks_.applyCaptureSettings();
    };
    watches_.push_back(settings_.focusOnMyVoice.subscribe([apply](const bool&) { apply(); }));
    watches_.push_back(settings_.alwaysReady.subscribe([apply](const bool&) { apply(); }));
    watches_.push_back(settings_.inputDeviceUID.subscribe([apply](const std::string&) { apply(); }));
}

void SettingsWindowModel::disappear() {
    if (!shown_) return;
    shown_ = false;
    // The watches end first, so a setting changed by reapplySettings no longer calls
    // applyCaptureSettings.
    watches_.clear();
    if (hooks_.reapplySettings) hooks_.reapplySettings();
    if (presentation_ == Presentation::window && hooks_.windowClosed) hooks_.windowClosed();
}

} // namespace quillotte
