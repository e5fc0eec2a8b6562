#pragma once

#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationData/Sync/CloudAccountReading.h"
#include "DictationData/Sync/CloudAccountStatus.h"
#include "DictationData/Sync/SyncActivityMonitor.h"
#include "DictationData/Sync/SyncDecision.h"

#include <memory>
#include <optional>
#include <string>

namespace quillotte {

class AppSettings;

// The cloud mirror of the store: its activity (the last success kept in the
// settings) and the account a syncing store belongs to. It holds the
// store's decision about sync from the start and is started with the rest
// of the application, whether or not the store opened. Main executor only;
// the account check holds it weakly.
class SyncMonitoring final : public std::enable_shared_from_this<SyncMonitoring> {
public:
    struct Dependencies {
        MainExecutor& main;
        // Outlives this object.
        AppSettings& settings;
        // None: the desktop's own cloud service, which has no account.
        std::shared_ptr<CloudAccountReading> accountReader = {};
    };

    static std::shared_ptr<SyncMonitoring> make(Dependencies dependencies);
    SyncMonitoring(const SyncMonitoring&) = delete;
    SyncMonitoring& operator=(const SyncMonitoring&) = delete;

    // What the store decided when it opened, none when it did not open;
    // makes the activity monitor, which listens only once started.
    void takeDecision(std::optional<SyncDecision> decision);
    // Watches the cloud mirror's activity and asks for the account once (not
    // without a decision: no store); at later calls, does nothing.
    void start();
    // Asks the cloud service for the account again, in the background, unless
    // this process cannot reach the container at all (no entitlement for
    // it); a sync switched off still asks. The answer arrives in
    // `cloudAccount`.
    void recheckCloudAccount();
    // None until `takeDecision`.
    const std::shared_ptr<SyncActivityMonitor>& activity() const { return activity_; }

    Observable<std::optional<SyncDecision>> syncDecision;
    Observable<CloudAccountStatus> cloudAccount{CloudAccountStatus::notChecked};

private:
    explicit SyncMonitoring(Dependencies dependencies);
    static Task<void> accountCheck(std::weak_ptr<SyncMonitoring> weak, std::shared_ptr<CloudAccountReading> reader,
                                   std::string container);

    Dependencies d_;
    std::shared_ptr<SyncActivityMonitor> activity_;
    bool started_ = false;
    std::shared_ptr<CloudAccountReading> accountReader_;
};

} // namespace quillotte
