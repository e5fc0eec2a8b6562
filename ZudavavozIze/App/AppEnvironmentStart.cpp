/*
 * Brings a built environment to life and keeps it in step with the system. start runs once and
 * launches the coordinator, the settings-dependent jobs, the trigger and the observers. Events
 * from other threads, such as a wake or a failed model check, are posted to the main executor and
 * reach the environment through a weak pointer.
 */
#include "ZudavavozIze/App/AppEnvironment.h"

#include "DictationCleanup/ModelCleanup/AppleOnDeviceCleanupEngine.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "ZudavavozIze/App/HistoryRetentionService.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <fmt/format.h>

namespace quillotte {

// The flag makes a second call harmless. The coordinator starts before the trigger, and the two
// steps that write settings or stored rows run only if the options allow writing.
void AppEnvironment::start() {
    if (started_) return;
    started_ = true;
    coordinator_->start();
    tellSettingsReset();
    if (options_.writesSettings) {
        seedInsertionDenyListIfNeeded();
        migrateDeviceKind();
    }
    reloadSpeakerProfile();
    startPersonalization();
    if (retention_) retention_->start();
    if (options_.startsTrigger) startTrigger();
    observeWake();
    observeSession();
    bindAudioDucker();
    if (pill_->showsRestingIndicator()) pill_->showRestingIndicator();
    whisperModelDownloads_->refresh();
    warmUpSpeechEngine(true, speechEngine.get());
    log_.notice("started, build %{public}s, speech %{public}s, cleanup %{public}s", std::string("Direct (release)"),
                speechEngine.get()->identifier(), cleanupEngine.get()->identifier());
    observeLoginSetting();
    checkCleanupModel();
}

void AppEnvironment::checkCleanupModel() {
    std::shared_ptr<CleanupEngine> engine = cleanupEngine.get();
    // Only the on-device engine has a model to load, so for other clean-up engines there is
    // nothing to check.
    if (!std::dynamic_pointer_cast<AppleOnDeviceCleanupEngine>(engine)) return;
    spawnDetached(*services_.pool, cleanupModelCheck(weak_from_this(), std::move(engine), services_.main),
                  Priority::utility);
}

// Loading the model is the model's own (blocking) work; a file that does
// not load is said once at start, not only at each dictation's fallback.
Task<void> AppEnvironment::cleanupModelCheck(Weak weak, std::shared_ptr<CleanupEngine> engine, MainExecutor* main) {
    auto onDevice = std::dynamic_pointer_cast<AppleOnDeviceCleanupEngine>(engine);
    platform::LanguageModelAvailability availability = co_await onDevice->modelAvailability();
    const platform::LanguageModelAvailability::Unavailable* unavailable = availability.unavailableCase();
    if (!unavailable) co_return;
    // The detailed text is preferred; the name of the reason stands in when there is none.
    const std::string why =
        unavailable->detail.empty() ? std::string(caseName(unavailable->reason)) : unavailable->detail;
    const std::string line = "The clean-up model did not load: " + why;
    std::function<void()> tell = [weak, line] {
        auto self = weak.lock();
        if (!self) return;
        self->log_.error("%{public}s", line);
        self->cleanupProblem.set(line);
    };
    // The check runs on the pool, so the log line and the observable problem text are set after a
    // hop to the main executor.
    co_await on(*main, std::move(tell));
}

void AppEnvironment::tellSettingsReset() {
    std::string told;
    for (const platform::JsonFileUserDefaults::MovedAside& moved :
         platform::JsonFileUserDefaults::takeFilesMovedAside()) {
        const std::string line = fmt::format(
            "Quillotte could not read its settings, so they are back at their defaults. The old file is {}.",
            moved.movedTo.string());
        log_.error("%{public}s", line);
        // The line feed is put in front of each line but the first, so two files give "A\nB" in a
        // single notice.
        told += (told.empty() ? "" : "\n") + line;
    }
    if (!told.empty()) settingsNotice.set(told);
}

void AppEnvironment::observeWake() {
    // The flag keeps a second call from installing the handler again, and without a wake source it
    // stays false.
    if (isObservingWake.get() || !services_.wake) return;
    Weak weak = weak_from_this();
    MainExecutor* main = services_.main;
    // Told on the bus's thread; the handling is the main executor's.
    services_.wake->setWakeHandler([weak, main] {
        main->post([weak] {
            if (auto self = weak.lock()) self->handleWake();
        });
    });
    isObservingWake.set(true);
}

// With the setting on, the running executable is registered at each call, even if an item is
// already there. With it off, an item is removed only when one is registered. Failures are logged
// and the setting is left alone.
void AppEnvironment::applyLoginItem() {
    platform::LoginItem* item = services_.loginItem.get();
    if (!item || !services_.launcher) return;
    if (settings_.launchAtLogin.get()) {
        if (auto made = item->registerExecutable(services_.launcher->currentExecutable()); !made)
            log_.error("could not add the login item: %{public}s", made.error());
    } else if (item->isRegistered()) {
        if (auto removed = item->unregister(); !removed)
            log_.error("could not remove the login item: %{public}s", removed.error());
    }
}

// Each pass applies the current value and then tracks it. A change posts this method to the main
// executor again, which applies the new value and renews the tracking.
void AppEnvironment::observeLoginSetting() {
    applyLoginItem();
    Weak weak = weak_from_this();
    MainExecutor* main = services_.main;
    trackObservation([this] { return settings_.launchAtLogin.get(); },
                     [weak, main] {
                         main->post([weak] {
                             if (auto self = weak.lock()) self->observeLoginSetting();
                         });
                     });
}

} // namespace quillotte
