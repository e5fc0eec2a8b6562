#include "ZudavavozIze/Presentation/PresentationSettingsSection.h"

#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

std::vector<PresentationSettingsSection::RadioRow> PresentationSettingsSection::radioRows() const {
    const AppPresentationMode mode = settings_.presentationMode.get();
    // A Linux desktop shows a tray icon and a taskbar entry: it has no menu bar icon and no Dock.
    return {
        {AppPresentationMode::menuBarPanel, "Tray icon with a panel",
         "Click the icon to open Quillotte. No taskbar entry.", mode == AppPresentationMode::menuBarPanel},
        {AppPresentationMode::dockWindow, "Taskbar entry with a window", "Quillotte opens like any other app.",
         mode == AppPresentationMode::dockWindow},
    };
}

PresentationSettingsSection::SwitchRow PresentationSettingsSection::keepIconSwitch() const {
    return {keepIconTitle, settings_.keepsMenuBarIconInDock.get(),
            settings_.presentationMode.get() == AppPresentationMode::dockWindow};
}

void PresentationSettingsSection::choose(AppPresentationMode mode) { settings_.presentationMode = mode; }

void PresentationSettingsSection::setKeepsIcon(bool on) {
    if (!keepIconSwitch().isEnabled) return;
    settings_.keepsMenuBarIconInDock = on;
}

} // namespace quillotte
