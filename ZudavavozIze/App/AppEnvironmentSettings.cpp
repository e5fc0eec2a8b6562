#include "ZudavavozIze/App/AppEnvironment.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

void AppEnvironment::switchSpeechEngine() {
    if (pill_->appearance() != settings_.pillAppearance.get()) pill_->setAppearance(settings_.pillAppearance.get());

    const bool whisperModelFound = services_.whisperModels && services_.whisperModels->modelFolder().has_value();
    // Compared with what the factory would build, so an unchanged choice
    // never rebuilds (and warms) the engine again.
    if (settings_.effectiveSpeechEngineIdentifier(whisperModelFound) != speechEngine.get()->identifier()) {
        std::shared_ptr<SpeechEngine> engine = makeSpeechEngine(settings_, engineServices());
        speechEngine.set(engine);
        coordinator_->setSpeechEngine(engine);
        log_.notice("speech engine switched to %{public}s", engine->identifier());
        warmUpSpeechEngine(false, engine);
        // No personalization coordinator yet to hand the engine to.
    }

    coordinator_->applyCaptureSettings();

    const TriggerDescriptor descriptor = settings_.triggerDescriptor();
    const bool swallows = settings_.swallowsTriggerEvent.get();
    spawnDetached(*services_.main, [](Weak weak, std::shared_ptr<EventTapHotkeyMonitor> monitor,
                                      TriggerDescriptor d, bool swallow) -> Task<void> {
        co_await monitor->update(std::move(d), swallow);
        // A trigger that never started is started now, with the new settings.
        auto self = weak.lock();
        if (self && self->triggerFailure_ && self->options_.startsTrigger) self->startTrigger();
    }(weak_from_this(), hotkeyMonitor_, descriptor, swallows));
}

void AppEnvironment::reloadSpeakerProfile() {
    // The speaker profile is kept in the personalization store; without one
    // the clean-up engine keeps the profile it was built with.
    if (!hasStore()) return;
}

} // namespace quillotte
