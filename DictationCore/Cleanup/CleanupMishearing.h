#pragma once

#include "DictationCore/Support/Hasher.h"

#include <functional>
#include <string>

namespace quillotte {

// A word the recogniser tends to mishear, with what the user meant.
struct CleanupMishearing {
    std::string heard;
    std::string meant;

    friend bool operator==(const CleanupMishearing& a, const CleanupMishearing& b) {
        return a.heard == b.heard && a.meant == b.meant;
    }
};

} // namespace quillotte

template <>
struct std::hash<quillotte::CleanupMishearing> {
    std::size_t operator()(const quillotte::CleanupMishearing& m) const noexcept {
        return quillotte::Hasher().combine(m.heard).combine(m.meant).finalize();
    }
};
