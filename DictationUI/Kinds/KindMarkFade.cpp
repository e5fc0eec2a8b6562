/*
 * Swaps the shown kind and starts the fade, leaving the drawing to the caller.
 */
#include "DictationUI/Kinds/KindMarkFade.h"

#include "DictationUI/Kit/AnimatedValue.h"

namespace quillotte {

bool KindMarkFade::begin(KindMarkKind& shown, std::optional<KindMarkKind>& previous, AnimatedValue& progress,
                         KindMarkKind kind, bool reduceMotion) {
    if (kind == shown) return false;
    // A fade still running is cut short: its old kind is overwritten and progress restarts from 0.
    previous = std::move(shown);
    shown = std::move(kind);
    if (reduceMotion) {
        previous.reset();
        progress.set(1);
    } else {
        progress.set(0);
        progress.animateTo(1, Animation::easeInOut(0.2));
    }
    return true;
}

} // namespace quillotte
