/*
 * Loads a speech engine in the background and tells the user how it went. The warm-up publishes
 * its progress and its result through observable values, while a second task, started only when
 * announcing, puts up a waiting notice if the load takes longer than a second. The warm-up ends
 * that task before it decides whether a final notice is due.
 */
#include "ZudavavozIze/App/AppEnvironment.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Hotkey/TriggerKeyName.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <fmt/format.h>

namespace quillotte {

namespace {

PillNotice modelNotice(std::string text, bool staysUntilReplaced) {
    PillNotice notice;
    notice.id = Uuid::random();
    notice.text = std::move(text);
    notice.wasSaved = false;
    notice.symbol = "waveform";
    notice.staysUntilReplaced = staysUntilReplaced;
    return notice;
}

std::string describe(const SpeechEngineError& error) {
    if (const auto* failed = error.getIf<SpeechEngineError::Failed>()) return "failed(code: \"" + failed->code + "\")";
    return std::string(caseName(error));
}

} // namespace

bool AppEnvironment::isAppSurfaceVisible() const {
    // Without a callback the surface counts as hidden, so notices go to the pill.
    return services_.isAppSurfaceVisible && services_.isAppSurfaceVisible();
}

void AppEnvironment::warmUpSpeechEngine(bool announces, std::shared_ptr<SpeechEngine> engine) {
    // The task owns a strong reference, so the environment lives at least until the load has
    // ended.
    spawnDetached(*services_.main, warmUp(shared_from_this(), announces, std::move(engine)));
}

Task<void> AppEnvironment::warmUp(std::shared_ptr<AppEnvironment> self, bool announces,
                                  std::shared_ptr<SpeechEngine> engine) {
    std::optional<TaskHandle<bool>> preparing;
    // Clears the previous engine's result, so it isn't taken for this one's while the load runs.
    self->speechWarmUp.set(std::nullopt);
    if (announces) preparing = spawn(*self->services_.main, preparingNotice(self, self->services_.continuousClock));
    SpeechModelPreparationPlan plan = co_await engine->preparationPlan();
    if (plan.kind == SpeechModelPreparationKind::cold) {
        self->speechModelPreparation.set(SpeechModelPreparationProgress(plan, self->services_.wallClock->now()));
        self->log_.notice("loading the speech model for the first time, about %{public}s",
                          fmt::format("{:.1f} s", toSeconds(plan.estimate)));
    }
    tl::expected<void, SpeechEngineError> prepared = co_await engine->prepare("en_US");
    if (!prepared) self->log_.error("speech engine warm-up failed: %{public}s", describe(prepared.error()));
    self->speechModelPreparation.set(std::nullopt);
    // A failed load is published too, with its error text; no text means success.
    self->speechWarmUp.set(SpeechWarmUp{engine, prepared ? std::nullopt : std::optional(describe(prepared.error()))});
    bool noticeShown = false;
    if (preparing) {
        preparing->cancel();
        // Cancelling alone doesn't tell whether the notice got out first, so the task's own answer
        // is awaited.
        bool shown = co_await preparing->value();
        noticeShown = shown;
    }
    if (!announces) co_return;
    // A visible window makes the result notice needless, except when the waiting notice is up:
    // that one stays until replaced, so it must be followed by another.
    if (self->isAppSurfaceVisible() && !noticeShown) co_return;
    const std::string text =
        prepared ? "Ready. Hold " + TriggerKeyName::of(self->settings_.triggerDescriptor()) + " to dictate."
                 : std::string("The speech model did not load. Get it again in the set-up window's "
                               "speech-model step (Check permissions… in the tray menu).");
    self->pill_->showNotice(modelNotice(text, false));
    self->pill_->announce(text, PillAnnouncementPriority::medium);
}

Task<bool> AppEnvironment::preparingNotice(Weak weak, ContinuousClock* clock) {
    tl::expected<void, Cancelled> slept = co_await sleep(*clock, seconds(1));
    (void)slept;
    // Asked after the sleep whatever its result, so a load done within the second, say after 0.4
    // s, shows no waiting notice.
    if (isCancelled()) co_return false;
    auto self = weak.lock();
    if (!self || self->isAppSurfaceVisible()) co_return false;
    self->pill_->showNotice(modelNotice("Preparing the speech model…", true));
    co_return true;
}

} // namespace quillotte
