/*
 * Turns the settings as they stand at the call into the text inserters and the options for audio
 * capture. Neither function keeps anything, so a setting changed later shows only in what is made
 * by a further call.
 */
#include "ZudavavozIze/App/EnvironmentFactories.h"

#include "ZudavavozIze/Insertion/AccessibilityGate.h"
#include "ZudavavozIze/Insertion/AccessibilityInserter.h"
#include "ZudavavozIze/Insertion/CopyOnlyInserter.h"
#include "ZudavavozIze/Insertion/PasteboardInserter.h"
#include "ZudavavozIze/Insertion/TypedUnicodeInserter.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/Settings/InputDevicePreference.h"

namespace quillotte {

std::vector<std::shared_ptr<TextInserter>> EnvironmentFactories::makeInserters(const AppSettings& settings,
                                                                               const AppServices& s) {
    const AccessibilityGate gate(*s.textFields, *s.keyboard);
    platform::Workspace& workspace = *s.workspace;
    // Runs from accessibility through pasting and typed characters to copying. The last is handed
    // neither the gate nor the keys.
    return {
        std::make_shared<AccessibilityInserter>(gate, *s.pool),
        std::make_shared<PasteboardInserter>(
            PasteboardInserter::Services{*s.pasteboard, *s.keys, workspace, gate, *s.main, *s.pool, *s.continuousClock},
            PasteboardInserter::restoreDelayFromSetting(settings.pasteRestoreDelayMilliseconds.get()),
            milliseconds(500)),
        std::make_shared<TypedUnicodeInserter>(*s.keys, gate, *s.pool, *s.blocking, *s.continuousClock,
                                               milliseconds(4)),
        std::make_shared<CopyOnlyInserter>(*s.pasteboard, *s.main, InsertionStrategy::copyOnly, s.continuousClock,
                                           &workspace),
    };
}

AudioCaptureEngine::Options EnvironmentFactories::captureOptions(const AppSettings& settings) {
    AudioCaptureEngine::Options options;
    options.alwaysReady = settings.alwaysReady.get();
    // The pre-roll is kept shorter than the ring: 450 ms against 1 s leaves 550 ms. Change the two
    // together.
    options.preRoll = milliseconds(450);
    options.ringCapacity = seconds(1);
    options.voiceProcessing = settings.focusOnMyVoice.get();
    options.inputDeviceUID = preferredInputDeviceUID(settings);
    // Stays off even when focusOnMyVoice turns voice processing on above.
    options.buildsVoiceProcessingUnitDuringDictation = false;
    options.ringWarmWindow = AudioCaptureEngine::zeroDuration;
    return options;
}

} // namespace quillotte
