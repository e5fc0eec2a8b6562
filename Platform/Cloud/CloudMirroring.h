#pragma once

#include "Platform/Cloud/CloudError.h"

#include <tl/expected.hpp>

#include <filesystem>
#include <memory>
#include <string>

namespace quillotte::platform {

// A running mirror of one store; the mirror stops when it goes.
class CloudMirroringSession {
public:
    virtual ~CloudMirroringSession() = default;
};

// Mirrors a store file into the private database of a cloud container. Its
// progress is posted on a MirroringEventCenter.
class CloudMirroring {
public:
    virtual ~CloudMirroring() = default;

    // Fails with the cloud service's error when the mirror cannot start (no
    // account, no entitlement, a container that refuses).
    [[nodiscard]] virtual tl::expected<std::unique_ptr<CloudMirroringSession>, CloudError> startMirroring(
        const std::string& containerIdentifier, const std::filesystem::path& store) = 0;
};

} // namespace quillotte::platform
