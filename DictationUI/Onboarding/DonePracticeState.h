#pragma once

#include <string>

namespace quillotte {

// The texts of the practice field at the end of set-up: the prompt it shows
// while empty, with the trigger's name in it, and the field's name.
struct DonePracticeState {
    std::string prompt;
    std::string label;
};

} // namespace quillotte
