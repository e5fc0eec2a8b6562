#pragma once

#include "Platform/Cloud/CloudMirroring.h"

namespace quillotte::platform {

// The mirror on Linux: there is no cloud database to mirror into, so every
// start fails as the cloud service fails a build without the entitlement
// (CKErrorDomain, missingEntitlement, 8). The application never gets here
// unless a build lists a container among its entitlements.
class UnavailableCloudMirroring final : public CloudMirroring {
public:
    static CloudError unavailableError();

    tl::expected<std::unique_ptr<CloudMirroringSession>, CloudError> startMirroring(
        const std::string& containerIdentifier, const std::filesystem::path& store) override;
};

} // namespace quillotte::platform
