#pragma once

#include "DictationCore/Support/Hasher.h"
#include "DictationCore/Text/Normalization.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// Remarks about how the speaker talks, one per line, shown to the model as
// reference only. An engine is built with one.
struct CleanupSpeakerProfile {
    std::vector<std::string> lines;

    static constexpr std::string_view fence = "---";

    // No line, or only blank ones.
    bool isEmpty() const;
    // The fenced block of the prompt; empty for an empty profile.
    std::string promptBlock() const;
    // The trimmed lines kept while (characters + 1) / 4 of the running total
    // stays within `tokenLimit`.
    CleanupSpeakerProfile trimmed(std::int64_t tokenLimit) const;

    friend bool operator==(const CleanupSpeakerProfile& a, const CleanupSpeakerProfile& b) {
        if (a.lines.size() != b.lines.size()) return false;
        for (std::size_t i = 0; i < a.lines.size(); ++i)
            if (!canonicallyEqual(a.lines[i], b.lines[i])) return false;
        return true;
    }
};

} // namespace quillotte

template <>
struct std::hash<quillotte::CleanupSpeakerProfile> {
    std::size_t operator()(const quillotte::CleanupSpeakerProfile& p) const noexcept {
        quillotte::Hasher h;
        for (const std::string& line : p.lines) h.combineHash(quillotte::canonicalHash(line));
        return h.finalize();
    }
};
