/*
 * Runs the roll-up rebuild and the retention one after the other on the store, and stops at the
 * first that fails.
 */
#include "DictationData/History/HistoryRetention.h"

#include "DictationData/History/HistoryStore.h"

#include "Platform/Log/Logger.h"

namespace quillotte::HistoryRetention {

// The parameters are taken by value because the coroutine may outlive the caller's arguments; its
// own `store` pointer keeps the store alive across both awaits. `occasion` only labels the log
// lines.
Task<tl::expected<PurgeReport, AnyError>> apply(std::shared_ptr<HistoryStore> store, RetentionPreset preset, Date now,
                                                Occasion occasion, std::string deviceName) {
    const platform::Logger log("History");
    // With forever nothing is due to go, so the rebuild is spared; the store is still asked and
    // the outcome logged.
    if (preset != RetentionPreset::forever) {
        auto rebuilt = co_await store->rebuildDailyRollups(deviceName, now);
        if (!rebuilt) {
            // What goes now would never have been rolled up; next time.
            log.error("retention %{public}s on %{public}s skipped: the rollups could not be rebuilt, code %{public}ld",
                      rawValue(preset), caseName(occasion), rebuilt.error().code());
            co_return tl::unexpected(rebuilt.error());
        }
    }
    auto report = co_await store->applyRetention(preset, now);
    // "Failed" in the log means the store was asked to apply the preset; "skipped" above means it
    // never was.
    if (!report) {
        log.error("retention %{public}s on %{public}s failed, code %{public}ld", rawValue(preset), caseName(occasion),
                  report.error().code());
        co_return report;
    }
    log.notice("retention %{public}s on %{public}s: deleted=%{public}ld cleared=%{public}ld clips=%{public}ld",
               rawValue(preset), caseName(occasion), report->deletedRecords, report->clearedTextRecords,
               report->deletedAudioClips);
    co_return report;
}

} // namespace quillotte::HistoryRetention
