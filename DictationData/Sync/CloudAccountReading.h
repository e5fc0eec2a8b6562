#pragma once

#include "DictationData/Sync/CloudAccountStatus.h"

#include "DictationCore/Concurrency/Task.h"

#include <string>

namespace quillotte {

// The iCloud account status of a container. Never fails: every failure is a status.
class CloudAccountReading {
public:
    virtual ~CloudAccountReading() = default;
    virtual Task<CloudAccountStatus> accountStatus(std::string containerIdentifier) = 0;
};

} // namespace quillotte
