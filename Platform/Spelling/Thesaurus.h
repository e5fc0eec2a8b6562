#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte::platform {

// An English thesaurus: what a word can stand for. Callable from any thread.
class Thesaurus {
public:
    virtual ~Thesaurus() = default;

    struct Entry {
        // The parts of speech of its senses ("noun", "verb", "adj", "adv"),
        // each once, in the thesaurus's order.
        std::vector<std::string> partsOfSpeech;
        // Words and phrases of the same meaning, the wider and the nearby
        // ones, lower case.
        std::vector<std::string> related;
        // Those of the opposite meaning.
        std::vector<std::string> antonyms;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // The word's entry (lower case); none when the thesaurus lacks it.
    virtual std::optional<Entry> entry(std::string_view word) const = 0;
};

} // namespace quillotte::platform
