/*
 * Turns a fact's optional value and detail into shown and spoken strings, and adapts shared
 * editorial styles to the tile.
 */
#include "DictationUI/Insights/FactTileModel.h"

namespace quillotte {

std::string FactTileModel::shownValue() const { return value.value_or("\u2014"); }

// With label "Pace", no value and detail "today" this gives "Pace: nothing yet, today". Only a
// missing value is replaced; an empty string counts as a value.
std::string FactTileModel::accessibilityLabel() const {
    std::string spoken = label + ": " + value.value_or("nothing yet");
    if (detail) spoken += ", " + *detail;
    return spoken;
}

TextStyle FactTileModel::labelStyle(const ViewEnvironment& environment) {
    return EditorialStyles::label(environment, std::nullopt, 2);
}

TextStyle FactTileModel::valueStyle(const ViewEnvironment& environment) {
    TextStyle style = EditorialStyles::cardTitle(environment);
    style.lineLimit = 2;
    style.minimumScale = 0.8;
    return style;
}

TextStyle FactTileModel::detailStyle(const ViewEnvironment& environment) {
    TextStyle style = EditorialStyles::quietText(detailSize, environment);
    style.lineLimit = 2;
    return style;
}

} // namespace quillotte
