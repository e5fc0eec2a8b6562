#pragma once

#include "DictationCore/Text/Normalization.h"

#include <string>
#include <string_view>

namespace quillotte {

// The two cases that every "can this run now" type has, each type adding its
// own: ready, or not for a reason given as a sentence for the user or the log.
struct AvailableCase {
    static constexpr std::string_view name = "available";
    friend bool operator==(AvailableCase, AvailableCase) = default;
};

struct UnavailableCase {
    static constexpr std::string_view name = "unavailable";
    std::string reason;
    friend bool operator==(const UnavailableCase& a, const UnavailableCase& b) {
        return canonicallyEqual(a.reason, b.reason);
    }
};

} // namespace quillotte
