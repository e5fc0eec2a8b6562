#pragma once

#include "DictationData/Sync/CloudAccountReading.h"

namespace quillotte {

// Answers one status for every container, without asking anyone.
class StaticCloudAccountReader final : public CloudAccountReading {
public:
    explicit StaticCloudAccountReader(CloudAccountStatus status) : status(status) {}

    Task<CloudAccountStatus> accountStatus(std::string) override { co_return status; }

    CloudAccountStatus status;
};

} // namespace quillotte
