#pragma once

#include "DictationCore/Cleanup/CleanupEngine.h"
#include "DictationCore/Speech/SpeechEngine.h"
#include "ZudavavozIze/App/CleanupEngineServices.h"
#include "ZudavavozIze/App/SpeechEngineServices.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

class AppSettings;

// One row for each engine this build can run: the identifier stored in
// "engine.speech" or "engine.cleanup", the name people see, and how it is
// built. A new engine is one row here.
struct SpeechEngineRegistration {
    std::string_view identifier;
    std::string_view displayName;
    std::shared_ptr<SpeechEngine> (*make)(const SpeechEngineServices& services);
};

struct CleanupEngineRegistration {
    std::string_view identifier;
    std::string_view displayName;
    std::shared_ptr<CleanupEngine> (*make)(const AppSettings& settings,
                                           const std::vector<std::string>& speakerProfileLines,
                                           const CleanupEngineServices& services);
};

class EngineRegistry {
public:
    static std::span<const SpeechEngineRegistration> speechEngines();
    static std::span<const CleanupEngineRegistration> cleanupEngines();

    // Always give an engine: an identifier no row knows gets the first row's.
    static std::shared_ptr<SpeechEngine> makeSpeechEngine(const AppSettings& settings,
                                                          const SpeechEngineServices& services);
    // Why the clean-up model chosen is not in place (no model runtime, no
    // file named, no file there), so that the rules clean up instead; none
    // when the file is there or the rules are the choice.
    static std::optional<std::string> missingCleanupModel(const AppSettings& settings,
                                                          const CleanupEngineServices& services);
    // The same for the language model whichever engine is chosen.
    static std::optional<std::string> missingLanguageModel(const AppSettings& settings,
                                                           const CleanupEngineServices& services);
    // The model the on-device engine loads; none when it is not in place.
    static std::shared_ptr<platform::LanguageModel> cleanupLanguageModel(const AppSettings& settings,
                                                                         const CleanupEngineServices& services);
    // The re-clean lab's own on-device engine, apart from the one dictations
    // use: the 2.5 s limit, not scaled with the transcript's length, echo
    // recovery on, no speaker profile and the standard spoken commands (none
    // of those that act on an earlier dictation). None when the model file is
    // not in place, whatever engine dictations use.
    static std::shared_ptr<CleanupEngine> makeLabOnDeviceEngine(const AppSettings& settings,
                                                                const CleanupEngineServices& services);
    static std::shared_ptr<CleanupEngine> makeCleanupEngine(const std::vector<std::string>& speakerProfileLines,
                                                            const AppSettings& settings,
                                                            const CleanupEngineServices& services);
};

} // namespace quillotte
