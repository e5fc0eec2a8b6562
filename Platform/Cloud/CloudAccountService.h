#pragma once

#include "Platform/Cloud/CloudError.h"

#include "DictationCore/Concurrency/Task.h"

#include <tl/expected.hpp>

#include <string>

namespace quillotte::platform {

// The cloud service's account question for one container. The answer is
// the service's raw account status: 0 could not determine, 1 available,
// 2 restricted, 3 no account, 4 temporarily unavailable (later versions may
// add more), or the service's error.
class CloudAccountService {
public:
    virtual ~CloudAccountService() = default;
    virtual Task<tl::expected<long, CloudError>> accountStatus(std::string containerIdentifier) = 0;
};

// Linux has no iCloud: every question fails as it fails for a build without
// the entitlement (CKErrorDomain, missingEntitlement, 8).
class UnavailableCloudAccountService final : public CloudAccountService {
public:
    Task<tl::expected<long, CloudError>> accountStatus(std::string containerIdentifier) override;
};

// For tests: answers `answer` and remembers the containers asked about.
class FakeCloudAccountService final : public CloudAccountService {
public:
    tl::expected<long, CloudError> answer = 1;
    std::vector<std::string> asked;

    Task<tl::expected<long, CloudError>> accountStatus(std::string containerIdentifier) override;
};

} // namespace quillotte::platform
