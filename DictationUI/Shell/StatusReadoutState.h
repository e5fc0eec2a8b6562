#pragma once

#include <optional>
#include <string>

namespace quillotte {

// The one-line status the main window's toolbar shows: a symbol and a
// title, with an optional further text that only its accessible name reads.
struct StatusReadoutState {
    std::string symbolName;
    std::string title;
    std::optional<std::string> detail;

    // "Status: " and the title, then a space and the detail when there is one.
    std::string accessibilityLabel() const {
        std::string label = "Status: " + title;
        if (detail) label += " " + *detail;
        return label;
    }
    friend bool operator==(const StatusReadoutState&, const StatusReadoutState&) = default;
};

} // namespace quillotte
