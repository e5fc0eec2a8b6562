/*
 * Puts a row's phrases into words for the screen and for speech from one list; a single phrase
 * gets no separator, and no phrases leave only ". " before the spoken explanation.
 */
#include "DictationUI/Commands/CommandsPageContent.h"

namespace quillotte {

namespace {

std::string joined(const std::vector<std::string>& parts, const std::string& separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += separator;
        text += parts[i];
    }
    return text;
}

} // namespace

std::string CommandsPageContent::Row::phraseText() const { return joined(phrases, "  \u00b7  "); }

std::string CommandsPageContent::Row::accessibilityLabel() const {
    return joined(phrases, ", or ") + ". " + explanation;
}

} // namespace quillotte
