#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskHandle.h"
#include "DictationCore/Personalization/ContextualStringSelector.h"
#include "DictationCore/Personalization/PhonemeSymbolSet.h"
#include "DictationCore/Personalization/Service/PersonalizationValues.h"
#include "DictationCore/Speech/SpeechEngine.h"
#include "DictationCore/Support/Duration.h"
#include "DictationSpeech/CustomLanguageModel/CustomLanguageModelManager.h"
#include "Platform/Log/Logger.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class AppSettings;
class HistoryStore;
class PersonalizationStore;

// Configures the speech engine in use with the bias phrases picked from the
// dictionary and the recent fixes, the atypical-speech hint and the custom
// language model, which it rebuilds a while after each configuration, and
// publishes what the engine can learn.
//
// Owned by the personalization coordinator and writes its published state.
// Its tasks hold it weakly through a pointer that shares the coordinator's
// ownership (given by attach), so a task that holds it keeps the coordinator
// alive as well. Main executor only.
class SpeechEngineConfigurator final {
public:
    struct Services {
        AppSettings& settings;
        MainExecutor& main;
        ContinuousClock& clock;
        std::shared_ptr<PersonalizationStore> personalizationStore;
        std::shared_ptr<HistoryStore> historyStore;
        // Absent: no custom language model on this machine.
        std::shared_ptr<CustomLanguageModelManager> customModel;
        std::function<PhonemeSymbolSet()> supportedPhonemes;
    };
    // The owner's published state: read and written here.
    struct Published {
        Observable<std::shared_ptr<SpeechEngine>, Notify::always>& speechEngine;
        Observable<PersonalizationCapability>& capability;
        Observable<ContextualStringSelection>& biasSelection;
        Observable<CustomLanguageModelStatus>& customModelStatus;
        Observable<std::vector<std::string>>& listeningFor;
        Observable<std::optional<TaskHandle<void>>, Notify::byIdentity>& customModelTask;
    };

    static constexpr std::int64_t biasPhraseLimit = 100;
    static constexpr std::int64_t recentFixShare = 25;
    static constexpr Duration customModelDelay = seconds(8);

    SpeechEngineConfigurator(Services services, Published published);
    SpeechEngineConfigurator(const SpeechEngineConfigurator&) = delete;
    SpeechEngineConfigurator& operator=(const SpeechEngineConfigurator&) = delete;

    // Called once by the owner right after it is made.
    void attach(std::weak_ptr<SpeechEngineConfigurator> self);

    // Runs one at a time: a request made while a run waits makes one more
    // run, with the stores' data as they are then, and is answered when that
    // run ends.
    Task<void> apply();
    Task<ContextualStringSelection> selectBiasPhrases();
    void scheduleCustomModelRebuild();
    Task<std::optional<CustomLanguageModel>> rebuildCustomModel();
    // The configuration runs that started.
    std::int64_t runs() const { return runs_; }

private:
    using Weak = std::weak_ptr<SpeechEngineConfigurator>;

    static Task<void> loop(Weak weak);
    static Task<void> configureOnce(std::shared_ptr<SpeechEngineConfigurator> self);
    static Task<void> customModelRebuild(Weak weak, ContinuousClock* clock);

    Services s_;
    Published p_;
    Weak self_;
    platform::Logger log_{"Personalization"};
    std::optional<TaskHandle<void>> run_;
    bool again_ = false;
    std::int64_t runs_ = 0;
};

} // namespace quillotte
