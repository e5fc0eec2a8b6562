/*
 * Decides, without any state, which stage to load next: the neural engine once it is prepared, and
 * graphics for an empty slot until then.
 */
#include "DictationSpeech/Whisper/SpeechModelStaging.h"

namespace quillotte {

SpeechModelStaging::Step SpeechModelStaging::plan(std::optional<SpeechModelStage> serving,
                                                  const std::set<SpeechModelStage>& prepared, bool transcriptionRunning) {
    const bool neuralPrepared = prepared.contains(SpeechModelStage::neuralEngine);
    if (!serving) return Step::loadToServe(neuralPrepared ? SpeechModelStage::neuralEngine : SpeechModelStage::graphics);
    if (*serving == SpeechModelStage::neuralEngine) return Step::nothing();
    if (!neuralPrepared) return Step::specialiseInTheBackground();
    // Only graphics can be served here. The swap gives that copy up first, so it is held back
    // while a transcription runs, and a later call must ask again.
    return transcriptionRunning ? Step::nothing() : Step::releaseThenLoadTheNeuralEngine();
}

SpeechModelStage SpeechModelStaging::stageToLoad(std::optional<SpeechModelStage> serving,
                                                 const std::set<SpeechModelStage>& prepared) {
    if (prepared.contains(SpeechModelStage::neuralEngine)) return SpeechModelStage::neuralEngine;
    // An unprepared neural engine that is already served stays the choice.
    return serving.value_or(SpeechModelStage::graphics);
}

} // namespace quillotte
