#pragma once

#include <string>

namespace quillotte {

// What our own settings help page says: its title and what to do.
struct SetupHelpPageState {
    std::string title;
    std::string text;
};

} // namespace quillotte
