#include "ZudavavozIze/Personalization/PersonalizationCoordinator.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Settings/SettingKeys.h"
#include "DictationUI/Personalization/DictionaryPane.h"
#include "DictationUI/Personalization/DictionaryPaneModel.h"
#include "DictationUI/Personalization/SnippetsPane.h"
#include "DictationUI/Personalization/SnippetsPaneModel.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "ZudavavozIze/Personalization/PersonalizationServiceAdapter.h"
#include "ZudavavozIze/Personalization/PersonalizationSettingKeys.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/Spelling/SpellingKnowledge.h"
#include "ZudavavozIze/Settings/SettingsPaneRegistry.h"

namespace quillotte {

std::shared_ptr<PersonalizationCoordinator> PersonalizationCoordinator::make(Services services) {
    MainExecutor* executor = &services.main;
    return std::shared_ptr<PersonalizationCoordinator>(
        new PersonalizationCoordinator(std::move(services)), [executor](PersonalizationCoordinator* object) {
            if (executor->isCurrent()) delete object;
            else executor->post([object] { delete object; });
        });
}

PersonalizationCoordinator::PersonalizationCoordinator(Services services)
    : capability(PersonalizationCapability::empty()),
      biasSelection(ContextualStringSelection::empty()),
      customModelStatus(CustomLanguageModelStatus::off()),
      speechEngine(services.speechEngine),
      s_(std::move(services)) {
    if (!s_.bus) s_.bus = CorrectionEventBus::shared();
    if (!s_.voiceCorrections && s_.personalizationStore)
        s_.voiceCorrections = std::make_shared<StoreVoiceCorrections>(s_.personalizationStore);
}

// The one-shot tasks end at their next step once they find the coordinator
// gone. The correction task would only drop events from now on; it is
// cancelled, so that it does not wait on the bus until the bus itself goes
// at the end of the process, with nothing left to resume it on.
PersonalizationCoordinator::~PersonalizationCoordinator() {
    if (const auto& task = correctionTask.get()) task->cancel();
}

Date PersonalizationCoordinator::now() const {
    return Date::fromUnixSeconds(std::chrono::duration<double>(s_.wallClock.now().time_since_epoch()).count());
}

bool PersonalizationCoordinator::learnsFromEdits() const {
    return s_.settings.store().value(SettingKeys::learnFromMyEdits);
}

bool PersonalizationCoordinator::isKnownWord(std::string_view word) const {
    return s_.spelling && SpellingKnowledge::isCorrectlySpelled(word, *s_.spelling);
}

std::unordered_set<std::string> PersonalizationCoordinator::knownWords(
    const std::unordered_set<std::string>& words) const {
    std::unordered_set<std::string> known;
    for (const std::string& word : words)
        if (isKnownWord(word)) known.insert(word);
    return known;
}

PhonemeSymbolSet PersonalizationCoordinator::supportedPhonemes() const {
    if (!s_.supportedPhonemes) return PhonemeSymbolSet{"en_US", {}};
    return s_.supportedPhonemes("en_US");
}

EditObserver& PersonalizationCoordinator::editObserver() {
    if (!editObserver_)
        editObserver_ = EditObserver::make({s_.settings, s_.main, s_.clock, s_.wallClock, s_.blocking,
                                            s_.accessibility, s_.keyboard, s_.workspace, s_.bus});
    return *editObserver_;
}

void PersonalizationCoordinator::registerService() {
    service_ = std::make_shared<PersonalizationServiceAdapter>(weak_from_this(), s_.main, s_.wallClock);
}

void PersonalizationCoordinator::registerSettingsPanes(ViewRegistry& registry) {
    if (!service_) registerService();
    dictionaryPaneModel_ = DictionaryPaneModel::make(service_, s_.main);
    snippetsPaneModel_ = SnippetsPaneModel::make(service_, s_.main);
    registry.add("dictionary", "Dictionary",
                 [model = dictionaryPaneModel_] { return new DictionaryPane(model, ViewEnvironment{}); });
    registry.add("snippets", "Snippets",
                 [model = snippetsPaneModel_] { return new SnippetsPane(model, ViewEnvironment{}); });
}

void PersonalizationCoordinator::start() {
    if (isStarted_.get()) return;
    isStarted_.set(true);
    registerService();
    registerSettingsPanes(SettingsPaneRegistry::shared());
    correctionTask.set(spawn(s_.main, consumeCorrectionEvents(weak_from_this(), s_.bus)));
    scheduleRefresh();
    spawnDetached(s_.main, maintenance(weak_from_this()));
    log_.notice("personalization started");
}

Task<void> PersonalizationCoordinator::maintenance(Weak weak) {
    if (auto self = weak.lock()) co_await self->pruneMalformedEvidence();
    if (auto self = weak.lock()) co_await self->rebuildSpeakerProfileIfNeeded();
    if (auto self = weak.lock()) co_await self->mineMishearingsIfNeeded(true);
}

void PersonalizationCoordinator::scheduleRefresh() {
    if (const auto& running = refreshTask.get()) running->cancel();
    refreshTask.set(spawn(s_.main, refresh(weak_from_this())));
}

Task<void> PersonalizationCoordinator::refresh(Weak weak) {
    if (auto self = weak.lock()) co_await self->applyEngineConfiguration();
    if (isCancelled()) co_return;
    if (auto self = weak.lock()) co_await self->rebuildSpeakerProfileIfNeeded();
}

// --- The insertion watch ---

std::function<void()> PersonalizationCoordinator::makeMainActorCallback(Weak coordinator,
                                                                        std::function<std::string()> reader) {
    return [coordinator, reader = std::move(reader)] {
        auto self = coordinator.lock();
        if (!self) return;
        MainExecutor& main = self->s_.main;
        self.reset();
        spawnDetached(main, insertionPass(coordinator, reader));
    };
}

void PersonalizationCoordinator::armInsertionWatch(std::function<std::string()> reader) {
    trackObservation([&] { return reader(); }, makeMainActorCallback(weak_from_this(), reader));
}

Task<void> PersonalizationCoordinator::insertionPass(Weak weak, std::function<std::string()> reader) {
    auto self = weak.lock();
    if (!self) co_return;
    co_await self->handleInsertionChange(std::move(reader));
}

Task<void> PersonalizationCoordinator::handleInsertionChange(std::function<std::string()> reader) {
    if (readLastInsertedText) armInsertionWatch(readLastInsertedText);
    std::string text = reader();
    if (text.empty() || text == lastSeenInsertion.get()) co_return;
    lastSeenInsertion.set(text);
    std::optional<std::string> bundle;
    if (s_.workspace)
        if (auto frontmost = s_.workspace->frontmostApplication()) bundle = frontmost->applicationIdentifier;
    editObserver().start(std::move(text), std::move(bundle));
    spawnDetached(s_.main, upkeepAfterInsertion(weak_from_this()));
}

Task<void> PersonalizationCoordinator::upkeepAfterInsertion(Weak weak) {
    auto self = weak.lock();
    if (!self) co_return;
    if (auto manager = self->s_.customModel) {
        self.reset();
        co_await manager->markInUse();
        CustomLanguageModelStatus status = co_await manager->currentStatus();
        self = weak.lock();
        if (!self) co_return;
        self->customModelStatus.set(std::move(status));
    }
    co_await self->rebuildSpeakerProfileIfNeeded();
    co_await self->mineMishearingsIfNeeded(false);
}

// --- The switches ---

PersonalizationPreferences PersonalizationCoordinator::preferences() const {
    const SettingsStore& store = s_.settings.store();
    return {store.value(SettingKeys::learnFromMyEdits), store.value(PersonalizationSettingKeys::watchEdits),
            store.value(PersonalizationSettingKeys::atypicalSpeech),
            store.value(PersonalizationSettingKeys::customLanguageModel)};
}

Task<void> PersonalizationCoordinator::setPreferences(PersonalizationPreferences preferences) {
    auto self = shared_from_this();
    const SettingsStore& store = s_.settings.store();
    s_.settings.learnFromMyEdits = preferences.learnsFromMyEdits;
    store.setValue(preferences.learnsFromMyEdits && preferences.watchesEdits, PersonalizationSettingKeys::watchEdits);
    store.setValue(preferences.optimisesForSpeechPattern, PersonalizationSettingKeys::atypicalSpeech);
    store.setValue(preferences.usesCustomLanguageModel, PersonalizationSettingKeys::customLanguageModel);
    if (!(preferences.learnsFromMyEdits && preferences.watchesEdits)) editObserver().stop();
    co_await applyEngineConfiguration();
}

Task<void> PersonalizationCoordinator::setSpeechEngine(std::shared_ptr<SpeechEngine> engine) {
    auto self = shared_from_this();
    speechEngine.set(std::move(engine));
    co_await applyEngineConfiguration();
}

} // namespace quillotte
