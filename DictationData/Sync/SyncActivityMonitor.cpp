/*
 * Carries mirror events from the center to the main executor, where each is logged, folded into
 * the state and published as a summary. The center's callback only converts and posts; the state
 * is changed in the handler alone, which is why it needs no lock.
 */
#include "DictationData/Sync/SyncActivityMonitor.h"

namespace quillotte {

SyncActivityMonitor::SyncActivityMonitor(Executor& main, std::optional<Date> lastSuccess,
                                         std::function<void(Date)> onSuccess)
    : main_(main),
      summary_(SyncActivitySummary{false, lastSuccess, std::nullopt}),
      state_{{}, lastSuccess, std::nullopt},
      onSuccess_(std::move(onSuccess)),
      log_("Sync") {}

SyncActivityMonitor::~SyncActivityMonitor() {
    if (observer_ && center_) center_->removeObserver(*observer_);
}

void SyncActivityMonitor::start(platform::MirroringEventCenter& center) {
    if (observer_) return;
    // This is empty unless a shared_ptr already owns the monitor, and then every event would be
    // dropped without a word.
    std::weak_ptr<SyncActivityMonitor> weak = weak_from_this();
    Executor* main = &main_;
    center_ = &center;
    observer_ = center.addObserver([weak, main](const platform::MirroringNotification& notification) {
        if (!notification.event) return;
        // Converted before posting, so the queued task owns its data and doesn't refer to the
        // notification after the callback returns.
        SyncEvent event = SyncEvent::fromCloudKitEvent(*notification.event);
        main->post([weak, event = std::move(event)] {
            if (auto monitor = weak.lock()) monitor->handle(event);
        });
    });
}

void SyncActivityMonitor::stop(platform::MirroringEventCenter& center) {
    // The token belongs to the center given to start, so the same center must be passed here. An
    // event posted before this call is still handled if the monitor is alive when its turn comes.
    if (!observer_) return;
    center.removeObserver(*observer_);
    observer_.reset();
    center_ = nullptr;
}

void SyncActivityMonitor::handle(const SyncEvent& event) {
    const std::string kind(rawValue(event.kind));
    if (event.failure) log_.notice("sync %{public}s failed: %{public}s", kind, *event.failure);
    for (const CloudKitRecordFailure& failure : event.recordFailures)
        log_.error("sync %{public}s %{public}s", kind, failure.description());
    if (!event.recordFailures.empty())
        log_.error("sync %{public}s refused %{public}ld records", kind, static_cast<long>(event.recordFailures.size()));
    if (event.unexplainedNote) log_.error("sync %{public}s %{public}s", kind, *event.unexplainedNote);
    // The success callback runs before the summary is published, so summary observers are told
    // after the new date has been handed on.
    if (std::optional<Date> success = state_.apply(event); success && onSuccess_) onSuccess_(*success);
    summary_.set(SyncActivitySummary::of(state_));
}

} // namespace quillotte
