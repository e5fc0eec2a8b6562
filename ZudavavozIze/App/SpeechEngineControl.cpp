#include "ZudavavozIze/App/SpeechEngineControl.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Hotkey/TriggerKeyName.h"
#include "DictationCore/Settings/EngineIdentifiers.h"
#include "ZudavavozIze/App/EngineRegistry.h"
#include "ZudavavozIze/App/WhisperModelDownloads.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/SettingsWindow/SettingsPane.h"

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

std::shared_ptr<SpeechEngineControl> SpeechEngineControl::make(Dependencies dependencies) {
    std::shared_ptr<SpeechEngineControl> control(new SpeechEngineControl(std::move(dependencies)));
    control->downloads_ = WhisperModelDownloads::make(
        {control->d_.main, control->d_.engines.whisperModels, control->whisperModel, [weak = std::weak_ptr(control)] {
             if (auto self = weak.lock()) self->useDownloadedWhisperModel();
         }});
    return control;
}

SpeechEngineControl::SpeechEngineControl(Dependencies dependencies) : d_(std::move(dependencies)) {
    speechEngine.set(std::move(d_.engine));
}

bool SpeechEngineControl::isAppSurfaceVisible() const { return d_.isAppSurfaceVisible && d_.isAppSurfaceVisible(); }

void SpeechEngineControl::switchSpeechEngine() {
    const bool whisperModelFound = d_.engines.whisperModels && d_.engines.whisperModels->modelFolder().has_value();
    // Compared with what the factory would build: the stored default alone would rebuild, re-warm and log a
    // "switch" of the running engine at every re-apply when no choice is stored.
    if (d_.settings.effectiveSpeechEngineIdentifier(whisperModelFound) == speechEngine.get()->identifier()) return;
    useEngine(EngineRegistry::makeSpeechEngine(d_.settings, d_.engines), true);
}

// A model that has just arrived becomes the engine when Whisper is the
// choice (or no choice was made). The effective choice, not the stored default: with nothing stored the
// default names an engine that does not run, a plainly wrong reading of the choice.
void SpeechEngineControl::useDownloadedWhisperModel() {
    const bool found = d_.engines.whisperModels && d_.engines.whisperModels->modelFolder().has_value();
    if (d_.settings.effectiveSpeechEngineIdentifier(found) != whisperEngineIdentifier) return;
    useEngine(EngineRegistry::makeSpeechEngine(d_.settings, d_.engines), false);
}

void SpeechEngineControl::useEngine(std::shared_ptr<SpeechEngine> engine, bool logs) {
    speechEngine.set(engine);
    if (d_.adopt) d_.adopt(engine);
    if (logs) log_.notice("speech engine switched to %{public}s", engine->identifier());
    warmUpSpeechEngine(false, engine);
    if (d_.follow) d_.follow(engine);
}

void SpeechEngineControl::warmUpSpeechEngine(bool announces, std::shared_ptr<SpeechEngine> engine) {
    spawnDetached(d_.main, warmUp(shared_from_this(), announces, std::move(engine)));
}

Task<void> SpeechEngineControl::warmUp(std::shared_ptr<SpeechEngineControl> self, bool announces,
                                       std::shared_ptr<SpeechEngine> engine) {
    std::optional<TaskHandle<bool>> preparing;
    self->speechWarmUp.set(std::nullopt);
    if (announces) preparing = spawn(self->d_.main, preparingNotice(self, &self->d_.continuousClock));
    SpeechModelPreparationPlan plan = co_await engine->preparationPlan();
    if (plan.kind == SpeechModelPreparationKind::cold) {
        self->speechModelPreparation.set(SpeechModelPreparationProgress(plan, self->d_.wallClock.now()));
        self->log_.notice("loading the speech model for the first time, about %{public}s",
                          fmt::format("{:.1f} s", toSeconds(plan.estimate)));
    }
    tl::expected<void, SpeechEngineError> prepared = co_await engine->prepare("en_US");
    if (!prepared) self->log_.error("speech engine warm-up failed: %{public}s", describe(prepared.error()));
    // Waits for what else the first dictation loads: "Ready" said before it would be untrue.
    if (self->d_.loadedAhead) co_await self->d_.loadedAhead();
    self->speechModelPreparation.set(std::nullopt);
    self->speechWarmUp.set(SpeechWarmUp{engine, prepared ? std::nullopt : std::optional(describe(prepared.error()))});
    bool noticeShown = false;
    if (preparing) {
        preparing->cancel();
        bool shown = co_await preparing->value();
        noticeShown = shown;
    }
    if (!announces) co_return;
    if (self->isAppSurfaceVisible() && !noticeShown) co_return;
    // The key by its name on a Linux keyboard ("right Alt", not "right option"), and the pane by its own
    // title ("Speech"): "Settings › Voice" would name a pane that does not exist.
    const std::string text =
        prepared ? "Ready. Hold " + TriggerKeyName::of(self->d_.settings.triggerDescriptor()) + " to dictate."
                 : "The speech model did not load. Choose it again in Settings › " +
                       std::string(SettingsPanes::title(SettingsPane::voice)) + ".";
    self->d_.pill->showNotice(modelNotice(text, false));
    self->d_.pill->announce(text, PillAnnouncementPriority::medium);
}

Task<bool> SpeechEngineControl::preparingNotice(std::weak_ptr<SpeechEngineControl> weak, ContinuousClock* clock) {
    tl::expected<void, Cancelled> slept = co_await sleep(*clock, seconds(1));
    (void)slept;
    if (isCancelled()) co_return false;
    auto self = weak.lock();
    if (!self || self->isAppSurfaceVisible()) co_return false;
    self->d_.pill->showNotice(modelNotice("Preparing the speech model…", true));
    co_return true;
}

} // namespace quillotte
