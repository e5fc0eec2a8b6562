/*
 * Looks words up in a Hunspell dictionary through the library's C interface. create turns a locale
 * into a pair of files by walking the search folders, createFromFiles opens them and refuses any
 * encoding but UTF-8, and isKnownWord then asks the handle under a lock. Since the dictionary is
 * in UTF-8, words are passed on in their own bytes, without conversion.
 */
#include "Platform/Spelling/HunspellKnownWords.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Utf8.h"

#include <hunspell.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>

namespace quillotte::platform {

struct HunspellKnownWords::Impl {
    // The deleter is Hunspell's own function, so the handle is also freed when createFromFiles
    // returns early over the encoding.
    std::unique_ptr<Hunhandle, decltype(&Hunspell_destroy)> handle{nullptr, &Hunspell_destroy};
    mutable std::mutex lock;
};

namespace {

// The error_code overload keeps the type check from throwing; opening the file then also catches
// one that exists but may not be read.
bool isReadable(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    std::ifstream in(file, std::ios::binary);
    return in.good();
}

// Folds ASCII letters by hand, whatever the process locale, so "utf-8" becomes "UTF-8" and
// matches.
bool isUtf8Name(std::string name) {
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name == "UTF-8" || name == "UTF8";
}

} // namespace

HunspellKnownWords::HunspellKnownWords(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

// Defined here because unique_ptr can delete Impl only where the type is complete.
HunspellKnownWords::~HunspellKnownWords() = default;

std::vector<std::filesystem::path> HunspellKnownWords::searchFolders() {
    std::vector<std::filesystem::path> folders;
    if (const char* dicpath = std::getenv("DICPATH"); dicpath != nullptr) {
        std::string_view rest(dicpath);
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            const std::string_view piece = rest.substr(0, colon);
            if (!piece.empty()) folders.emplace_back(piece);
            // Without a further colon the rest becomes empty, which ends the loop. "/a::/b" gives
            // /a and /b, the empty piece between them being skipped.
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    folders.emplace_back("/usr/share/hunspell");
    folders.emplace_back("/usr/local/share/hunspell");
    return folders;
}

tl::expected<std::unique_ptr<HunspellKnownWords>, SpellingError> HunspellKnownWords::create(std::string_view locale) {
    // The locale names a file; it must not name a path.
    if (locale.empty() || locale.find('/') != std::string_view::npos || locale.find('\0') != std::string_view::npos ||
        locale.starts_with("."))
        return tl::unexpected(SpellingError::dictionaryNotFound);
    for (const auto& folder : searchFolders()) {
        const auto affix = folder / (std::string(locale) + ".aff");
        const auto dictionary = folder / (std::string(locale) + ".dic");
        // The first folder with both files settles the result: if that dictionary has the wrong
        // encoding, the error is returned and later folders are not tried.
        if (isReadable(affix) && isReadable(dictionary)) return createFromFiles(affix, dictionary);
    }
    return tl::unexpected(SpellingError::dictionaryNotFound);
}

tl::expected<std::unique_ptr<HunspellKnownWords>, SpellingError> HunspellKnownWords::createFromFiles(
    const std::filesystem::path& affix, const std::filesystem::path& dictionary) {
    // Hunspell reports unreadable files only on standard error and then
    // knows no word, so they are checked first.
    if (!isReadable(affix) || !isReadable(dictionary)) return tl::unexpected(SpellingError::dictionaryNotFound);
    auto impl = std::make_unique<Impl>();
    impl->handle.reset(Hunspell_create(affix.c_str(), dictionary.c_str()));
    if (!impl->handle) return tl::unexpected(SpellingError::dictionaryNotFound);
    const char* encoding = Hunspell_get_dic_encoding(impl->handle.get());
    if (encoding == nullptr || !isUtf8Name(encoding)) return tl::unexpected(SpellingError::unsupportedEncoding);
    return std::unique_ptr<HunspellKnownWords>(new HunspellKnownWords(std::move(impl)));
}

bool HunspellKnownWords::isKnownWord(std::string_view word) const {
    if (word.empty() || !isValidUtf8(word)) return false;
    // Hunspell takes a C string, so a null character inside the word would end it early and only
    // its beginning would be checked.
    for (UnicodeScalar s : decodeScalars(word))
        if (s == 0 || isWhiteSpace(s)) return false;
    const std::string text(word);
    const std::lock_guard guard(d->lock);
    return Hunspell_spell(d->handle.get(), text.c_str()) != 0;
}

} // namespace quillotte::platform
