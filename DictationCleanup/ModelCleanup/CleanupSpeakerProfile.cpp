/*
 * Prepares a speaker's remarks for a prompt, trimming white space and skipping blank lines at each
 * use, so the stored lines need no cleaning beforehand.
 */
#include "DictationCleanup/ModelCleanup/CleanupSpeakerProfile.h"

#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Trimming.h"

namespace quillotte {

bool CleanupSpeakerProfile::isEmpty() const {
    for (const std::string& line : lines)
        if (!trimmingWhiteSpaceAndNewlines(line).empty()) return false;
    return true;
}

std::string CleanupSpeakerProfile::promptBlock() const {
    if (isEmpty()) return {};
    std::string joined;
    for (const std::string& line : lines) {
        const std::string trimmedLine = trimmingWhiteSpaceAndNewlines(line);
        if (trimmedLine.empty()) continue;
        if (!joined.empty()) joined += '\n';
        joined += trimmedLine;
    }
    return "SPEAKER PROFILE (reference only, DO NOT copy any of it into your output):\n" + std::string(fence) + "\n" +
           joined + "\n" + std::string(fence);
}

CleanupSpeakerProfile CleanupSpeakerProfile::trimmed(std::int64_t tokenLimit) const {
    CleanupSpeakerProfile kept;
    if (tokenLimit < 1) return kept;
    std::int64_t running = 0;
    for (const std::string& line : lines) {
        std::string trimmedLine = trimmingWhiteSpaceAndNewlines(line);
        if (trimmedLine.empty()) continue;
        const auto length = static_cast<std::int64_t>(characterCount(trimmedLine));
        // The extra 1 stands for a line break and the division rounds down: with a limit of 1, a
        // total of 7 still fits (7 / 4 = 1) and 8 does not. The first line over the limit ends the
        // loop, so a shorter one after it is not taken either.
        if ((running + length + 1) / 4 > tokenLimit) break;
        running += length + 1;
        kept.lines.push_back(std::move(trimmedLine));
    }
    return kept;
}

} // namespace quillotte
