#pragma once

#include "DictationCleanup/ModelCleanup/CleanupFeature.h"
#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Text/Normalization.h"

#include <functional>
#include <optional>
#include <string>

namespace quillotte {

// One hand-written few-shot example: a transcript as heard and the text it
// must become.
struct CleanupExample {
    std::string raw;
    std::string cleaned;
    CleanupFeature feature = CleanupFeature::stutter;
    // The text before the cursor the transcript continues; only the
    // continuation examples have one.
    std::optional<std::string> alreadyWritten;

    friend bool operator==(const CleanupExample& a, const CleanupExample& b) {
        return canonicallyEqual(a.raw, b.raw) && canonicallyEqual(a.cleaned, b.cleaned) && a.feature == b.feature &&
               a.alreadyWritten.has_value() == b.alreadyWritten.has_value() &&
               (!a.alreadyWritten || canonicallyEqual(*a.alreadyWritten, *b.alreadyWritten));
    }
};

} // namespace quillotte

template <>
struct std::hash<quillotte::CleanupExample> {
    std::size_t operator()(const quillotte::CleanupExample& e) const noexcept {
        quillotte::Hasher h;
        h.combineHash(quillotte::canonicalHash(e.raw))
            .combineHash(quillotte::canonicalHash(e.cleaned))
            .combineHash(std::hash<quillotte::CleanupFeature>{}(e.feature))
            .combineHash(e.alreadyWritten ? quillotte::canonicalHash(*e.alreadyWritten) : 0);
        return h.finalize();
    }
};
