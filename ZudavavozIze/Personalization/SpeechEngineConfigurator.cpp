/*
 * Builds the speech engine's configuration from the dictionary, the correction history and the
 * settings, hands it to the engine and publishes what is known about the result. apply() starts or
 * joins a loop that configures one round at a time. With the custom language model in use, a round
 * takes the cached model and schedules a delayed rebuild, which configures the engine again once a
 * new model is built. Both paths share the published values, such as the bias selection that the
 * rebuild reuses. attach() has to come before apply(), since the tasks reach the object through
 * its weak link.
 */
#include "ZudavavozIze/Personalization/SpeechEngineConfigurator.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Settings/EngineDisplayNames.h"
#include "DictationCore/Speech/ConfigurableSpeechEngine.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "ZudavavozIze/Personalization/PersonalizationSettingKeys.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

namespace {

constexpr const char* locale = "en_US";

// A correction that only removed text has an empty `after` and offers no phrase to listen for.
bool isRecentFix(const CorrectionSpan& span) { return !span.after.empty() && isLearnable(span.kind); }

SpeechEngineConfiguration::ContextualStrings taggedStrings(const ContextualStringSelection& selection) {
    SpeechEngineConfiguration::ContextualStrings strings;
    for (const auto& [tag, phrases] : selection.tagged) strings.emplace(tag, phrases);
    return strings;
}

// A tag that is absent from the selection gives an empty list. The phrases are copied, so callers
// may move from the result and leave the selection whole.
std::vector<std::string> phrasesOf(const ContextualStringSelection& selection, std::string_view tag) {
    auto it = selection.tagged.find(std::string(tag));
    return it == selection.tagged.end() ? std::vector<std::string>{} : it->second;
}

} // namespace

SpeechEngineConfigurator::SpeechEngineConfigurator(Services services, Published published)
    : s_(std::move(services)), p_(published) {}

// Without this link the loop cannot lock its owner and ends before it configures anything.
void SpeechEngineConfigurator::attach(std::weak_ptr<SpeechEngineConfigurator> self) { self_ = std::move(self); }

// Offers the selector the enabled dictionary terms and the texts that corrections ended in.
// Without a personalization store the selection is empty; without history, or when its read fails,
// the terms stand alone.
Task<ContextualStringSelection> SpeechEngineConfigurator::selectBiasPhrases() {
    auto personalization = s_.personalizationStore;
    auto history = s_.historyStore;
    if (!personalization) co_return ContextualStringSelection::empty();
    std::vector<BiasTerm> terms;
    auto records = co_await personalization->dictionaryTerms();
    // The replacement is what should be written, so it is preferred: a term "foo" replaced by
    // "bar" offers "bar", and one without a replacement offers "foo".
    if (records)
        for (const auto& record : *records)
            if (record.isEnabled)
                terms.push_back({record.replacement.empty() ? record.term : record.replacement, record.isStarred,
                                 record.usageCount});
    std::vector<std::string> fixes;
    if (history) {
        auto spans = co_await history->correctionsSince(std::nullopt);
        if (spans)
            for (const auto& span : *spans)
                if (isRecentFix(span)) fixes.push_back(span.after);
    }
    co_return ContextualStringSelector::select(terms, fixes, biasPhraseLimit, recentFixShare);
}

Task<void> SpeechEngineConfigurator::apply() {
    if (run_ && !run_->isFinished()) {
        // The run in flight may have read the stores already: it goes round
        // once more before it ends. Two runs side by side could finish in the
        // wrong order and leave the engine with the older data.
        again_ = true;
    } else {
        run_ = spawn(s_.main, loop(self_));
    }
    // Waits on its own copy of the handle, because a later apply() may put a new run into run_
    // before this caller resumes. A caller that joined a run in flight also waits for the extra
    // round it asked for.
    TaskHandle<void> run = *run_;
    co_await run.join();
}

Task<void> SpeechEngineConfigurator::loop(Weak weak) {
    while (true) {
        auto self = weak.lock();
        if (!self) co_return;
        // Cleared before the stores are read, so a request that arrives during the round is seen
        // after it. Three such requests cause one more round, not three. Clearing it after the
        // round would lose them.
        self->again_ = false;
        ++self->runs_;
        co_await configureOnce(self);
        if (!self->again_) co_return;
    }
}

Task<void> SpeechEngineConfigurator::configureOnce(std::shared_ptr<SpeechEngineConfigurator> self) {
    std::shared_ptr<SpeechEngine> engine = self->p_.speechEngine.get();
    auto configurable = std::dynamic_pointer_cast<ConfigurableSpeechEngine>(engine);
    const std::string displayName = engine ? EngineDisplayNames::speechEngineName(engine->identifier()) : "";
    // Reached for an engine that takes no configuration and also for no engine at all, since
    // casting a null pointer gives null. The display name is empty in the second case.
    if (!configurable) {
        PersonalizationCapability plain;
        plain.engineDisplayName = displayName;
        plain.canWatchEdits = true;
        self->p_.capability.set(std::move(plain));
        co_return;
    }
    const SpeechEngineCapabilities capabilities = configurable->capabilities();
    SpeechEngineConfiguration configuration;
    configuration.locale = locale;
    configuration.preset = SpeechEnginePreset::longDictation;
    const SettingsStore& store = self->s_.settings.store();
    const bool useModel = store.value(PersonalizationSettingKeys::customLanguageModel);

    ContextualStringSelection selection = ContextualStringSelection::empty();
    if (capabilities.supportsContextualStrings && (capabilities.supportsCustomLanguageModel || useModel)) {
        selection = co_await self->selectBiasPhrases();
        configuration.contextualStrings = taggedStrings(selection);
    }
    // Published even when empty, so that a later rebuild does not hand the engine phrases from an
    // earlier selection.
    self->p_.biasSelection.set(selection);
    configuration.atypicalSpeech =
        capabilities.supportsAtypicalSpeechHint && store.value(PersonalizationSettingKeys::atypicalSpeech);

    CustomLanguageModelStatus status = CustomLanguageModelStatus::off();
    auto manager = self->s_.customModel;
    // The cached model goes to the engine now, so this round does not wait for a build; the
    // scheduled rebuild delivers a newer one later.
    if (capabilities.supportsCustomLanguageModel && useModel && manager) {
        configuration.customLanguageModel = co_await manager->cachedModel(std::nullopt);
        status = co_await manager->currentStatus();
        self->scheduleCustomModelRebuild();
    } else {
        // A rebuild asked for while the model was on must not bring it back.
        if (const auto& pending = self->p_.customModelTask.get()) pending->cancel();
        if (manager) co_await manager->markOff();
    }
    self->p_.customModelStatus.set(status);
    // Both flags are read before the configuration is moved into configure(), as the log line
    // below still needs them.
    const bool carriesModel = configuration.customLanguageModel.has_value();
    const bool atypical = configuration.atypicalSpeech;
    co_await configurable->configure(std::move(configuration));

    // General phrases come first and recent fixes follow, in the order the selector gave them.
    std::vector<std::string> phrases = phrasesOf(selection, ContextualStringTag::general);
    for (auto& fix : phrasesOf(selection, ContextualStringTag::recentFixes)) phrases.push_back(std::move(fix));
    self->p_.listeningFor.set(std::move(phrases));

    PersonalizationCapability published;
    // Read again because the engine may have been exchanged during the awaits above; the earlier
    // name serves when there is none now.
    std::shared_ptr<SpeechEngine> current = self->p_.speechEngine.get();
    published.engineDisplayName = current ? EngineDisplayNames::speechEngineName(current->identifier()) : displayName;
    published.learnsSpellings = capabilities.supportsContextualStrings || capabilities.supportsCustomLanguageModel;
    published.supportsCustomLanguageModel = capabilities.supportsCustomLanguageModel;
    published.learnsFromDictations = published.learnsSpellings;
    published.supportsAtypicalSpeech = capabilities.supportsAtypicalSpeechHint;
    published.canWatchEdits = true;
    published.biasPhraseCount = selection.stringCount();
    if (capabilities.supportsContextualStrings) published.biasPhraseLimit = 20;
    published.customModelMessage = status.message();
    self->p_.capability.set(std::move(published));
    self->log_.info("engine bias phrases=%{public}ld dropped=%{public}ld atypical=%{bool,public}d "
                    "customModel=%{bool,public}d",
                    static_cast<long>(selection.stringCount()), static_cast<long>(selection.droppedCount), atypical,
                    carriesModel);
}

// --- The custom language model ---

void SpeechEngineConfigurator::scheduleCustomModelRebuild() {
    // Cancelling the pending task makes requests in quick succession collapse: two within the
    // delay lead to one build, started a full delay after the second.
    if (const auto& pending = p_.customModelTask.get()) pending->cancel();
    p_.customModelTask.set(spawn(s_.main, customModelRebuild(self_, &s_.clock)));
}

// Takes a weak link and the clock, so the delay does not keep the configurator alive. The clock is
// held by plain pointer and has to outlive the task.
Task<void> SpeechEngineConfigurator::customModelRebuild(Weak weak, ContinuousClock* clock) {
    auto slept = co_await sleep(*clock, customModelDelay);
    if (!slept || isCancelled()) co_return;
    // Locked after the delay; from here on the strong reference keeps the configurator alive
    // through the build.
    auto self = weak.lock();
    if (!self || !self->s_.customModel) co_return;
    auto manager = self->s_.customModel;
    // Once the build has begun its result is delivered, even to a task a newer
    // request has cancelled, unless the model was switched off meanwhile: the
    // build then left the manager on, and "off" must stand.
    std::optional<CustomLanguageModel> model = co_await self->rebuildCustomModel();
    // The setting is read again because the build suspends and the switch may have changed
    // meanwhile.
    if (!self->s_.settings.store().value(PersonalizationSettingKeys::customLanguageModel)) {
        co_await manager->markOff();
        co_return;
    }
    // Nothing to build: the "empty" status stands over the manager's older one.
    if (!model && self->p_.customModelStatus.get().is<CustomLanguageModelStatus::Empty>()) co_return;
    // The manager's status is published even when no model came out, so the outcome of the build
    // becomes visible before the task ends.
    CustomLanguageModelStatus status = co_await manager->currentStatus();
    self->p_.customModelStatus.set(status);
    if (!model) co_return;
    // The engine is fetched after the build, so the model goes to the one in use now, which must
    // still support custom models.
    auto configurable = std::dynamic_pointer_cast<ConfigurableSpeechEngine>(self->p_.speechEngine.get());
    if (!configurable || !configurable->capabilities().supportsCustomLanguageModel) co_return;
    // Behind a configuration run in flight, which may carry the model itself.
    if (self->run_ && !self->run_->isFinished()) {
        TaskHandle<void> run = *self->run_;
        co_await run.join();
        // Both conditions may have changed during the wait: a run that schedules a newer rebuild
        // cancels this task, and the model may have been switched off. Going on would put an
        // outdated model into the engine.
        if (isCancelled()) co_return;
        if (!self->s_.settings.store().value(PersonalizationSettingKeys::customLanguageModel)) co_return;
    }
    // Filled in completely, with the locale, preset, phrases and speech hint of a normal round, so
    // that the model is not the only thing passed. The phrases come from the published selection,
    // without another read of the stores.
    SpeechEngineConfiguration configuration;
    configuration.locale = locale;
    configuration.contextualStrings = taggedStrings(self->p_.biasSelection.get());
    configuration.preset = SpeechEnginePreset::longDictation;
    configuration.atypicalSpeech = configurable->capabilities().supportsAtypicalSpeechHint &&
                                   self->s_.settings.store().value(PersonalizationSettingKeys::atypicalSpeech);
    configuration.customLanguageModel = std::move(model);
    co_await configurable->configure(std::move(configuration));
    // Changes the message in a copy of the published capability, so the other values from the last
    // round stay as they are.
    PersonalizationCapability updated = self->p_.capability.get();
    updated.customModelMessage = self->p_.customModelStatus.get().message();
    self->p_.capability.set(std::move(updated));
}

// Gathers enabled terms and past dictations as sources and has the manager build a model from
// them. No result means a missing store or manager, no terms, or a build that gave no model.
Task<std::optional<CustomLanguageModel>> SpeechEngineConfigurator::rebuildCustomModel() {
    auto personalization = s_.personalizationStore;
    auto history = s_.historyStore;
    auto manager = s_.customModel;
    if (!personalization || !manager) co_return std::nullopt;
    CustomLanguageModelSources sources;
    sources.localeIdentifier = locale;
    auto records = co_await personalization->dictionaryTerms();
    // The added 1 keeps a term that was never used from counting as zero: a usage count of 0 is
    // passed as 1, and 4 as 5.
    if (records)
        for (const auto& record : *records)
            if (record.isEnabled)
                sources.terms.push_back({record.replacement.empty() ? record.term : record.replacement,
                                         record.pronunciation, record.usageCount + 1});
    // Past dictations alone do not justify a build. The "empty" status set here is what
    // customModelRebuild() looks for when it decides to leave the status as it is.
    if (sources.terms.empty()) {
        p_.customModelStatus.set(CustomLanguageModelStatus::empty());
        co_return std::nullopt;
    }
    if (history) {
        auto recent = co_await history->recentRecords(400);
        if (recent)
            for (const auto& record : *recent) {
                // Dictations that fell back to the raw transcript are left out of the samples. For
                // the others the final text is preferred, the inserted text stands in when it is
                // empty, and a record with neither adds nothing.
                if (record.wasRawFallback) continue;
                const std::string& text = record.finalText.empty() ? record.insertedText : record.finalText;
                if (!text.empty()) sources.samples.push_back({text, 1});
            }
    }
    PhonemeSymbolSet phonemes = s_.supportedPhonemes();
    std::optional<CustomLanguageModel> model = co_await manager->build(std::move(sources), std::move(phonemes));
    co_return model;
}

} // namespace quillotte
