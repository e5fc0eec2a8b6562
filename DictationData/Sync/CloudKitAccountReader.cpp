/*
 * Turns the cloud service's answer about an account into one of the application's statuses. A call
 * waits for the service and then takes one of two paths: a raw status goes through one table,
 * while an error is logged and goes through the other. Both tables end in unknown, so a number
 * they don't list still gives a status.
 */
#include "DictationData/Sync/CloudKitAccountReader.h"

#include "Platform/Cloud/CloudAccountService.h"
#include "Platform/Log/Logger.h"

namespace quillotte {

CloudKitAccountReader::CloudKitAccountReader(std::shared_ptr<platform::CloudAccountService> service)
    : service_(std::move(service)) {}

CloudAccountStatus CloudKitAccountReader::statusForAccountStatus(long raw) {
    switch (raw) {
    case 1: return CloudAccountStatus::available;
    case 2: return CloudAccountStatus::restricted;
    case 3: return CloudAccountStatus::noAccount;
    case 4: return CloudAccountStatus::temporarilyUnavailable;
    default: return CloudAccountStatus::unknown;
    }
}

CloudAccountStatus CloudKitAccountReader::statusForError(const platform::CloudError& error) {
    // A code means something only within its domain, so the domain is checked first. These numbers
    // are separate from the raw statuses above: 3 is a network error here and no account there.
    if (error.domain != platform::CloudError::cloudKitDomain) return CloudAccountStatus::unknown;
    switch (error.code) {
    case 3:  // networkUnavailable
    case 4:  // networkFailure
    case 6:  // serviceUnavailable
    case 7:  // requestRateLimited
        return CloudAccountStatus::temporarilyUnavailable;
    case 5:  // badContainer
    case 8:  // missingEntitlement
    case 10: // permissionFailure
        return CloudAccountStatus::containerRefused;
    case 9: // notAuthenticated
        return CloudAccountStatus::noAccount;
    default: return CloudAccountStatus::unknown;
    }
}

Task<CloudAccountStatus> CloudKitAccountReader::accountStatus(std::string containerIdentifier) {
    const platform::Logger log("Sync");
    auto answer = co_await service_->accountStatus(std::move(containerIdentifier));
    if (answer) co_return statusForAccountStatus(*answer);
    log.notice("account status failed: %{public}ld", answer.error().code);
    co_return statusForError(answer.error());
}

} // namespace quillotte
