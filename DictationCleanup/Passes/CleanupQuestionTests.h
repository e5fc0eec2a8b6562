#pragma once

#include <string_view>

namespace quillotte {

// The question tests the clean-ups share. Pure; any thread.
struct CleanupQuestionTests {
    // After lead-in words ("so", "okay", "well" ...): a question word, or an
    // auxiliary verb followed by a subject. A text ending in "." or "!" is no
    // question, nor is one whose question word opens a clause or an
    // exclamation ("how we got here is a long story", "what a day").
    static bool isQuestion(std::string_view text);
    // After lead-in words: an auxiliary verb followed by a pronoun. The final
    // mark is not looked at.
    static bool opensLikeYesNoQuestion(std::string_view text);
};

} // namespace quillotte
