/*
 * Turns settings and services into the parts and texts the environment needs: the text inserters,
 * the capture options and the trigger's hint line. The functions keep no state of their own, so
 * each result reflects the settings at the moment of the call. A later change of a setting needs a
 * new call, or another route, to reach what was built from it.
 */
#include "ZudavavozIze/App/AppEnvironment.h"

#include "DictationCore/Hotkey/TriggerKeyName.h"
#include "ZudavavozIze/Insertion/AccessibilityInserter.h"
#include "ZudavavozIze/Insertion/CopyOnlyInserter.h"
#include "ZudavavozIze/Insertion/PasteboardInserter.h"
#include "ZudavavozIze/Insertion/TypedUnicodeInserter.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

std::vector<std::shared_ptr<TextInserter>> AppEnvironment::makeInserters(const AppSettings& settings,
                                                                         const AppServices& s) {
    // One gate, made from the text fields and the keyboard, goes to the first three inserters; the
    // copy-only one takes none. The service pointers used here are dereferenced unchecked, so they
    // must be set before the call.
    const AccessibilityGate gate(*s.textFields, *s.keyboard);
    platform::Workspace& workspace = *s.workspace;
    return {
        std::make_shared<AccessibilityInserter>(gate, *s.pool),
        std::make_shared<PasteboardInserter>(
            PasteboardInserter::Services{*s.pasteboard, *s.keys, workspace, gate, *s.main, *s.pool, *s.continuousClock},
            PasteboardInserter::restoreDelayFromSetting(settings.pasteRestoreDelayMilliseconds.get()),
            milliseconds(500)),
        std::make_shared<TypedUnicodeInserter>(*s.keys, gate, *s.pool, *s.blocking, *s.continuousClock,
                                               milliseconds(4)),
        std::make_shared<CopyOnlyInserter>(*s.pasteboard, *s.main),
    };
}

AudioCaptureEngine::Options AppEnvironment::captureOptions(const AppSettings& settings) {
    AudioCaptureEngine::Options options;
    options.alwaysReady = settings.alwaysReady.get();
    // The pre-roll fits inside the ring: 450 ms of the 1000 ms it holds.
    options.preRoll = milliseconds(450);
    options.ringCapacity = seconds(1);
    options.voiceProcessing = settings.focusOnMyVoice.get();
    options.inputDeviceUID = preferredInputDeviceUID(settings);
    options.buildsVoiceProcessingUnitDuringDictation = false;
    options.ringWarmWindow = Duration{};
    return options;
}

std::optional<std::string> AppEnvironment::preferredInputDeviceUID(const AppSettings& settings) {
    const std::string& uid = settings.inputDeviceUID.get();
    // An empty setting means no device was chosen, which callers see as an absent value rather
    // than an empty identifier.
    if (uid.empty()) return std::nullopt;
    return uid;
}

// The checks run in order and the first match gives the text. A reason of "no keyboard" yields
// "The trigger is not running: no keyboard".
std::string AppEnvironment::triggerHintText(const std::string& triggerName,
                                            const HotkeyMonitorAvailability& availability) {
    if (availability.is<HotkeyMonitorAvailability::NeedsRestartToTypeIntoOtherApps>())
        return "Restart Quillotte to finish setting up";
    if (availability.is<HotkeyMonitorAvailability::MissingInputMonitoringPermission>())
        return "Turn on Input Monitoring first";
    // A trigger that could not be started says why, rather than promising a
    // key that nothing listens to.
    if (const auto* unavailable = availability.getIf<HotkeyMonitorAvailability::Unavailable>();
        unavailable && !unavailable->reason.empty())
        return "The trigger is not running: " + unavailable->reason;
    // Everything else ends here, including an unavailable trigger whose reason is empty.
    return "Hold " + triggerName + " to dictate";
}

std::string AppEnvironment::triggerHint() const {
    // No recorded problem counts as available, so the hint then names the key to hold.
    return triggerHintText(TriggerKeyName::of(settings_.triggerDescriptor()),
                           hotkeyProblem.get().value_or(HotkeyMonitorAvailability::available()));
}

} // namespace quillotte
