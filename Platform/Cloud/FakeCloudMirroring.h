#pragma once

#include "Platform/Cloud/CloudMirroring.h"

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte::platform {

// The mirror for tests: starts or fails as told, and counts running mirrors.
class FakeCloudMirroring final : public CloudMirroring {
public:
    struct Request {
        std::string containerIdentifier;
        std::filesystem::path store;
    };

    // When set, every start fails with it.
    std::optional<CloudError> failure;
    std::vector<Request> requests;

    int runningSessions() const { return *running_; }

    tl::expected<std::unique_ptr<CloudMirroringSession>, CloudError> startMirroring(
        const std::string& containerIdentifier, const std::filesystem::path& store) override;

private:
    std::shared_ptr<std::atomic<int>> running_ = std::make_shared<std::atomic<int>>(0);
};

} // namespace quillotte::platform
