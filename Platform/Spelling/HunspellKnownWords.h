#pragma once

#include "DictationCore/Personalization/KnownWordTest.h"
#include "Platform/Spelling/SpellingError.h"

#include <tl/expected.hpp>

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace quillotte::platform {

// The known-word test over the desktop's Hunspell dictionaries (Debian
// hunspell-en-us and its siblings). Safe from any thread: checks are
// serialised, since a Hunspell handle is not thread-safe.
//
// Hunspell accepts a lower-case dictionary word also capitalised or in
// capitals ("House", "HOUSE"), but not a proper name in lower case ("paris").
// A text holding whitespace, an ill-formed byte or nothing is no word here.
class HunspellKnownWords final : public KnownWordTest {
public:
    // The folders searched for "<locale>.aff" and "<locale>.dic", in order:
    // those of $DICPATH (colon-separated), then /usr/share/hunspell and
    // /usr/local/share/hunspell.
    static std::vector<std::filesystem::path> searchFolders();

    // dictionaryNotFound when no folder holds both files of the locale;
    // unsupportedEncoding for a dictionary not in UTF-8.
    [[nodiscard]] static tl::expected<std::unique_ptr<HunspellKnownWords>, SpellingError> create(
        std::string_view locale = "en_US");
    [[nodiscard]] static tl::expected<std::unique_ptr<HunspellKnownWords>, SpellingError> createFromFiles(
        const std::filesystem::path& affix, const std::filesystem::path& dictionary);

    ~HunspellKnownWords() override;
    HunspellKnownWords(const HunspellKnownWords&) = delete;
    HunspellKnownWords& operator=(const HunspellKnownWords&) = delete;

    bool isKnownWord(std::string_view word) const override;

private:
    struct Impl;
    explicit HunspellKnownWords(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> const d;
};

} // namespace quillotte::platform
