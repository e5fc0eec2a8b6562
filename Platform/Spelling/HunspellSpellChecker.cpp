/*
 * Checks words against one Hunspell dictionary through the library's C++ class. create makes a
 * checker only when both files exist and returns null otherwise, so isCorrect can count on a
 * loaded dictionary.
 */
#include "Platform/Spelling/HunspellSpellChecker.h"

#include <hunspell/hunspell.hxx>

#include <string>

namespace quillotte::platform {

struct HunspellSpellChecker::Impl {
    std::unique_ptr<Hunspell> hunspell;
};

std::unique_ptr<HunspellSpellChecker> HunspellSpellChecker::create(const std::filesystem::path& dictionary) {
    // The suffix is appended to the name rather than set with replace_extension, which would turn
    // "en.v2" into "en.aff" instead of "en.v2.aff".
    const std::filesystem::path aff = dictionary.string() + ".aff";
    const std::filesystem::path dic = dictionary.string() + ".dic";
    if (!std::filesystem::exists(aff) || !std::filesystem::exists(dic)) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->hunspell = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
    return std::unique_ptr<HunspellSpellChecker>(new HunspellSpellChecker(std::move(impl)));
}

HunspellSpellChecker::HunspellSpellChecker(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
HunspellSpellChecker::~HunspellSpellChecker() = default;

bool HunspellSpellChecker::isCorrect(std::string_view word) {
    std::lock_guard lock(mutex_);
    return d->hunspell->spell(std::string(word));
}

} // namespace quillotte::platform
