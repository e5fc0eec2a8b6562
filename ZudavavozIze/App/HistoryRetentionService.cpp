/*
 * Purges the history by the chosen retention preset and follows that setting. start() applies the
 * preset once and then observes it; a change posts a fresh observation to the main executor, which
 * purges only if the preset differs from the one last applied. The purges are detached, so nothing
 * here waits for them, and without a store nothing is started.
 */
#include "ZudavavozIze/App/HistoryRetentionService.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Model/StoreFailureText.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <chrono>

namespace quillotte {

namespace {

// Retention logs its own report; at start-up the history's size is said too,
// so a log shows what the store held when the application came up.
Task<void> retain(platform::Logger log, std::shared_ptr<HistoryStore> store, RetentionPreset preset, Date now,
                  HistoryRetention::Occasion occasion) {
    tl::expected<PurgeReport, AnyError> applied = co_await HistoryRetention::apply(store, preset, now, occasion);
    (void)applied;
    if (occasion != HistoryRetention::Occasion::startUp) co_return;
    // Counted after the purge has finished, so the figure is what remains.
    tl::expected<std::int64_t, AnyError> count = co_await store->dictationCount();
    if (count)
        log.notice("the history holds %{public}ld dictations", static_cast<long>(*count));
    else
        log.error("could not count the history: %{public}s", storeFailureText(count.error()));
}

} // namespace

std::shared_ptr<HistoryRetentionService> HistoryRetentionService::make(Dependencies dependencies) {
    return std::shared_ptr<HistoryRetentionService>(new HistoryRetentionService(std::move(dependencies)));
}

HistoryRetentionService::HistoryRetentionService(Dependencies dependencies) : d_(std::move(dependencies)) {}

void HistoryRetentionService::start() {
    // Applied before observing: this sets applied_, so the first observation finds no difference
    // and does not purge a second time.
    apply(HistoryRetention::Occasion::startUp);
    observeSetting();
}

void HistoryRetentionService::apply(HistoryRetention::Occasion occasion) {
    if (!d_.store) return;
    const RetentionPreset preset = d_.settings.retentionPreset.get();
    // Remembers the preset asked for, whatever the purge then reports.
    applied_ = preset;
    const Date now = Date::fromUnixSeconds(std::chrono::duration<double>(d_.wallClock.now().time_since_epoch()).count());
    spawnDetached(d_.pool, retain(platform::Logger("History"), d_.store, preset, now, occasion), Priority::utility);
}

void HistoryRetentionService::observeSetting() {
    if (!d_.store) return;
    // A pending notification must not keep the service alive, so it holds a weak pointer and does
    // nothing once the service is gone.
    std::weak_ptr<HistoryRetentionService> weak = weak_from_this();
    MainExecutor* main = &d_.main;
    const RetentionPreset preset = trackObservation([this] { return d_.settings.retentionPreset.get(); },
                                                    [weak, main] {
                                                        main->post([weak] {
                                                            if (auto self = weak.lock()) self->observeSetting();
                                                        });
                                                    });
    // Compares values, not notifications: a change from one preset to another and back before the
    // posted task runs leads to no purge.
    if (applied_ != preset) apply(HistoryRetention::Occasion::settingChanged);
}

} // namespace quillotte
