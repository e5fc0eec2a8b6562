/*
 * Builds the signposter as a function-local static, so concurrent first callers still get one
 * object.
 */
#include "ZudavavozIze/Session/SessionSignposter.h"

namespace quillotte {

const platform::Signposter& sessionSignposter() {
    static const platform::Signposter signposter("Session");
    return signposter;
}

} // namespace quillotte
