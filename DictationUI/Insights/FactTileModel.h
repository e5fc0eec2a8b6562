#pragma once

#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Design/ViewEnvironment.h"

#include <optional>
#include <string>

namespace quillotte {

// What a fact tile shows and says, decided without a display: a label, a
// value (a dash while there is none) and an optional detail, in a card at
// least 96 points high.
struct FactTileModel {
    static constexpr double rowSpacing = 4;
    static constexpr double minimumHeight = 96;
    static constexpr double detailSize = 11;

    std::string label;
    std::optional<std::string> value;
    std::optional<std::string> detail;

    // The value, or "—" when there is none.
    std::string shownValue() const;
    // The label, ": ", the value or "nothing yet", and ", " and the detail
    // when there is one.
    std::string accessibilityLabel() const;

    // The label style, no tint.
    static TextStyle labelStyle(const ViewEnvironment& environment);
    // The card title at most two lines, shrinking to 80 % before it is cut.
    static TextStyle valueStyle(const ViewEnvironment& environment);
    // The system font at 11 points in quiet ink, at most two lines.
    static TextStyle detailStyle(const ViewEnvironment& environment);

    friend bool operator==(const FactTileModel&, const FactTileModel&) = default;
};

} // namespace quillotte
