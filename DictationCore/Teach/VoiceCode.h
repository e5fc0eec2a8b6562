#pragma once

#include "DictationCore/Teach/VoiceScore.h"

#include <string>
#include <string_view>

namespace quillotte {

// The shareable text form of a voice score: "KT1-" then the four numbers and
// the first name joined by full stops, then "-" and eight upper-case hex
// digits of the CRC-32 of everything before that last "-":
// KT1-12.3.45.6.-EFE71BBD.
struct VoiceCode {
    static constexpr int version = 1;
    static constexpr std::string_view linkPrefix = "quillotte://voice/";

    // The score's values are written unchanged.
    static std::string encode(const VoiceScore& score);
    // "quillotte://voice/" followed by the code.
    static std::string link(const VoiceScore& score);
    // The CRC-32 (ISO-HDLC, as zlib and PNG) of the text's UTF-8 bytes as
    // "%08X"; 00000000 for the empty text.
    static std::string checkPart(std::string_view text);
};

} // namespace quillotte
