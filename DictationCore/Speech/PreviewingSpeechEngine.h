#pragma once

#include "DictationCore/Speech/SpeechEngine.h"

namespace quillotte {

// A speech engine that can show words while the user speaks: while on, it
// re-decodes the recent audio on the live preview's cadence while the
// trigger is held and sends what it hears as volatile segments. Found with
// std::dynamic_pointer_cast<PreviewingSpeechEngine>.
class PreviewingSpeechEngine : public virtual SpeechEngine {
public:
    virtual Task<void> setShowsWordsWhileSpeaking(bool isOn) = 0;
};

} // namespace quillotte
