/*
 * Pairs a heard word with the intended one and lets the pair serve as a key in unordered
 * containers. Equality and hash both use the canonical text functions and must change together,
 * since equal pairs have to hash alike.
 */
#pragma once

#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Text/Normalization.h"

#include <functional>
#include <string>

namespace quillotte {

// A word the recogniser tends to mishear, with what the user meant.
struct CleanupMishearing {
    std::string heard;
    std::string meant;

    friend bool operator==(const CleanupMishearing& a, const CleanupMishearing& b) {
        return canonicallyEqual(a.heard, b.heard) && canonicallyEqual(a.meant, b.meant);
    }
};

} // namespace quillotte

template <>
struct std::hash<quillotte::CleanupMishearing> {
    std::size_t operator()(const quillotte::CleanupMishearing& m) const noexcept {
        return quillotte::Hasher()
            .combineHash(quillotte::canonicalHash(m.heard))
            .combineHash(quillotte::canonicalHash(m.meant))
            .finalize();
    }
};
