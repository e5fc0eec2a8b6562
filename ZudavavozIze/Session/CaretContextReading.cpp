/*
 * Answers every request for the text before the caret with no text, whatever the arguments.
 */
#include "ZudavavozIze/Session/CaretContextReading.h"

namespace quillotte {

Task<std::optional<std::string>> NoCaretContext::caretContext(std::optional<std::string>, bool,
                                                              std::optional<InsertionStrategy>) {
    co_return std::nullopt;
}

} // namespace quillotte
