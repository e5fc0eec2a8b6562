#pragma once

#include "DictationCore/Cleanup/CleanupEngine.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/App/CleanupEngineServices.h"
#include "ZudavavozIze/Formatting/FormattingCleanupWiring.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

class AppSettings;
class PersonalizationStore;

// The clean-up engine of the process: rebuilt over the speaker profile
// stored in the personal data, and its model checked once at start so that
// a model file that does not load is said at once. Main executor only; the
// tasks started here hold it weakly and end quietly once it is gone.
class CleanupEngineControl final : public std::enable_shared_from_this<CleanupEngineControl> {
public:
    struct Dependencies {
        MainExecutor& main;
        Executor& pool;
        // Outlives this object.
        AppSettings& settings;
        CleanupEngineServices engines;
        // None without a store: the engine keeps the profile it was built with.
        std::shared_ptr<PersonalizationStore> store;
        // The engine built at start-up.
        std::shared_ptr<CleanupEngine> engine;
        // Hands each engine rebuilt here to the session.
        std::function<void(std::shared_ptr<CleanupEngine>)> adopt;
    };

    static std::shared_ptr<CleanupEngineControl> make(Dependencies dependencies);
    CleanupEngineControl(const CleanupEngineControl&) = delete;
    CleanupEngineControl& operator=(const CleanupEngineControl&) = delete;

    void reloadSpeakerProfile();
    // Says in cleanupProblem when the on-device model chosen does not load.
    void checkCleanupModel();
    // The lines of the speaker profile last loaded.
    const std::vector<std::string>& speakerProfile() const { return speakerProfile_; }
    // A stored speaker profile's text as the clean-up engine's lines.
    static std::vector<std::string> speakerProfileLines(const std::string& text);

    FormattingCleanupWiring::EngineField cleanupEngine;
    // The clean-up model chosen did not load (a file cut short, not a
    // model): why, for the tooltip. None: it loaded, or none is chosen.
    Observable<std::optional<std::string>> cleanupProblem;

private:
    explicit CleanupEngineControl(Dependencies dependencies);
    using Weak = std::weak_ptr<CleanupEngineControl>;
    static Task<void> speakerProfileReload(Weak weak, std::shared_ptr<PersonalizationStore> store,
                                           AppSettings* settings, CleanupEngineServices services);
    static Task<void> cleanupModelCheck(Weak weak, std::shared_ptr<CleanupEngine> engine, MainExecutor* main);

    Dependencies d_;
    platform::Logger log_{"Environment"};
    std::vector<std::string> speakerProfile_;
};

} // namespace quillotte
