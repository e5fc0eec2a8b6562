#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// The sound map's sentences that take plain values.
namespace SoundMapCopy {

// The sounds card's line when no sound stands out clearly.
inline constexpr std::string_view notEnoughToTell = "Not enough clear takes to tell which sounds it misses.";

// "%d sentences: %d kept, %d skipped, %d with a miss, %d with no words."
std::string stripLine(std::int64_t sentences, std::int64_t kept, std::int64_t skipped, std::int64_t withMiss,
                      std::int64_t withNoWords);
// The sentences that came back with no words, singular for one.
std::string unreadText(std::int64_t count);
// "Missed %d of %d · It hears “…”", or the ordinary-word line without a heard word.
std::string wordMeta(std::int64_t missed, std::int64_t said, const std::optional<std::string>& heard);
// How much more often a sound was missed: "a little", "one and a half
// times", "twice" ... "ten times", "more than ten times".
std::string ratioPhrase(double ratio);

} // namespace SoundMapCopy

} // namespace quillotte
