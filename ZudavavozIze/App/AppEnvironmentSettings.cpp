/*
 * Applies changed settings and a changed speaker profile to the running environment.
 * switchSpeechEngine rebuilds the speech engine only when the effective choice differs, then
 * passes the capture and trigger settings on in either case. reloadSpeakerProfile reads the stored
 * profile in a detached task, splits it into lines and swaps in a clean-up engine built with them.
 */
#include "ZudavavozIze/App/AppEnvironment.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "ZudavavozIze/App/EngineRegistry.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <algorithm>
#include <string_view>

namespace quillotte {

void AppEnvironment::switchSpeechEngine() {
    if (pill_->appearance() != settings_.pillAppearance.get()) pill_->setAppearance(settings_.pillAppearance.get());

    // Without a model store, or without a folder in it, the model counts as not found, and the
    // effective choice is worked out on that basis.
    const bool whisperModelFound = services_.whisperModels && services_.whisperModels->modelFolder().has_value();
    // Compared with what the factory would build, so an unchanged choice
    // never rebuilds (and warms) the engine again.
    if (settings_.effectiveSpeechEngineIdentifier(whisperModelFound) != speechEngine.get()->identifier()) {
        // One engine object goes to the observable, the coordinator, the warm-up and
        // personalization, so all of them work with the same instance.
        std::shared_ptr<SpeechEngine> engine = EngineRegistry::makeSpeechEngine(settings_, engineServices());
        speechEngine.set(engine);
        coordinator_->setSpeechEngine(engine);
        log_.notice("speech engine switched to %{public}s", engine->identifier());
        warmUpSpeechEngine(false, engine);
        handPersonalizationEngine(engine);
    }

    coordinator_->applyCaptureSettings();

    const TriggerDescriptor descriptor = settings_.triggerDescriptor();
    const bool swallows = settings_.swallowsTriggerEvent.get();
    // Everything the coroutine needs is passed as a parameter, because parameters are copied into
    // its frame, while captures would die with the temporary lambda at its first suspension.
    spawnDetached(*services_.main, [](Weak weak, std::shared_ptr<EventTapHotkeyMonitor> monitor,
                                      TriggerDescriptor d, bool swallow) -> Task<void> {
        co_await monitor->update(std::move(d), swallow);
        // A trigger that never started is started now, with the new settings.
        auto self = weak.lock();
        if (self && self->triggerFailure_ && self->options_.startsTrigger) self->startTrigger();
    }(weak_from_this(), hotkeyMonitor_, descriptor, swallows));
}

namespace {

// The profile's lines: split at line feeds, empty pieces dropped, each
// piece trimmed of spaces and tabs.
std::vector<std::string> profileLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // For "a\n\n b " the pieces are 0 to 1, 2 to 2 (empty, dropped) and 3 to 6, giving "a" and
    // "b"; start then becomes 7, past the size of 6, and the loop ends.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end > start) {
            const std::string_view piece(text.data() + start, end - start);
            const std::size_t first = piece.find_first_not_of(" \t");
            const std::size_t last = piece.find_last_not_of(" \t");
            // A piece of nothing but blanks is not dropped: it becomes an empty line, since only
            // pieces of zero length are skipped.
            lines.emplace_back(first == std::string_view::npos ? std::string_view{}
                                                               : piece.substr(first, last - first + 1));
        }
        start = end + 1;
    }
    return lines;
}

Task<void> speakerProfileReload(std::weak_ptr<AppEnvironment> weak, std::shared_ptr<PersonalizationStore> store,
                                AppSettings* settings, CleanupEngineServices services) {
    tl::expected<std::optional<SpeakerProfileRecord>, AnyError> profile = co_await store->speakerProfile();
    // A failed read or an absent profile leaves the current lines and engine as they are.
    if (!profile || !*profile) co_return;
    std::vector<std::string> lines = profileLines((*profile)->text);
    std::shared_ptr<CleanupEngine> engine = EngineRegistry::makeCleanupEngine(lines, *settings, services);
    auto self = weak.lock();
    if (!self) co_return;
    self->speakerProfile = std::move(lines);
    self->cleanupEngine.set(engine);
    self->coordinator()->setCleanupEngine(engine);
}

} // namespace

std::vector<std::string> AppEnvironment::speakerProfileLines(const std::string& text) { return profileLines(text); }

void AppEnvironment::reloadSpeakerProfile() {
    // Without a store the clean-up engine keeps the profile it was built with.
    if (!personalizationStore_) return;
    spawnDetached(*services_.main, speakerProfileReload(weak_from_this(), personalizationStore_, &settings_, cleanupServices()));
}

} // namespace quillotte
