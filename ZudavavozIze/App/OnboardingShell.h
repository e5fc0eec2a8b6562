#pragma once

#include "DictationCore/Concurrency/Observable.h"
#include "DictationUI/Onboarding/OnboardingWindowView.h"
#include "DictationUI/Onboarding/SetupHelpPage.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Onboarding/DesktopSettingsWindowLocator.h"
#include "ZudavavozIze/Onboarding/SetupGuideCardController.h"
#include "ZudavavozIze/Presentation/DesktopSystemSettings.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace quillotte {

class AppEnvironment;
class AppSettings;
class ProbeSetupGrants;

// Gives the composition root its set-up window: the opener it calls at
// launch (and the tray's "set up" item calls), over the permission probe,
// the sound server, the desktop's settings pages with the guide card, and
// the session's state for the practice field. One per process, never torn
// down; main thread only.
class OnboardingShell final {
public:
    // Call once, before the launch.
    static void attach(const std::shared_ptr<AppEnvironment>& environment);
    OnboardingShell(const OnboardingShell&) = delete;
    OnboardingShell& operator=(const OnboardingShell&) = delete;

private:
    OnboardingShell() = default;
    void openWindow();

    std::weak_ptr<AppEnvironment> environment_;
    std::shared_ptr<ProbeSetupGrants> grants_;
    std::unique_ptr<SetupHelpPage> helpPage_;
    std::shared_ptr<DesktopSettingsWindowLocator> locator_;
    std::shared_ptr<DesktopSystemSettings> settingsPages_;
    std::shared_ptr<SetupGuideCardController> guideCard_;
    QPointer<OnboardingWindowView> window_;
    std::vector<Subscription> settingsWatch_;
    Subscription stepLog_;
    platform::Logger log_{"Presentation"};
};

} // namespace quillotte
