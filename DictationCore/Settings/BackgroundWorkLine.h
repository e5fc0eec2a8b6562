#pragma once

#include <string>

namespace quillotte {

// One line of the "What runs, and why" page, identified by `id`.
struct BackgroundWorkLine {
    std::string id;
    std::string title;
    std::string state;
    std::string reason;

    friend bool operator==(const BackgroundWorkLine& a, const BackgroundWorkLine& b);
};

} // namespace quillotte
