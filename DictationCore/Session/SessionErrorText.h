#pragma once

#include "DictationCore/Session/SessionError.h"

#include <string>
#include <string_view>

namespace quillotte {

// A sentence for every way a dictation can fail, for the people who meet it
// (a notice, standard error of a file dictation). The case names and codes
// stay in the log; nothing here shows one.
struct SessionErrorText {
    static std::string sentence(const SessionError& error);
    // The session's own failure codes ("noSpeech", "finalise", ...); an
    // engine's code that is not listed gets the general sentence.
    static std::string failureSentence(std::string_view code);
};

} // namespace quillotte
