/*
 * Grows the limit linearly up to a cap: 45 words give 3.7 s, 100 or more give 7 s.
 */
#include "DictationCleanup/ModelCleanup/CleanupTimeLimit.h"

#include <algorithm>

namespace quillotte {

Duration CleanupTimeLimit::timeout(long wordCount) {
    const long extra = std::max(wordCount - wordsInBaseTime, 0L);
    const Duration limit = baseTimeout + perExtraWord * extra;
    return limit < maximumTimeout ? limit : maximumTimeout;
}

} // namespace quillotte
