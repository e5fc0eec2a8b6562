#pragma once

#include "DictationData/Sync/CloudAccountReading.h"

#include "Platform/Cloud/CloudError.h"

#include <memory>

namespace quillotte {

namespace platform {
class CloudAccountService;
}

// Asks the cloud service on every call and reduces its answer to a status;
// an error is logged (category "Sync") as "account status failed:
// %{public}ld" with its code. On Linux the service is unavailable, which
// reads as containerRefused.
class CloudKitAccountReader final : public CloudAccountReading {
public:
    explicit CloudKitAccountReader(std::shared_ptr<platform::CloudAccountService> service);

    Task<CloudAccountStatus> accountStatus(std::string containerIdentifier) override;

    // The raw account status: 1 available, 2 restricted, 3 no account,
    // 4 temporarily unavailable; 0 and anything else unknown.
    static CloudAccountStatus statusForAccountStatus(long raw);
    // Network, service and rate-limit errors are temporarilyUnavailable;
    // container, entitlement and permission refusals containerRefused; not
    // authenticated noAccount; everything else, and every other domain, unknown.
    static CloudAccountStatus statusForError(const platform::CloudError& error);

private:
    std::shared_ptr<platform::CloudAccountService> service_;
};

} // namespace quillotte
