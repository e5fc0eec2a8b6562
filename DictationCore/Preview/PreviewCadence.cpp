/*
 * Allows one re-decode at a time.
 */
#include "DictationCore/Preview/PreviewCadence.h"

namespace quillotte {

bool PreviewCadence::tick() {
    ticksSinceStart += 1;
    // At half rate, the first tick after a start is dropped and the second may start if decoding
    // has finished.
    if (!isDecoding && !(isHalfRate && ticksSinceStart < 2)) {
        ticksSinceStart = 0;
        isDecoding = true;
        startedDecodes += 1;
        return true;
    }
    droppedTicks += 1;
    return false;
}

bool PreviewCadence::decodeFinished(Duration took) {
    isDecoding = false;
    isHalfRate = took > cadence;
    return isHalfRate;
}

} // namespace quillotte
