#include "DictationCore/Apps/ApplicationIdentity.h"

#include <map>

namespace quillotte::ApplicationIdentity {

std::string canonical(std::string_view identifier) {
    // clang-format off
    static const std::map<std::string, std::string, std::less<>> others{
        {"debian-xterm",  "xterm"},
        {"debian-uxterm", "xterm"}, // XTerm in its UTF-8 mode, window class "UXTerm"
        {"uxterm",        "xterm"},
    };
    // clang-format on
    if (const auto found = others.find(identifier); found != others.end()) return found->second;
    return std::string(identifier);
}

} // namespace quillotte::ApplicationIdentity
