/*
 * Connects the set-up window to a running environment. attachOnboarding fills one process-wide
 * shell with the helpers the window needs, then hands the environment an opener that calls
 * openWindow. Each opening either brings the existing window forward or builds a fresh model and
 * window, with callbacks that lead from the model back to the environment, its settings and the
 * guide card. The shell outlives each window, so its window pointer and subscriptions are renewed
 * from one opening to the next.
 */
#include "ZudavavozIze/App/AppEnvironment.h"

#include "DictationCore/Hotkey/TriggerKeyName.h"
#include "DictationCore/Settings/TextSizePreference.h"
#include "DictationUI/Onboarding/OnboardingWindowView.h"
#include "DictationUI/Onboarding/SetupHelpPage.h"
#include "ZudavavozIze/App/ProbeSetupGrants.h"
#include "ZudavavozIze/Onboarding/DesktopSettingsWindowLocator.h"
#include "ZudavavozIze/Onboarding/OnboardingAttachment.h"
#include "ZudavavozIze/Onboarding/OnboardingWindow.h"
#include "ZudavavozIze/Onboarding/OnboardingWindowModel.h"
#include "ZudavavozIze/Onboarding/QtSetupGuideCardPanel.h"
#include "ZudavavozIze/Onboarding/SetupHelp.h"
#include "ZudavavozIze/Presentation/ActivationPolicy.h"
#include "ZudavavozIze/Presentation/DesktopSystemSettings.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <QPointer>

#include <cstdlib>

namespace quillotte {

namespace {

// Everything the set-up window stands on; one per process, never torn down.
struct OnboardingShell {
    // Locked at each opening; once the environment is gone, openWindow returns without doing
    // anything.
    std::weak_ptr<AppEnvironment> environment;
    std::shared_ptr<ProbeSetupGrants> grants;
    std::unique_ptr<SetupHelpPage> helpPage;
    std::shared_ptr<DesktopSettingsWindowLocator> locator;
    std::shared_ptr<DesktopSystemSettings> settingsPages;
    std::shared_ptr<SetupGuideCardController> guideCard;
    // Becomes null by itself when Qt deletes the window, which is how openWindow tells an open
    // window from a closed one.
    QPointer<OnboardingWindowView> window;
    // Subscriptions that restyle the current window; cleared before those of a new window are
    // added, so they do not pile up over several openings.
    std::vector<Subscription> settingsWatch;
    Subscription stepLog;
    platform::Logger log{"Presentation"};

    ViewEnvironment viewEnvironment(const AppSettings& settings) const {
        ViewEnvironment environment;
        switch (settings.textSize.get()) {
        case TextSizePreference::system: environment.readingScale = 1.0; break;
        case TextSizePreference::large: environment.readingScale = 1.25; break;
        case TextSizePreference::extraLarge: environment.readingScale = 1.5; break;
        }
        environment.guideIsShown = settings.showsGuide.get();
        return environment;
    }

    void openWindow();
};

// Needs the helpers that attachOnboarding puts into the shell. It builds the service table first,
// then the model from it, then the window from the model, and counts the window as open before
// showing it.
void OnboardingShell::openWindow() {
    auto env = environment.lock();
    if (!env) return;
    // An open window keeps its model and its current step; it is only brought to the front.
    if (window) {
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    const AppServices& services = env->services();
    std::weak_ptr<AppEnvironment> weak = env;
    AppSettings& settings = env->settings();
    OnboardingWindowModel::Services s;
    s.main = services.main;
    s.clock = services.continuousClock;
    s.grants = grants.get();
    s.whisperModel = &env->whisperModel;
    s.pendingStep = &env->pendingOnboardingStep;
    s.settingsPages = settingsPages.get();
    // The callbacks that need the environment lock it anew at each call, so a late call after its
    // end does nothing or returns a fallback.
    s.warmUpSpeechEngine = [weak] {
        if (auto e = weak.lock()) {
            e->whisperModelDownloads().refresh();
            e->warmUpSpeechEngine(false, e->speechEngine.get());
        }
    };
    s.triggerName = [weak] {
        auto e = weak.lock();
        return e ? TriggerKeyName::of(e->settings().triggerDescriptor()) : std::string("right Alt");
    };
    s.sessionAbilities = [weak]() -> std::optional<platform::SessionAbilities> {
        auto e = weak.lock();
        return e ? e->permissions().sessionAbilities.get() : std::nullopt;
    };
    s.switchSpeechEngine = [weak] {
        if (auto e = weak.lock()) e->switchSpeechEngine();
    };
    s.downloadWhisperModel = [weak] {
        if (auto e = weak.lock()) e->whisperModelDownloads().download();
    };
    s.relaunchApp = [weak] {
        if (auto e = weak.lock()) e->relauncher().relaunch();
    };
    s.speechEngineIdentifier = [&settings] { return settings.speechEngineIdentifier.get(); };
    s.setSpeechEngineIdentifier = [&settings](const std::string& id) { settings.speechEngineIdentifier = id; };
    s.markOnboardingCompleted = [&settings] { settings.hasCompletedOnboarding = true; };
    s.storePendingStepAfterRestart = [&settings](std::int64_t raw) { settings.pendingSetupStepAfterRestart = raw; };
    std::weak_ptr<SetupGuideCardController> card = guideCard;
    s.showGuideCard = [card] {
        if (auto c = card.lock()) c->show();
    };
    s.hideGuideCard = [card] {
        if (auto c = card.lock()) c->hide();
    };
    // The plain this pointer is enough here because the shell is allocated once and never deleted.
    s.closeHelpPage = [this] {
        if (helpPage && helpPage->isVisible()) helpPage->close();
    };
    s.dismiss = [this] {
        if (window) window->close();
    };
    auto model = OnboardingWindowModel::make(std::move(s));
    // Step changes in the log, so a person (or a test) can follow the run.
    stepLog = model->step.subscribe([this](const OnboardingStep& step) {
        log.notice("setup step %{public}s", caseName(step));
    });
    OnboardingWindow::Practice practice;
    // Both practice sources are optional: without a coordinator or a pill model the field keeps
    // its default.
    if (env->coordinator()) practice.sessionState = &env->coordinator()->sessionStateObservable();
    if (env->pillModel()) practice.waveform = &env->pillModel()->waveform;
    window = OnboardingWindow::make(model, practice);
    // Closing has to delete the window: that clears the pointer above and emits the destroyed
    // signal, on which the count of open windows depends.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setEnvironment(viewEnvironment(settings));
    // The text size and the guide switch restyle the open window at once.
    settingsWatch.clear();
    auto restyle = [this, &settings] {
        if (window) window->setEnvironment(viewEnvironment(settings));
    };
    settingsWatch.push_back(settings.textSize.subscribe([restyle](const TextSizePreference&) { restyle(); }));
    settingsWatch.push_back(settings.showsGuide.subscribe([restyle](const bool&) { restyle(); }));
    // Counted open from here until the window is gone (it is deleted on close).
    ActivationPolicy::windowOpened();
    // Balances the windowOpened call above, once for each window built; an early return for an
    // existing window touches neither.
    QObject::connect(window, &QObject::destroyed, [] { ActivationPolicy::windowClosed(); });
    window->show();
    window->raise();
    window->activateWindow();
    log.notice("setup window shown at step %{public}s", caseName(model->step.get()));
}

} // namespace

// The order matters: the help page exists before the locator that points to it, the locator before
// the guide card that uses it, and the opener is registered last.
void attachOnboarding(const std::shared_ptr<AppEnvironment>& environment) {
    // With static storage the lambdas below can use the shell without capturing it, and a second
    // call would refill the same shell instead of making another.
    static OnboardingShell* shell = new OnboardingShell();
    shell->environment = environment;
    const AppServices& services = environment->services();
    // The probe lives as long as the environment, which the alias keeps.
    shell->grants = std::make_shared<ProbeSetupGrants>(
        std::shared_ptr<PermissionProbe>(environment, &environment->permissions()));
    shell->helpPage = std::make_unique<SetupHelpPage>();
    shell->locator = std::make_shared<DesktopSettingsWindowLocator>(DesktopSystemSettings::ownerNames());
    shell->locator->setHelpPage(shell->helpPage.get());
    // Either environment variable may be unset, in which case getenv gives null. The callback
    // turns a settings link into the matching state of the help page.
    shell->settingsPages = std::make_shared<DesktopSystemSettings>(
        DesktopSystemSettings::find(std::getenv("PATH"), std::getenv("XDG_CURRENT_DESKTOP")), services.launcher,
        [](SystemSettingsLink link) { shell->helpPage->showState(SetupHelp::stateFor(link)); });
    // The one opener of the process: the tray's and the menus' links go to it too.
    setSystemSettingsOpener(shell->settingsPages);
    // The panel factory copies this default environment, so the card does not take its text scale
    // from the settings.
    ViewEnvironment cardEnvironment;
    shell->guideCard = SetupGuideCardController::make(
        {services.main, services.continuousClock, shell->locator,
         [cardEnvironment] { return std::make_unique<QtSetupGuideCardPanel>(cardEnvironment); }, [] { return false; }});
    // Registered as the preferred opener, and registering also posts a check that may open the
    // window soon afterwards; all that openWindow reads must therefore be in place by now.
    environment->setSetupWindowOpener([] { shell->openWindow(); }, true);
}

} // namespace quillotte
