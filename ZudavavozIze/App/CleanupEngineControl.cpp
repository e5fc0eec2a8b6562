/*
 * Holds the current clean-up engine and replaces it once a stored speaker profile has been read.
 * Both entry points start a detached task that carries a weak pointer to this object and takes it
 * up again only when the slow part is done. The profile reload is spawned on the main executor,
 * the model check on the pool, and the check hops to the main executor to report.
 */
#include "ZudavavozIze/App/CleanupEngineControl.h"

#include "DictationCleanup/ModelCleanup/AppleOnDeviceCleanupEngine.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "ZudavavozIze/App/EngineRegistry.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <algorithm>
#include <string_view>

namespace quillotte {

std::shared_ptr<CleanupEngineControl> CleanupEngineControl::make(Dependencies dependencies) {
    return std::shared_ptr<CleanupEngineControl>(new CleanupEngineControl(std::move(dependencies)));
}

CleanupEngineControl::CleanupEngineControl(Dependencies dependencies) : d_(std::move(dependencies)) {
    // The engine is handed over here, so from now on read the current one from cleanupEngine and
    // not from d_.engine.
    cleanupEngine.set(std::move(d_.engine));
}

// The profile's lines: split at line feeds, empty pieces dropped, each
// piece trimmed of spaces and tabs.
std::vector<std::string> CleanupEngineControl::speakerProfileLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // This test comes before the trimming, so a piece of blanks alone is kept as an empty
        // line: "Ann\n\n \t\nBob " gives "Ann", "" and "Bob".
        if (end > start) {
            const std::string_view piece(text.data() + start, end - start);
            const std::size_t first = piece.find_first_not_of(" \t");
            const std::size_t last = piece.find_last_not_of(" \t");
            lines.emplace_back(first == std::string_view::npos ? std::string_view{}
                                                               : piece.substr(first, last - first + 1));
        }
        start = end + 1;
    }
    return lines;
}

void CleanupEngineControl::reloadSpeakerProfile() {
    // Without a store the clean-up engine keeps the profile it was built with.
    if (!d_.store) return;
    spawnDetached(d_.main, speakerProfileReload(weak_from_this(), d_.store, &d_.settings, d_.engines));
}

Task<void> CleanupEngineControl::speakerProfileReload(Weak weak, std::shared_ptr<PersonalizationStore> store,
                                                      AppSettings* settings, CleanupEngineServices services) {
    tl::expected<std::optional<SpeakerProfileRecord>, AnyError> profile = co_await store->speakerProfile();
    // A failed read and a store without a profile end alike: the engine in use stays.
    if (!profile || !*profile) co_return;
    std::vector<std::string> lines = speakerProfileLines((*profile)->text);
    // Must come before the lines are moved into speakerProfile_ below.
    std::shared_ptr<CleanupEngine> engine = EngineRegistry::makeCleanupEngine(lines, *settings, services);
    auto self = weak.lock();
    if (!self) co_return;
    self->speakerProfile_ = std::move(lines);
    self->cleanupEngine.set(engine);
    if (self->d_.adopt) self->d_.adopt(engine);
}

void CleanupEngineControl::checkCleanupModel() {
    std::shared_ptr<CleanupEngine> engine = cleanupEngine.get();
    // The cast also fails for a null engine, so that case ends here too.
    if (!std::dynamic_pointer_cast<AppleOnDeviceCleanupEngine>(engine)) return;
    spawnDetached(d_.pool, cleanupModelCheck(weak_from_this(), std::move(engine), &d_.main), Priority::utility);
}

// Loading the model is the model's own (blocking) work; a file that does
// not load is said once at start, not only at each dictation's fallback.
Task<void> CleanupEngineControl::cleanupModelCheck(Weak weak, std::shared_ptr<CleanupEngine> engine,
                                                   MainExecutor* main) {
    auto onDevice = std::dynamic_pointer_cast<AppleOnDeviceCleanupEngine>(engine);
    platform::LanguageModelAvailability availability = co_await onDevice->modelAvailability();
    const platform::LanguageModelAvailability::Unavailable* unavailable = availability.unavailableCase();
    if (!unavailable) co_return;
    const std::string why =
        unavailable->detail.empty() ? std::string(caseName(unavailable->reason)) : unavailable->detail;
    const std::string line = "The clean-up model did not load: " + why;
    // Log and problem belong to the main executor, so the weak pointer is locked inside the
    // function that runs there, not on the pool.
    std::function<void()> tell = [weak, line] {
        auto self = weak.lock();
        if (!self) return;
        self->log_.error("%{public}s", line);
        self->cleanupProblem.set(line);
    };
    co_await on(*main, std::move(tell));
}

} // namespace quillotte
