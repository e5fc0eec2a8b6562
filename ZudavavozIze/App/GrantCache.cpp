/*
 * Answers from the last reply while it is younger than the lifetime, else asks the wrapped object
 * while holding the lock, so callers arriving together share one question.
 */
#include "ZudavavozIze/App/GrantCache.h"

namespace quillotte {

platform::ListenAccess CachedKeyboardAccess::listenAccess() {
    std::lock_guard lock(mutex_);
    const MonotonicTime now = clock_.now();
    if (!answer_ || !(now.duration(askedAt_) < lifetime_)) {
        answer_ = inner_->listenAccess();
        // Stamped with the time before asking, so a slow reply counts towards its age.
        askedAt_ = now;
    }
    return *answer_;
}

bool CachedTextFieldAccess::isTrusted() {
    std::lock_guard lock(mutex_);
    const MonotonicTime now = clock_.now();
    if (!answer_ || !(now.duration(askedAt_) < lifetime_)) {
        answer_ = inner_->isTrusted();
        askedAt_ = now;
    }
    return *answer_;
}

} // namespace quillotte
