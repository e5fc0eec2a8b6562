/*
 * Keeps a bounded list of reserved locales and derives everything else from the recognition
 * system's locale lists. Status and installation requests query that system afresh on each call,
 * so a model that appears there later is noticed without any update here. The mutex guards only
 * the reservations. A locale that is not installed gets a request whose download fails with the
 * package name in its message.
 */
#include "Platform/Speech/PackageSpeechAssetInventory.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace quillotte::platform {

namespace {

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Carries the package name to the caller; its progress stays at 0 because no download ever starts.
class PackageInstallationRequest : public AssetInstallationRequest {
public:
    explicit PackageInstallationRequest(std::string package) : package_(std::move(package)) {}
    std::string packageName() const override { return package_; }
    Task<tl::expected<void, AnyError>> downloadAndInstall() override {
        co_return tl::unexpected(AnyError::foreign(
            "quillotte.SpeechAssets", 1, fmt::format("install the Debian package {} to add this locale", package_)));
    }
    double fractionCompleted() const override { return 0; }

private:
    std::string package_;
};

} // namespace

PackageSpeechAssetInventory::PackageSpeechAssetInventory(std::shared_ptr<SpeechRecognitionSystem> system,
                                                         std::int64_t maximumReservedLocales)
    : system_(std::move(system)), maximum_(maximumReservedLocales) {}

std::string PackageSpeechAssetInventory::packageName(const std::string& locale) {
    std::string name = "pocketsphinx-";
    for (char c : locale) {
        // The cast to unsigned char matters: tolower is undefined for negative values other than
        // EOF, which a plain char may hold.
        name += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

std::vector<std::string> PackageSpeechAssetInventory::reservedLocales() const {
    std::lock_guard lock(mutex_);
    return reserved_;
}

std::int64_t PackageSpeechAssetInventory::maximumReservedLocales() const { return maximum_; }

tl::expected<bool, AnyError> PackageSpeechAssetInventory::reserve(const std::string& locale) {
    std::lock_guard lock(mutex_);
    // Checked before the limit, so reserving a held locale again succeeds even when the list is
    // full and takes no second place. With a maximum of 5, a sixth different locale gets false,
    // which is a refusal and not an error.
    if (contains(reserved_, locale)) return true;
    if (static_cast<std::int64_t>(reserved_.size()) >= maximum_) return false;
    reserved_.push_back(locale);
    return true;
}

bool PackageSpeechAssetInventory::release(const std::string& locale) {
    std::lock_guard lock(mutex_);
    auto found = std::find(reserved_.begin(), reserved_.end(), locale);
    if (found == reserved_.end()) return false;
    reserved_.erase(found);
    return true;
}

std::string PackageSpeechAssetInventory::status(const std::string&, const std::string& locale) const {
    // Installed is tested first, since a locale may be in both lists. Names are compared exactly,
    // so "en-US" does not match an entry "en_US".
    if (contains(system_->installedLocales(), locale)) return "installed";
    if (contains(system_->supportedLocales(), locale)) return "supported";
    return "unsupported";
}

tl::expected<std::shared_ptr<AssetInstallationRequest>, AnyError> PackageSpeechAssetInventory::installationRequest(
    const std::string&, const std::string& locale) {
    // A null request inside a successful result means there is nothing to install. Other locales
    // get a request without a check that they are supported.
    if (contains(system_->installedLocales(), locale)) return std::shared_ptr<AssetInstallationRequest>();
    return std::make_shared<PackageInstallationRequest>(packageName(locale));
}

} // namespace quillotte::platform
