#pragma once

#include "DictationCore/Speech/SpeechEngineCapabilities.h"
#include "DictationCore/Speech/SpeechEngineError.h"
#include "DictationCore/Speech/TranscriptSegment.h"
#include "DictationCore/Support/AnyError.h"

#include <optional>
#include <span>
#include <string>

namespace quillotte {

// How every engine turns its segments into a final text: concatenated with
// no separator, each two spaces made one in one left-to-right pass, trimmed.
std::string joinSegmentTexts(std::span<const TranscriptSegment> segments);
// The union length of the segments' audio ranges; none without any range or
// for a union of zero.
std::optional<Duration> speechDuration(std::span<const TranscriptSegment> segments);
// A SpeechEngineError passes, a cancellation becomes `cancelled`, anything
// else `failed` with "domain.code".
SpeechEngineError describeSpeechError(const AnyError& error);
// module/locale/recogniser build/installed:count. The recogniser's own build
// stands where an operating system version would: here it is not part of the system.
std::string appleModelBuild(const std::string& module, const std::string& locale, const std::string& recognizerBuild,
                            long installedCount);

namespace SpeechCapabilities {
inline constexpr SpeechEngineCapabilities dictationTranscriber{true, true, true, true, true};
inline constexpr SpeechEngineCapabilities speechTranscriber{false, false, false, true, true};
} // namespace SpeechCapabilities

} // namespace quillotte
