#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quillotte {

// The 39 speech sounds of English the voice-training course tracks, named as
// the sentences' "sounds" lists name them: the phonemes of the recogniser's
// pronouncing dictionary, lower-cased ("th" as in thin, "dh" as in this).
struct VoiceSounds {
    static constexpr std::int64_t count = 39;
    static constexpr std::array<std::string_view, count> all{
        "aa", "ae", "ah", "ao", "aw", "ay", "b",  "ch", "d", "dh", "eh", "er", "ey",
        "f",  "g",  "hh", "ih", "iy", "jh", "k",  "l",  "m", "n",  "ng", "ow", "oy",
        "p",  "r",  "s",  "sh", "t",  "th", "uh", "uw", "v", "w",  "y",  "z",  "zh",
    };

    static bool contains(std::string_view sound) {
        for (std::string_view s : all)
            if (s == sound) return true;
        return false;
    }
};

} // namespace quillotte
