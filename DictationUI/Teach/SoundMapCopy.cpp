/*
 * Turns the sound map's counts and ratios into sentences by picking a TeachStrings entry and
 * filling in the values; nothing is kept between calls.
 */
#include "DictationUI/Teach/SoundMapCopy.h"

#include "DictationCore/Teach/TeachStrings.h"

#include <array>
#include <cmath>

namespace quillotte::SoundMapCopy {

namespace {
using Key = TeachStrings::Key;
// Indexed by the rounded ratio minus 2, so the order matters: 2 finds "twice" at index 0 and 10
// finds "ten times" at index 8.
constexpr std::array<std::string_view, 9> kTimes{"twice",       "three times", "four times", "five times", "six times",
                                                 "seven times", "eight times", "nine times", "ten times"};
} // namespace

std::string stripLine(std::int64_t sentences, std::int64_t kept, std::int64_t skipped, std::int64_t withMiss,
                      std::int64_t withNoWords) {
    return TeachStrings::fill(Key::mapStrip, {sentences, kept, skipped, withMiss, withNoWords});
}

std::string unreadText(std::int64_t count) {
    if (count == 1) return TeachStrings::text(Key::mapUnreadOne);
    return TeachStrings::fill(Key::mapUnread, {count});
}

std::string wordMeta(std::int64_t missed, std::int64_t said, const std::optional<std::string>& heard) {
    if (heard && !heard->empty()) return TeachStrings::fill(Key::wordsMeta, {missed, said, *heard});
    return TeachStrings::text(Key::wordsOrdinary);
}

std::string ratioPhrase(double ratio) {
    if (ratio < 1.4) return TeachStrings::text(Key::soundsRatioLittle);
    if (ratio < 1.75) return TeachStrings::fill(Key::soundsRatio, {TeachStrings::text(Key::soundsTimesHalf)});
    // 1.75 rounds to 2, the first entry of kTimes; 10.4 rounds to 10, the last, while 10.5 rounds
    // to 11 and takes the open-ended phrase. The returns for smaller ratios keep the index from
    // falling below 0.
    const double n = std::round(ratio); // halves away from zero
    if (n > 10) return TeachStrings::text(Key::soundsRatioMany);
    return TeachStrings::fill(Key::soundsRatio, {std::string(kTimes[static_cast<std::size_t>(n) - 2])});
}

} // namespace quillotte::SoundMapCopy
