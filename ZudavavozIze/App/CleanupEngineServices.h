#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Executor.h"
#include "Platform/LanguageModel/LanguageModel.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace quillotte {

// What the clean-up factories build model engines with.
struct CleanupEngineServices {
    // Where the language-model folder is; empty: no model is looked for.
    std::filesystem::path dataFolder;
    std::function<std::shared_ptr<platform::LanguageModel>(const std::filesystem::path& file)> languageModel;
    std::function<SerialExecutor&()> makeActorExecutor;
    ContinuousClock* clock = nullptr;
};

} // namespace quillotte
