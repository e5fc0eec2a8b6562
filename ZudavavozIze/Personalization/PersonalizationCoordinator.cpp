/*
 * Connects three sources of change, a new insertion, an edit seen afterwards and a settings
 * switch, to the learner and then to the speech engine. An observed change of the inserted text
 * starts the edit observer; what that observer publishes on the bus comes back through one
 * long-running task to the learner, and a learner that reports a change triggers a new engine
 * configuration. Long waits and detached tasks begin from weak references and lock them step by
 * step, while the member coroutines that await a part hold a strong reference in their own frame.
 * Both need an object owned by a shared pointer, which make() provides. The callbacks and the text
 * reader are to be set before start().
 */
#include "ZudavavozIze/Personalization/PersonalizationCoordinator.h"

#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Settings/SettingKeys.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationUI/Personalization/DictionaryPane.h"
#include "DictationUI/Personalization/DictionaryPaneModel.h"
#include "DictationUI/Personalization/SnippetsPane.h"
#include "DictationUI/Personalization/SnippetsPaneModel.h"
#include "ZudavavozIze/Personalization/PersonalizationServiceAdapter.h"
#include "ZudavavozIze/Personalization/PersonalizationSettingKeys.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/Settings/SettingsPaneRegistry.h"
#include "ZudavavozIze/Spelling/SpellingKnowledge.h"

namespace quillotte {

// The last reference may be dropped on any thread, for instance inside a task that ends elsewhere,
// so the deleter moves the destruction to the main executor. The executor's address is taken
// before the services are moved and must stay valid until the last reference is gone.
std::shared_ptr<PersonalizationCoordinator> PersonalizationCoordinator::make(Services services) {
    MainExecutor* executor = &services.main;
    auto coordinator = std::shared_ptr<PersonalizationCoordinator>(new PersonalizationCoordinator(std::move(services)),
                                                                   [executor](PersonalizationCoordinator* object) {
                                                                       if (executor->isCurrent())
                                                                           delete object;
                                                                       else
                                                                           executor->post([object] { delete object; });
                                                                   });
    // The configurator's tasks share the coordinator's ownership.
    coordinator->engine_->attach(std::shared_ptr<SpeechEngineConfigurator>(coordinator, coordinator->engine_.get()));
    return coordinator;
}

// Members are initialised in declaration order, and the header declares speechEngine before s_.
// The engine is therefore copied out of the services before they are moved; declaring s_ first
// would leave speechEngine reading a moved-from pointer.
PersonalizationCoordinator::PersonalizationCoordinator(Services services)
    : capability(PersonalizationCapability::empty()),
      biasSelection(ContextualStringSelection::empty()),
      customModelStatus(CustomLanguageModelStatus::off()),
      speechEngine(services.speechEngine),
      s_(std::move(services)) {
    // The defaults are filled in before the parts below are built, because those copy from s_. The
    // observer and the correction task also take this same bus, so the edits of one reach the
    // other.
    if (!s_.bus) s_.bus = CorrectionEventBus::shared();
    if (!s_.voiceCorrections && s_.personalizationStore)
        s_.voiceCorrections = std::make_shared<StoreVoiceCorrections>(s_.personalizationStore);
    // The callback captures a plain this, which holds because the learner is a member and is
    // destroyed with the coordinator. The same goes for the phoneme callback given to the
    // configurator below.
    learner_ = std::make_unique<CorrectionLearner>(CorrectionLearner::Services{
        s_.settings, s_.wallClock, s_.personalizationStore, s_.historyStore, s_.voiceCorrections,
        [this](std::string_view word) { return isKnownWord(word); }, s_.deviceName, lastVoiceCorrection});
    upkeep_ = std::make_unique<PersonalizationUpkeep>(PersonalizationUpkeep::Services{
        s_.settings, s_.wallClock, s_.personalizationStore, s_.historyStore, s_.deviceName});
    engine_ = std::make_unique<SpeechEngineConfigurator>(
        SpeechEngineConfigurator::Services{s_.settings, s_.main, s_.clock, s_.personalizationStore, s_.historyStore,
                                           s_.customModel, [this] { return supportedPhonemes(); }},
        SpeechEngineConfigurator::Published{speechEngine, capability, biasSelection, customModelStatus, listeningFor,
                                            customModelTask});
}

// The one-shot tasks end at their next step once they find the coordinator
// gone. The correction task would only drop events from now on; it is
// cancelled, so that it does not wait on the bus until the bus itself goes
// at the end of the process, with nothing left to resume it on.
PersonalizationCoordinator::~PersonalizationCoordinator() {
    if (const auto& task = correctionTask.get()) task->cancel();
}

bool PersonalizationCoordinator::isKnownWord(std::string_view word) const {
    return s_.spelling && SpellingKnowledge::isCorrectlySpelled(word, *s_.spelling);
}

// Without a spell checker the result is empty, whatever the input.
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

// Built on first use, then kept, so each caller gets the same observer and there is one watch at a
// time. Even a call that is about to stop the watch creates it.
EditObserver& PersonalizationCoordinator::editObserver() {
    if (!editObserver_)
        editObserver_ = EditObserver::make({s_.settings, s_.main, s_.clock, s_.wallClock, s_.blocking,
                                            s_.accessibility, s_.keyboard, s_.workspace, s_.bus});
    return *editObserver_;
}

// The adapter gets a weak reference because the coordinator owns the adapter; a strong one would
// form a cycle and neither would be freed. It cannot be called from the constructor, where
// weak_from_this() is still empty.
void PersonalizationCoordinator::registerService() {
    service_ = std::make_shared<PersonalizationServiceAdapter>(weak_from_this(), s_.main, s_.wallClock);
}

void PersonalizationCoordinator::registerSettingsPanes(ViewRegistry& registry) {
    if (!service_) registerService();
    dictionaryPaneModel_ = DictionaryPaneModel::make(service_, s_.main);
    snippetsPaneModel_ = SnippetsPaneModel::make(service_, s_.main);
    // The registry outlives the coordinator (it is the process's one table)
    // and the main executor the models post to: kept there, a model would
    // post to a gone executor, so the builders hold them weakly and build no
    // pane once the coordinator is gone.
    Weak owner = weak_from_this();
    // A live model does not prove a live coordinator: whoever copied the model's pointer can keep
    // it past the coordinator's end. Hence the second test on the owner.
    registry.add("dictionary", "Dictionary", [owner, weak = std::weak_ptr(dictionaryPaneModel_)]() -> QWidget* {
        auto model = weak.lock();
        return model && !owner.expired() ? new DictionaryPane(model, ViewEnvironment{}) : nullptr;
    });
    registry.add("snippets", "Snippets", [owner, weak = std::weak_ptr(snippetsPaneModel_)]() -> QWidget* {
        auto model = weak.lock();
        return model && !owner.expired() ? new SnippetsPane(model, ViewEnvironment{}) : nullptr;
    });
}

// A second call does nothing, since the flag is set before any work begins. The service comes
// first because the pane models are built over it.
void PersonalizationCoordinator::start() {
    if (isStarted_.get()) return;
    isStarted_.set(true);
    registerService();
    registerSettingsPanes(SettingsPaneRegistry::shared());
    // The handle is kept so that the destructor can cancel the wait. The task gets a weak
    // reference, as a strong one would keep the coordinator alive for as long as the bus delivers
    // events.
    correctionTask.set(spawn(s_.main, consumeCorrectionEvents(weak_from_this(), s_.bus)));
    scheduleRefresh();
    spawnDetached(s_.main, maintenance(weak_from_this()));
    log_.notice("personalization started");
}

// Each step locks anew and holds the coordinator just for that step, so it can go away between two
// steps and the remaining ones are skipped. Mining is forced here, unlike after an insertion.
Task<void> PersonalizationCoordinator::maintenance(Weak weak) {
    if (auto self = weak.lock()) co_await self->pruneMalformedEvidence();
    if (auto self = weak.lock()) co_await self->rebuildSpeakerProfileIfNeeded();
    if (auto self = weak.lock()) co_await self->mineMishearingsIfNeeded(true);
}

// A newer request replaces the running one. Cancelling does not interrupt the engine configuration
// in progress; refresh() looks at the flag once that step returns.
void PersonalizationCoordinator::scheduleRefresh() {
    if (const auto& running = refreshTask.get()) running->cancel();
    refreshTask.set(spawn(s_.main, refresh(weak_from_this())));
}

Task<void> PersonalizationCoordinator::refresh(Weak weak) {
    if (auto self = weak.lock()) co_await self->applyEngineConfiguration();
    // A replaced refresh stops here and leaves the profile to its successor.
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
        // The strong reference is given up before the task is started, so this callback, which may
        // run on any thread, does not extend the coordinator's life. The executor is a separate
        // object, so the reference taken to it stays usable.
        self.reset();
        spawnDetached(main, insertionPass(coordinator, reader));
    };
}

// Reads the text once to register the interest, and hands over the callback for the next change.
// One arming serves one change, which is why handleInsertionChange arms again.
void PersonalizationCoordinator::armInsertionWatch(std::function<std::string()> reader) {
    trackObservation([&] { return reader(); }, makeMainActorCallback(weak_from_this(), reader));
}

// Holds the strong reference for the whole pass, because handleInsertionChange takes none of its
// own.
Task<void> PersonalizationCoordinator::insertionPass(Weak weak, std::function<std::string()> reader) {
    auto self = weak.lock();
    if (!self) co_return;
    co_await self->handleInsertionChange(std::move(reader));
}

Task<void> PersonalizationCoordinator::handleInsertionChange(std::function<std::string()> reader) {
    // Armed again before the text is read, so a change arriving in between starts another pass
    // instead of being lost. The new arming uses the stored reader, not the parameter; if none is
    // stored, the watching ends with this pass.
    if (const auto& read = readLastInsertedText.get()) armInsertionWatch(read);
    std::string text = reader();
    // Inserting "Hello" twice in a row starts one watch. An empty text returns before it is
    // remembered, so "Hello", then empty, then "Hello" also starts just one.
    if (text.empty() || text == lastSeenInsertion.get()) co_return;
    // Stored as a copy, since the text itself is moved into the observer below.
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
        // The coordinator is released while the manager works, which can take a while; the local
        // copy of the pointer keeps the manager alive. Afterwards it must be locked again, and a
        // coordinator that has gone ends the task.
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

// --- Learning ---

Task<void> PersonalizationCoordinator::consumeCorrectionEvents(Weak weak, std::shared_ptr<CorrectionEventBus> bus) {
    AsyncStream<CorrectionEvent> events = co_await bus->events();
    // The bus holds the stream that holds this task while it waits.
    bus.reset();
    // Events are learned one after another, each finished before the next is taken. The strong
    // reference belongs to a single round, so nothing holds the coordinator during the wait for
    // the next event.
    while (true) {
        std::optional<CorrectionEvent> event = co_await events.next();
        if (!event || isCancelled()) co_return;
        auto self = weak.lock();
        if (!self) continue;
        co_await self->learnCorrections(std::move(*event));
    }
}

// The local reference keeps the object, and with it the learner, alive across the awaits even if
// the caller lets go. The engine is configured again just when the learner reports that something
// changed for it; the two voice correction methods below follow the same pattern.
Task<void> PersonalizationCoordinator::learnCorrections(CorrectionEvent event) {
    auto self = shared_from_this();
    const bool refreshes = co_await learner_->learnCorrections(std::move(event));
    if (refreshes) co_await applyEngineConfiguration();
}

Task<void> PersonalizationCoordinator::learnVoiceCorrection(std::string heard, std::string meant, Date at,
                                                            std::optional<Uuid> selectedIn) {
    auto self = shared_from_this();
    const bool learned =
        co_await learner_->learnVoiceCorrection(std::move(heard), std::move(meant), at, std::move(selectedIn));
    if (learned) co_await applyEngineConfiguration();
}

Task<void> PersonalizationCoordinator::takeBackVoiceCorrection(std::string heard, std::string meant) {
    auto self = shared_from_this();
    const bool takenBack = co_await learner_->takeBackVoiceCorrection(std::move(heard), std::move(meant));
    if (takenBack) co_await applyEngineConfiguration();
}

Task<std::string> PersonalizationCoordinator::rawTranscript(Uuid dictationIdentifier) {
    auto self = shared_from_this();
    std::string raw = co_await learner_->rawTranscript(dictationIdentifier);
    co_return raw;
}

// --- Upkeep ---

Task<void> PersonalizationCoordinator::pruneMalformedEvidence() {
    auto self = shared_from_this();
    co_await upkeep_->pruneMalformedEvidence();
}

// The callback runs after a rebuild that took place; a call that finds nothing to do returns
// without notifying.
Task<void> PersonalizationCoordinator::rebuildSpeakerProfileIfNeeded() {
    auto self = shared_from_this();
    const bool rebuilt = co_await upkeep_->rebuildSpeakerProfileIfNeeded();
    if (!rebuilt) co_return;
    if (const auto& changed = onSpeakerProfileChanged.get()) changed();
}

Task<void> PersonalizationCoordinator::mineMishearingsIfNeeded(bool force) {
    auto self = shared_from_this();
    Weak weak = weak_from_this();
    // The lambda is a plain function that forwards to a static coroutine. Were it a coroutine
    // itself, its capture would live in the closure and dangle if the closure went before the task
    // ended; passed as an argument, the weak reference is copied into the task's frame.
    MishearingMiningRun::KnownWordCheck known =
        [weak](std::unordered_set<std::string> words) -> Task<std::unordered_set<std::string>> {
        return knownWordsTask(weak, std::move(words));
    };
    co_await upkeep_->mineMishearingsIfNeeded(force, std::move(known));
}

Task<std::unordered_set<std::string>>
PersonalizationCoordinator::knownWordsTask(Weak weak, std::unordered_set<std::string> words) {
    auto self = weak.lock();
    if (!self) co_return std::unordered_set<std::string>{};
    // The mining run may ask from another executor, so the spelling test is moved to the main one.
    // The reference locked above spans the hop, and a coordinator already gone yields an empty
    // set.
    co_await hop(self->s_.main);
    co_return self->knownWords(words);
}

// --- The engine ---

Task<void> PersonalizationCoordinator::applyEngineConfiguration() {
    auto self = shared_from_this();
    co_await engine_->apply();
}

Task<ContextualStringSelection> PersonalizationCoordinator::selectBiasPhrases() {
    auto self = shared_from_this();
    ContextualStringSelection selection = co_await engine_->selectBiasPhrases();
    co_return selection;
}

void PersonalizationCoordinator::scheduleCustomModelRebuild() { engine_->scheduleCustomModelRebuild(); }

Task<std::optional<CustomLanguageModel>> PersonalizationCoordinator::rebuildCustomModel() {
    auto self = shared_from_this();
    std::optional<CustomLanguageModel> model = co_await engine_->rebuildCustomModel();
    co_return model;
}

std::int64_t PersonalizationCoordinator::configurationRunsForTesting() const { return engine_->runs(); }

// --- The switches ---

PersonalizationPreferences PersonalizationCoordinator::preferences() const {
    // The values are placed by position, so their order must match the fields of
    // PersonalizationPreferences; two swapped switches could still compile.
    const SettingsStore& store = s_.settings.store();
    return {store.value(SettingKeys::learnFromMyEdits), store.value(PersonalizationSettingKeys::watchEdits),
            store.value(PersonalizationSettingKeys::atypicalSpeech),
            store.value(PersonalizationSettingKeys::customLanguageModel)};
}

// Watching depends on learning: with learning off and watching on, the watch switch is stored as
// off. Turning learning on later therefore does not bring the watch back unless the caller asks
// for it again.
Task<void> PersonalizationCoordinator::setPreferences(PersonalizationPreferences preferences) {
    auto self = shared_from_this();
    const SettingsStore& store = s_.settings.store();
    s_.settings.learnFromMyEdits = preferences.learnsFromMyEdits;
    store.setValue(preferences.learnsFromMyEdits && preferences.watchesEdits, PersonalizationSettingKeys::watchEdits);
    store.setValue(preferences.optimisesForSpeechPattern, PersonalizationSettingKeys::atypicalSpeech);
    store.setValue(preferences.usesCustomLanguageModel, PersonalizationSettingKeys::customLanguageModel);
    if (!(preferences.learnsFromMyEdits && preferences.watchesEdits)) editObserver().stop();
    // Awaited, so the caller resumes after a configuration that already sees the switches written
    // above.
    co_await applyEngineConfiguration();
}

Task<void> PersonalizationCoordinator::setSpeechEngine(std::shared_ptr<SpeechEngine> engine) {
    auto self = shared_from_this();
    // Set before the configuration, because the configurator was given this observable at
    // construction. The pointer in s_ keeps the engine from start-up, so the observable is the one
    // to read for the current engine.
    speechEngine.set(std::move(engine));
    co_await applyEngineConfiguration();
}

} // namespace quillotte
