#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quillotte {

// Removes the packaging a language model wraps around an answer and the
// speaker never said: code fences, an announcing first line ("Here is the
// cleaned text:") and quotes around the whole answer. Pure; any thread.
struct PreambleStripper {
    struct Result {
        // Trimmed of white space and line breaks at both ends.
        std::string text;
        bool removedFence = false;
        bool removedPreamble = false;
        bool removedQuotes = false;

        friend bool operator==(const Result&, const Result&) = default;
    };

    // Lower-case phrases of which a preamble line contains at least one.
    static const std::array<std::string_view, 16> preamblePhrases;
    // Lower-case openings with which a preamble line may begin instead.
    static const std::array<std::string_view, 12> preambleOpeners;
    // Opening and closing quote, tried in this order.
    static const std::array<std::pair<std::string_view, std::string_view>, 4> quotePairs;

    // Up to three passes of fence, preamble line and quotes, until a pass
    // changes nothing. With `dictated` (the text the answer was made from), a
    // first line whose words all occur there is the speaker's own (a heading
    // such as "Results:") and stays.
    static Result strip(std::string_view text, std::optional<std::string_view> dictated = std::nullopt);

    static std::optional<std::string> stripFence(std::string_view text);
    static std::optional<std::string> stripPreambleLine(std::string_view text,
                                                        std::optional<std::string_view> dictated = std::nullopt);
    static std::optional<std::string> stripQuotes(std::string_view text);
    // Ends with ":" and holds a preamble phrase or begins with an opener.
    static bool isPreambleLine(std::string_view line);
    static bool isBlank(std::string_view text);
};

} // namespace quillotte
