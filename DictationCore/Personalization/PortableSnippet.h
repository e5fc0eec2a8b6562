#pragma once

#include <string>

namespace quillotte {

// One snippet in an export file.
struct PortableSnippet {
    std::string trigger;
    std::string expansion;
    bool isEnabled = true;

    friend bool operator==(const PortableSnippet& a, const PortableSnippet& b);
};

} // namespace quillotte
