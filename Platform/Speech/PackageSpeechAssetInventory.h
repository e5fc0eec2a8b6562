#pragma once

#include "Platform/Speech/SpeechAssetInventory.h"
#include "Platform/Speech/SpeechRecognitionSystem.h"

#include <memory>
#include <mutex>

namespace quillotte::platform {

// The recogniser's assets as this system has them: one installed model per
// locale, each from a Debian package named after the locale
// ("pocketsphinx-en-us" for en_US). Reservations last for the process.
// Installing a package needs the system's package manager and root; the
// application never runs it itself, so an installation fails with code 1 of
// "quillotte.SpeechAssets" naming the package to install.
class PackageSpeechAssetInventory : public SpeechAssetInventory {
public:
    explicit PackageSpeechAssetInventory(std::shared_ptr<SpeechRecognitionSystem> system,
                                         std::int64_t maximumReservedLocales = 5);

    static std::string packageName(const std::string& locale);

    std::vector<std::string> reservedLocales() const override;
    std::int64_t maximumReservedLocales() const override;
    tl::expected<bool, AnyError> reserve(const std::string& locale) override;
    bool release(const std::string& locale) override;
    std::string status(const std::string& module, const std::string& locale) const override;
    tl::expected<std::shared_ptr<AssetInstallationRequest>, AnyError> installationRequest(
        const std::string& module, const std::string& locale) override;

private:
    std::shared_ptr<SpeechRecognitionSystem> system_;
    std::int64_t maximum_;
    mutable std::mutex mutex_;
    std::vector<std::string> reserved_;
};

} // namespace quillotte::platform
