#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Concurrency/WallClock.h"
#include "DictationCore/Personalization/ContextualStringSelector.h"
#include "DictationCore/Personalization/KnownWordTest.h"
#include "DictationCore/Personalization/PhonemeSymbolSet.h"
#include "DictationCore/Personalization/Service/PersonalizationValues.h"
#include "DictationCore/Speech/SpeechEngine.h"
#include "DictationData/History/CorrectionEventBus.h"
#include "DictationSpeech/CustomLanguageModel/CustomLanguageModelManager.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Personalization/CorrectionLearner.h"
#include "ZudavavozIze/Personalization/EditObserver.h"
#include "ZudavavozIze/Personalization/PersonalizationSettingKeys.h"
#include "ZudavavozIze/Personalization/PersonalizationUpkeep.h"
#include "ZudavavozIze/Personalization/SpeechEngineConfigurator.h"
#include "ZudavavozIze/Personalization/VoiceCorrectionStoring.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace quillotte {

class AppSettings;
class HistoryStore;
class PersonalizationService;
class PersonalizationStore;

// Makes the application learn from its user: it hands each new insertion to
// the edit observer and learns corrections from the edits it reports, learns
// and takes back pairs of the correction gesture, keeps evidence tidy,
// rebuilds the speaker profile and mines mishearings every so many
// dictations, and configures the speech engine in use with bias phrases, the
// atypical-speech hint and the optional custom language model. It owns no
// data: the stores hold it, the settings hold the switches and counters.
// The learning, the upkeep and the engine's configuration are parts it owns;
// it sequences them and keeps itself alive while they work.
//
// Main executor only; every task it starts runs there, holds it weakly and
// hops to a store, the model manager or the engine only for their calls.
// Store failures are absorbed (a failed read counts as empty, a failed write
// is skipped) and the work goes on. Made by the composition root with make().
class DictionaryPaneModel;
class ViewRegistry;
class SnippetsPaneModel;
class PersonalizationCoordinator final : public std::enable_shared_from_this<PersonalizationCoordinator> {
public:
    struct Services {
        AppSettings& settings;
        MainExecutor& main;
        ContinuousClock& clock;
        const WallClock& wallClock;
        BlockingPool& blocking;
        // Either store may be absent (the application runs without a store).
        std::shared_ptr<PersonalizationStore> personalizationStore;
        std::shared_ptr<HistoryStore> historyStore;
        std::shared_ptr<SpeechEngine> speechEngine;
        // Absent: no custom language model on this machine.
        std::shared_ptr<CustomLanguageModelManager> customModel;
        // The symbols custom pronunciations may use for a locale.
        std::function<PhonemeSymbolSet(const std::string& locale)> supportedPhonemes;
        // Absent: no word counts as known.
        std::shared_ptr<const KnownWordTest> spelling;
        std::shared_ptr<platform::Accessibility> accessibility;
        std::shared_ptr<platform::KeyboardAccess> keyboard;
        std::shared_ptr<platform::Workspace> workspace;
        // Absent: the process's bus.
        std::shared_ptr<CorrectionEventBus> bus;
        std::string deviceName = "Mac";
        // Absent: the personalization store takes its place.
        std::shared_ptr<VoiceCorrectionStoring> voiceCorrections;
    };

    static constexpr std::int64_t speakerProfileInterval = PersonalizationUpkeep::speakerProfileInterval;
    static constexpr std::int64_t miningInterval = PersonalizationUpkeep::miningInterval;
    static constexpr std::int64_t biasPhraseLimit = SpeechEngineConfigurator::biasPhraseLimit;
    static constexpr std::int64_t recentFixShare = SpeechEngineConfigurator::recentFixShare;
    static constexpr Duration customModelDelay = SpeechEngineConfigurator::customModelDelay;
    static constexpr Duration voiceCorrectionReplaceWindow = CorrectionLearner::voiceCorrectionReplaceWindow;
    // The switch "Learn from my dictations": whether the engine's
    // configuration carries the custom language model.
    static inline const SettingKey<bool>& customLanguageModelKey = PersonalizationSettingKeys::customLanguageModel;

    static std::shared_ptr<PersonalizationCoordinator> make(Services services);
    ~PersonalizationCoordinator();
    PersonalizationCoordinator(const PersonalizationCoordinator&) = delete;
    PersonalizationCoordinator& operator=(const PersonalizationCoordinator&) = delete;

    // --- Start-up (the composition root sets the callbacks and the last
    // insertion, arms the insertion watch, then starts) ---
    void start();
    bool isStarted() const { return isStarted_.get(); }
    // Watches `reader` (which reads an observable on the main executor) and
    // runs handleInsertionChange after each change.
    void armInsertionWatch(std::function<std::string()> reader);
    // The change handler of one arming: callable from any thread, it only
    // starts a main task.
    static std::function<void()> makeMainActorCallback(std::weak_ptr<PersonalizationCoordinator> coordinator,
                                                       std::function<std::string()> reader);
    Task<void> handleInsertionChange(std::function<std::string()> reader);

    Observable<std::function<void()>, Notify::always> onSpeakerProfileChanged;
    Observable<std::function<std::string()>, Notify::always> readLastInsertedText;
    Observable<std::string> lastSeenInsertion;

    // --- The engine ---
    Task<void> setSpeechEngine(std::shared_ptr<SpeechEngine> engine);
    // Rebuilds the bias phrases and the configuration of the engine and
    // publishes what it can learn. Runs one at a time: a request made while
    // a run waits makes one more run, with the stores' data as they are then,
    // and is answered when that run ends.
    Task<void> applyEngineConfiguration();
    Task<ContextualStringSelection> selectBiasPhrases();
    Task<std::string> rawTranscript(Uuid dictationIdentifier);
    // The subset the spell checker knows as English words.
    std::unordered_set<std::string> knownWords(const std::unordered_set<std::string>& words) const;
    bool isKnownWord(std::string_view word) const;

    // --- Learning ---
    Task<void> learnCorrections(CorrectionEvent event);
    // The correction gesture. `selectedIn` names the stored dictation whose
    // inserted text holds the replaced selection, when the caller knows it;
    // only then is the correction written into that dictation's history.
    Task<void> learnVoiceCorrection(std::string heard, std::string meant, Date at,
                                    std::optional<Uuid> selectedIn = std::nullopt);
    Task<void> takeBackVoiceCorrection(std::string heard, std::string meant);

    // --- Upkeep ---
    Task<void> pruneMalformedEvidence();
    Task<void> rebuildSpeakerProfileIfNeeded();
    Task<void> mineMishearingsIfNeeded(bool force);
    void scheduleCustomModelRebuild();
    Task<std::optional<CustomLanguageModel>> rebuildCustomModel();

    // --- The switches ---
    PersonalizationPreferences preferences() const;
    Task<void> setPreferences(PersonalizationPreferences preferences);

    // --- Parts for the panes and the composition root ---
    EditObserver& editObserver();
    // The bus the coordinator learns from: other windows publish the user's
    // corrections here.
    const std::shared_ptr<CorrectionEventBus>& correctionBus() const { return s_.bus; }
    // The one service the personalization panes are built over.
    const std::shared_ptr<PersonalizationService>& service() const { return service_; }
    // The dictionary and snippets panes over that service, each built once
    // and shown by the settings under "dictionary" and "snippets".
    void registerSettingsPanes(ViewRegistry& registry);
    const std::shared_ptr<DictionaryPaneModel>& dictionaryPaneModel() const { return dictionaryPaneModel_; }
    const std::shared_ptr<SnippetsPaneModel>& snippetsPaneModel() const { return snippetsPaneModel_; }
    const std::shared_ptr<PersonalizationStore>& personalizationStore() const { return s_.personalizationStore; }
    const std::shared_ptr<HistoryStore>& historyStore() const { return s_.historyStore; }
    PhonemeSymbolSet supportedPhonemes() const;

    // --- Published state ---
    Observable<PersonalizationCapability> capability;
    Observable<ContextualStringSelection> biasSelection;
    Observable<CustomLanguageModelStatus> customModelStatus;
    Observable<std::shared_ptr<SpeechEngine>, Notify::always> speechEngine;
    Observable<std::vector<std::string>> listeningFor;
    Observable<std::optional<RecordedVoiceCorrection>> lastVoiceCorrection;
    Observable<std::optional<TaskHandle<void>>, Notify::byIdentity> correctionTask;
    Observable<std::optional<TaskHandle<void>>, Notify::byIdentity> refreshTask;
    Observable<std::optional<TaskHandle<void>>, Notify::byIdentity> customModelTask;

    // The configuration runs that started (for tests of the single flight).
    std::int64_t configurationRunsForTesting() const;

private:
    using Weak = std::weak_ptr<PersonalizationCoordinator>;
    explicit PersonalizationCoordinator(Services services);
    void scheduleRefresh();
    void registerService();

    static Task<void> consumeCorrectionEvents(Weak weak, std::shared_ptr<CorrectionEventBus> bus);
    static Task<void> refresh(Weak weak);
    static Task<void> maintenance(Weak weak);
    static Task<void> upkeepAfterInsertion(Weak weak);
    static Task<void> insertionPass(Weak weak, std::function<std::string()> reader);
    static Task<std::unordered_set<std::string>> knownWordsTask(Weak weak, std::unordered_set<std::string> words);

    Services s_;
    platform::Logger log_{"Personalization"};
    Observable<bool> isStarted_{false};
    std::shared_ptr<EditObserver> editObserver_;
    std::shared_ptr<PersonalizationService> service_;
    std::shared_ptr<DictionaryPaneModel> dictionaryPaneModel_;
    std::shared_ptr<SnippetsPaneModel> snippetsPaneModel_;
    std::unique_ptr<CorrectionLearner> learner_;
    std::unique_ptr<PersonalizationUpkeep> upkeep_;
    std::unique_ptr<SpeechEngineConfigurator> engine_;
};

} // namespace quillotte
