#pragma once

#include "DictationCore/Insertion/TextInserter.h"
#include "DictationSpeech/Capture/AudioCaptureEngine.h"
#include "ZudavavozIze/App/AppServices.h"

#include <memory>
#include <vector>

namespace quillotte {

class AppSettings;

// The construction values the composition root reads from the settings.
struct EnvironmentFactories {
    // Accessibility first, copy only last; the services' workspace is set.
    static std::vector<std::shared_ptr<TextInserter>> makeInserters(const AppSettings& settings, const AppServices& s);
    static AudioCaptureEngine::Options captureOptions(const AppSettings& settings);
};

} // namespace quillotte
