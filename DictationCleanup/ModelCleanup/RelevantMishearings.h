#pragma once

#include "DictationCore/Cleanup/CleanupMishearing.h"

#include <string_view>
#include <vector>

namespace quillotte {

// Which of the speaker's mishearings concern a text: those whose heard words
// all occur among the text's words, in any order. Pure; any thread.
struct RelevantMishearings {
    static std::vector<CleanupMishearing> in(const std::vector<CleanupMishearing>& mishearings, std::string_view text);
};

} // namespace quillotte
