#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "ZudavavozIze/Permissions/PermissionProbe.h"
#include "ZudavavozIze/Onboarding/SetupGrants.h"

#include <memory>
#include <vector>

namespace quillotte {

// The set-up window's view of the rights: the application's permission
// probe, whose rights, stuck step and polling it passes on as one value.
// Main executor only.
class ProbeSetupGrants final : public SetupGrants {
public:
    explicit ProbeSetupGrants(std::shared_ptr<PermissionProbe> probe);

    void setStepOnScreen(bool isOnScreen) override;
    Task<void> requestMicrophone() override;
    bool requestInputMonitoring() override;
    bool requestAccessibility() override;
    bool requestPostEvents() override;
    void sentToSystemSettings(OnboardingStep step) override;

private:
    void follow();

    std::shared_ptr<PermissionProbe> probe_;
    std::vector<Subscription> watches_;
};

} // namespace quillotte
