/*
 * Passes landed words on to the underline coordinator, held weakly so that words landing after it
 * is gone are ignored.
 */
#include "ZudavavozIze/App/UnderlineSessionObserver.h"

namespace quillotte {

void UnderlineSessionObserver::wordsLanded(const std::string& text, InsertionStrategy strategy,
                                           const std::optional<std::string>& bundleIdentifier) {
    if (auto underline = underline_.lock()) underline->flash(text, strategy, bundleIdentifier);
}

} // namespace quillotte
