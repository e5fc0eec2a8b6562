#pragma once

#include <cstdint>
#include <string>

namespace quillotte {

// Fixed texts of the shell that other views take from here.
namespace PresentationCopy {

// "+12 words", "+1 word", with ", raw transcript" when the dictation kept
// its raw transcript.
inline std::string words(std::int64_t count, bool keptRawTranscript) {
    std::string text = "+" + std::to_string(count) + (count == 1 ? " word" : " words");
    if (keptRawTranscript) text += ", raw transcript";
    return text;
}

inline constexpr const char* lastDictation = "The last dictation";
inline constexpr const char* pause = "The trigger is ignored while this is on.";
inline constexpr const char* today = "See all in History";
inline constexpr const char* start = "Begins a dictation that keeps listening until you stop it.";
inline constexpr const char* nextDictation = "Which rules tidy up your next dictation.";

} // namespace PresentationCopy

} // namespace quillotte
