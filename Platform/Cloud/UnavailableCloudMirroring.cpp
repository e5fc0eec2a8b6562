/*
 * Refuses every start with one fixed error, built in a single place that the account service also
 * uses, so both report the same domain, code and text.
 */
#include "Platform/Cloud/UnavailableCloudMirroring.h"

namespace quillotte::platform {

CloudError UnavailableCloudMirroring::unavailableError() {
    CloudError error;
    error.domain = std::string(CloudError::cloudKitDomain);
    error.code = 8; // missingEntitlement
    error.strings.emplace(CloudError::localizedDescriptionKey, "This build does not offer sync.");
    return error;
}

tl::expected<std::unique_ptr<CloudMirroringSession>, CloudError>
UnavailableCloudMirroring::startMirroring(const std::string&, const std::filesystem::path&) {
    return tl::unexpected(unavailableError());
}

} // namespace quillotte::platform
