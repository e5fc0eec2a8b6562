/*
 * Answers account questions without a cloud service: one class fails with the same error as the
 * unavailable mirroring, the other records the container and returns a preset answer.
 */
#include "Platform/Cloud/CloudAccountService.h"

#include "Platform/Cloud/UnavailableCloudMirroring.h"

namespace quillotte::platform {

Task<tl::expected<long, CloudError>> UnavailableCloudAccountService::accountStatus(std::string) {
    co_return tl::unexpected(UnavailableCloudMirroring::unavailableError());
}

Task<tl::expected<long, CloudError>> FakeCloudAccountService::accountStatus(std::string containerIdentifier) {
    asked.push_back(std::move(containerIdentifier));
    co_return answer;
}

} // namespace quillotte::platform
