/*
 * Hands an undone replacement's two texts straight to the callback, original first.
 */
#include "ZudavavozIze/EditByVoice/CorrectionTakeBackObserver.h"

namespace quillotte {

void CorrectionTakeBackObserver::replacementUndone(const std::string& original, const std::string& changed) {
    takeBack_(original, changed);
}

} // namespace quillotte
