/*
 * Answers from a preset table, tokenizing just the text inside the range, without its
 * surroundings.
 */
#include "Platform/Language/FakeNameTagger.h"

#include "DictationCore/Text/Words/WordTokenizer.h"

namespace quillotte::platform {

std::optional<NameTag> FakeNameTagger::firstWordTag(std::string_view text, ByteRange range) const {
    // Counted before the checks, so calls with an empty or overlong range show in calls() too.
    ++calls_;
    if (range.end > text.size() || range.empty()) return std::nullopt;
    const std::vector<std::string> words = WordTokenizer::words(range.of(text));
    if (words.empty()) return std::nullopt;
    const auto found = names_.find(words.front());
    if (found == names_.end()) return std::nullopt;
    return found->second;
}

} // namespace quillotte::platform
