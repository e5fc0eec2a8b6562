#pragma once

#include "Platform/Spelling/SpellChecker.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace quillotte::platform {

// Hunspell over one dictionary (a .aff and a .dic file of the same name).
// Thread-safe: Hunspell's checker is not, so calls are serialised.
class HunspellSpellChecker final : public SpellChecker {
public:
    // The system's US English dictionary (Debian's hunspell-en-us).
    static constexpr const char* systemEnglish = "/usr/share/hunspell/en_US";

    // None when the dictionary's two files are not there.
    static std::unique_ptr<HunspellSpellChecker> create(const std::filesystem::path& dictionary = systemEnglish);
    ~HunspellSpellChecker() override;

    bool isCorrect(std::string_view word) override;

private:
    struct Impl;
    explicit HunspellSpellChecker(std::unique_ptr<Impl> impl);
    std::mutex mutex_;
    std::unique_ptr<Impl> d;
};

} // namespace quillotte::platform
