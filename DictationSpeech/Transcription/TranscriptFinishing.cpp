/*
 * Turns a finished recognition into its text, its speech length, and its error or model label. The
 * functions share no state and can be called in any order.
 */
#include "DictationSpeech/Transcription/TranscriptFinishing.h"

#include "DictationCore/Audio/AudioTimeRange.h"
#include "DictationCore/Text/Trimming.h"

#include <vector>

namespace quillotte {

std::string joinSegmentTexts(std::span<const TranscriptSegment> segments) {
    std::string joined;
    for (const auto& s : segments) joined += s.text;
    std::string single;
    single.reserve(joined.size());
    for (std::size_t i = 0; i < joined.size(); ++i) {
        // The second space of a pair is skipped, not looked at again, so a longer run shrinks by
        // half, rounded up: three spaces leave two, and four leave two.
        if (joined[i] == ' ' && i + 1 < joined.size() && joined[i + 1] == ' ') {
            single += ' ';
            ++i;
            continue;
        }
        single += joined[i];
    }
    return trimmingWhiteSpaceAndNewlines(single);
}

std::optional<Duration> speechDuration(std::span<const TranscriptSegment> segments) {
    std::vector<AudioTimeRange> ranges;
    for (const auto& s : segments)
        if (s.audioRange) ranges.push_back(*s.audioRange);
    if (ranges.empty()) return std::nullopt;
    // Overlapping ranges count once: 0 to 2 s and 1 to 3 s give 3 s, not 4 s.
    const Duration total = AudioTimeRange::coveredDuration(ranges);
    if (total <= Duration{}) return std::nullopt;
    return total;
}

SpeechEngineError describeSpeechError(const AnyError& error) { return SpeechEngineError::from(error); }

std::string appleModelBuild(const std::string& module, const std::string& locale, const std::string& recognizerBuild,
                            long installedCount) {
    return module + "/" + locale + "/" + recognizerBuild + "/installed:" + std::to_string(installedCount);
}

} // namespace quillotte
