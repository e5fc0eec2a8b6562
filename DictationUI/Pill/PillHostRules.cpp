/*
 * Answers yes or no questions about a PillModel from its current values alone, keeping no state of
 * its own.
 */
#include "DictationUI/Pill/PillHostRules.h"

#include "DictationUI/Pill/PillPresentation.h"

namespace quillotte::PillHostRules {

bool acceptsMouse(const PillModel& model) {
    const std::optional<PillNotice>& notice = model.notice.get();
    // Tested before isVisible, so an undo can be clicked even while no capsule shows.
    if (notice && notice->undo) return true;
    if (!model.isVisible.get()) return false;
    std::optional<PillPresentation> p = PillPresentation::make(model.state.get(), model.hint.get());
    if (!p) return false;
    return p->cancelsOnClick || p->actionTitle.has_value();
}

bool showsListMarker(const PillModel& model) { return model.listIsOpen.get() && model.isVisible.get(); }

} // namespace quillotte::PillHostRules
