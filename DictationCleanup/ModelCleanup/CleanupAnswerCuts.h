#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quillotte {

// The repairs of the clean-up answer checks that cut a language model's
// answer: an echo of the text before the cursor at its start, and words past
// the speaker's last one at its end. Pure; any thread; the tables are built
// on first use.
struct CleanupAnswerCuts {
    // The shortest tail of a long text before the cursor tried as an echo.
    static constexpr std::size_t echoWindow = 40;

    // Lower-cased, white-space runs as single spaces.
    static std::string echoForm(std::string_view text);
    // The tail of the text before the cursor (echo form) that the answer
    // opens with and the speaker did not say again.
    static std::optional<std::string> echoedText(std::string_view answer, std::string_view input,
                                                 std::string_view alreadyWritten);
    // The byte offset in the answer just after the echo.
    static std::optional<std::size_t> echoEnd(std::string_view answer, std::string_view input,
                                              std::string_view alreadyWritten);
    static std::optional<std::string> echoProblem(std::string_view input, std::string_view answer,
                                                  const std::optional<std::string>& alreadyWritten);
    // The byte offset in the answer where words past the speaker's last one
    // begin.
    static std::optional<std::size_t> addedEndingStart(std::string_view input, std::string_view answer,
                                                       const std::vector<std::string>& meantWords);
};

} // namespace quillotte
