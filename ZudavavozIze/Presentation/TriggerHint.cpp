#include "ZudavavozIze/Presentation/TriggerHint.h"

namespace quillotte {

std::string TriggerHint::text(const std::string& triggerName, const HotkeyMonitorAvailability& availability) {
    if (availability.is<HotkeyMonitorAvailability::NeedsRestartToTypeIntoOtherApps>())
        return "Restart Quillotte to finish setting up";
    if (availability.is<HotkeyMonitorAvailability::MissingInputMonitoringPermission>())
        // Not "Turn on Input Monitoring": no Linux desktop has a setting of that name.
        return "Let Quillotte read the keyboard first";
    // Says why, not "Hold ...": a key that nothing listens to would be a failure shown as success.
    if (const auto* unavailable = availability.getIf<HotkeyMonitorAvailability::Unavailable>();
        unavailable && !unavailable->reason.empty())
        return "The trigger is not running: " + unavailable->reason;
    return "Hold " + triggerName + " to dictate";
}

} // namespace quillotte
