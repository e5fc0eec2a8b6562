/*
 * Supplies the defaults of the optional operations, which answer without doing any engine work.
 */
#include "DictationCore/Speech/SpeechEngine.h"

namespace quillotte {

Task<SpeechModelPreparationPlan> SpeechEngine::preparationPlan() { co_return SpeechModelPreparationPlan::fallback; }

Task<void> SpeechEngine::specialiseInBackground() { co_return; }

Task<bool> SpeechEngine::needsSpecialisation() { co_return false; }

Task<SpeechServingPlan> SpeechEngine::servingPlan() { co_return SpeechServingPlan::apple; }

Task<void> SpeechEngine::observeServingPlan(ServingPlanObserver observer) {
    // The call is virtual, so an engine that overrides only servingPlan has its own plan reported
    // here.
    const SpeechServingPlan plan = co_await servingPlan();
    if (observer) observer(plan);
}

Task<std::string> SpeechEngine::modelBuild() { co_return std::string(); }

} // namespace quillotte
