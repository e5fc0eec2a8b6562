#include "ZudavavozIze/App/DictationAppDelegate.h"
#include "ZudavavozIze/App/EditByVoiceAssembly.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationUI/Guide/QuibRig.h"
#include "ZudavavozIze/App/GuideLogging.h"
#include "ZudavavozIze/Formatting/StoreCustomKinds.h"
#include "ZudavavozIze/Insertion/PasteboardInserter.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <future>

namespace quillotte {

namespace {

// The program name of a process, from /proc, in place of a bundle identifier; none when it cannot be read.
std::optional<std::string> programOf(std::int32_t process) {
    std::ifstream comm("/proc/" + std::to_string(process) + "/comm");
    std::string name;
    if (!comm || !std::getline(comm, name) || name.empty()) return std::nullopt;
    return name;
}

} // namespace

DictationAppDelegate::DictationAppDelegate(SettingsStore store, AppServices services,
                                           std::shared_ptr<platform::SingleInstance> instance, Shell shell,
                                           AppEnvironment::Options options)
    : settings_(std::make_unique<AppSettings>(std::move(store))),
      environment_(AppEnvironment::make(*settings_, std::move(services), options)), instance_(std::move(instance)),
      shell_(std::move(shell)) {}

bool DictationAppDelegate::applicationDidFinishLaunching() {
    // No activation policy to set: a Linux desktop has no Dock icon to hide.
    if (launchHandled_) return true;
    // A test host runs the application object only to host its tests: none of the launch work.
    if (environment_->services().runsUnderTestHost) return true;
    // One instance per session through a D-Bus name, in place of the running applications' bundle identifiers.
    if (instance_) {
        MainExecutor* main = environment_->services().main;
        DictationAppDelegate* self = this;
        instance_->setReopenHandler([main, self](const platform::SingleInstance::ReopenRequest& request) {
            main->post([self, sender = request.senderProcess, settings = request.showsSettings] {
                if (settings && self->shell_.showSettings) {
                    self->log_.notice("reopen for the settings");
                    self->shell_.showSettings();
                    return;
                }
                const bool visible = self->shell_.visibleWindowCount && self->shell_.visibleWindowCount() > 0;
                self->applicationShouldHandleReopen(visible, sender);
            });
        });
        const platform::SingleInstance::Claim claim = instance_->claim();
        if (claim == platform::SingleInstance::Claim::heldByStranger) launchRefusal_ = instance_->problem();
        if (claim == platform::SingleInstance::Claim::otherInstance || launchRefusal_) {
            if (shell_.terminate) shell_.terminate();
            return false;
        }
    }
    launchHandled_ = true;
    // Before any window can draw the guide.
    GuideLogging::install();
    environment_->setup().setLaunchFinished();
    EditByVoiceAssembly::announceEditChord(environment_->services(), environment_->settings());
    environment_->start();
    wireServices();
    EditByVoiceAssembly::start({environment_->services(), environment_->settings(), environment_->engineServices(),
                                environment_->coordinator(), environment_->personalization(),
                                environment_->store().personalizationStore(), environment_->viewEnvironment()});
    if (shell_.applyPresentation) shell_.applyPresentation();
    environment_->setup().resumeSetupAfterLaunch();
    log_.notice("launched, onboarding completed %{bool,public}d", settings_->hasCompletedOnboarding.get());
    // Asking whether the rig loads reads it; otherwise the first guide reads it.
    if (log_.isEnabled(platform::LogLevel::info)) {
        const bool rigLoaded = QuibRig::preload();
        log_.info("guide: Show Quib %{bool,public}d, rig loaded %{bool,public}d", settings_->showsGuide.get(),
                  rigLoaded);
    }
    return true;
}

void DictationAppDelegate::wireServices() {
    auto slot = std::make_shared<ToneOverrideSlot>();
    // The center's construction assigns it the slot's tone, which refreshes the slot once.
    formatting_ = std::make_unique<AppFormattingCenter>(slot);
    std::weak_ptr<DictationSessionCoordinator> coordinator = environment_->coordinator();
    formattingWiring_ =
        FormattingCleanupWiring::make(*environment_->services().main, environment_->cleanup().cleanupEngine, slot,
                                      [coordinator](std::shared_ptr<CleanupEngine> engine) {
                                          if (auto c = coordinator.lock()) c->setCleanupEngine(std::move(engine));
                                      });
    formattingWiring_->installFormattingCleanup();
    formattingWiring_->observeFormattingCleanup();
    // Without a store there are no own kinds to read.
    std::shared_ptr<CustomKindsReading> kinds;
    if (environment_->store().personalizationStore())
        kinds = std::make_shared<StoreCustomKinds>(environment_->store().personalizationStore());
    spawnDetached(*environment_->services().main,
                  [](AppFormattingCenter* center, std::shared_ptr<CustomKindsReading> from) -> Task<void> {
                      co_await center->reloadCustomKinds(std::move(from));
                  }(formatting_.get(), std::move(kinds)));
}

void DictationAppDelegate::applicationDidBecomeActive() {
    log_.notice("became active");
    environment_->permissions().appDidBecomeActive();
    environment_->setup().resumeSetupAfterLaunch();
}

void DictationAppDelegate::applicationWillTerminate() {
    // A paste's clipboard still to come back comes back now, while the
    // clipboard is still ours: after the process it would be the dictated
    // text that a clipboard manager keeps, not the user's own.
    if (const std::shared_ptr<platform::Pasteboard>& pasteboard = environment_->services().pasteboard)
        PasteboardInserter::restorePendingNow(*pasteboard);
    // The process ends right after: wait for the volume to be put back, but
    // not for ever on a sound server that stopped answering.
    const std::shared_ptr<AudioDucker>& ducker = environment_->audioDucker();
    auto restored = std::make_shared<std::promise<void>>();
    std::future<void> done = restored->get_future();
    ducker->executor().post([ducker, restored] {
        ducker->restoreOutput();
        ducker->restoreDeferredOutputs();
        restored->set_value();
    });
    if (done.wait_for(std::chrono::seconds(5)) != std::future_status::ready)
        log_.error("the sound server did not answer, the volume may stay turned down");
    // Dictations whose history row could not be saved are said, not dropped
    // without a word.
    if (const std::optional<std::string> lost = environment_->store().settleBeforeQuit())
        std::fprintf(stderr, "quillotte: %s\n", lost->c_str());
}

bool DictationAppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows,
                                                         std::optional<std::int32_t> senderProcess) {
    std::string process = "unknown";
    std::string application = "unknown";
    if (senderProcess) {
        process = std::to_string(*senderProcess);
        if (auto program = programOf(*senderProcess)) application = *program;
    }
    const std::int64_t visible = shell_.visibleWindowCount ? shell_.visibleWindowCount() : 0;
    log_.notice("reopen, visible windows %ld/%{bool}d, mode %{public}s, sender %{public}s %{public}s",
                static_cast<long>(visible), hasVisibleWindows, caseName(settings_->presentationMode.get()), process,
                application);
    // No platform reopen handling runs after the answer here: the shell shows the running application itself.
    // A menu-bar application has no main window to bring forward; it shows
    // itself from its tray icon.
    if (shell_.showItself) return shell_.showItself(hasVisibleWindows);
    return hasVisibleWindows;
}

} // namespace quillotte
