#pragma once

#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/AnyError.h"

#include <tl/expected.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quillotte::platform {

// One pending installation of recogniser assets. On this system an asset is
// an installed recogniser model for a locale, provided by a Debian package.
class AssetInstallationRequest {
public:
    virtual ~AssetInstallationRequest() = default;
    // The Debian package that provides the assets ("pocketsphinx-en-us").
    virtual std::string packageName() const = 0;
    // Returns when the assets are installed.
    [[nodiscard]] virtual Task<tl::expected<void, AnyError>> downloadAndInstall() = 0;
    // 0...1 (an implementation may stray outside; callers clamp). Callable
    // from any thread.
    virtual double fractionCompleted() const = 0;
};

// The system's inventory of recogniser assets and the locales this
// application keeps reserved. `module` is the asset module's raw value.
// Callable from any thread; every call returns at once.
class SpeechAssetInventory {
public:
    virtual ~SpeechAssetInventory() = default;
    virtual std::vector<std::string> reservedLocales() const = 0;
    virtual std::int64_t maximumReservedLocales() const = 0;
    // Whether the locale is reserved now.
    [[nodiscard]] virtual tl::expected<bool, AnyError> reserve(const std::string& locale) = 0;
    virtual bool release(const std::string& locale) = 0;
    // The inventory's status of the module's assets for the locale, as text
    // ("unsupported", "supported", "downloading", "installed").
    virtual std::string status(const std::string& module, const std::string& locale) const = 0;
    // The installation that would provide the module's assets for the
    // locale; a null pointer when nothing needs installing.
    [[nodiscard]] virtual tl::expected<std::shared_ptr<AssetInstallationRequest>, AnyError> installationRequest(
        const std::string& module, const std::string& locale) = 0;
};

} // namespace quillotte::platform
