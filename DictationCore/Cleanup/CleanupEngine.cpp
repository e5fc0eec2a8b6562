/*
 * Supplies the default effective identifier, a coroutine that returns identifier().
 */
#include "DictationCore/Cleanup/CleanupEngine.h"

namespace quillotte {

Task<std::string> CleanupEngine::effectiveIdentifier() { co_return identifier(); }

} // namespace quillotte
