/*
 * Remembers the latest grant and counts only changes from not granted to granted while motion is
 * allowed.
 */
#include "DictationUI/Onboarding/StatusRowBounce.h"

namespace quillotte {

bool StatusRowBounce::update(bool granted, bool reduceMotion) {
    if (granted == isGranted) return false;
    isGranted = granted;
    if (!granted || reduceMotion) return false;
    ++bounce;
    return true;
}

} // namespace quillotte
