/*
 * Sets up the pieces the set-up window needs for the whole process, then builds the window on
 * demand. attach fills the one shell and registers an opener; that opener runs openWindow, which
 * raises the window already open or makes a new model and window over the environment's services.
 * The model reaches the application through the closures and borrowed pointers gathered in its
 * Services value.
 */
#include "ZudavavozIze/App/OnboardingShell.h"

#include "DictationCore/Hotkey/TriggerKeyName.h"
#include "Platform/Log/Logger.h"
#include "Platform/Session/DesktopSession.h"
#include "ZudavavozIze/Activation/ApplicationActivation.h"
#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/App/ProbeSetupGrants.h"
#include "ZudavavozIze/Onboarding/OnboardingWindow.h"
#include "ZudavavozIze/Onboarding/OnboardingWindowModel.h"
#include "ZudavavozIze/Onboarding/QtSetupGuideCardPanel.h"
#include "ZudavavozIze/Onboarding/SetupGuidePlacement.h"
#include "ZudavavozIze/Onboarding/SetupHelp.h"
#include "ZudavavozIze/Presentation/ActivationPolicy.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <cstdlib>

namespace quillotte {

void OnboardingShell::attach(const std::shared_ptr<AppEnvironment>& environment) {
    // Never deleted, so the closures here and in openWindow can use the shell without checking
    // that it still exists. Calling attach again would refill this same object rather than make a
    // second one.
    static OnboardingShell* shell = new OnboardingShell();
    shell->environment_ = environment;
    const AppServices& services = environment->services();
    // The probe lives as long as the environment, which the alias keeps.
    shell->grants_ =
        std::make_shared<ProbeSetupGrants>(std::shared_ptr<PermissionProbe>(environment, &environment->permissions()));
    shell->helpPage_ = std::make_unique<SetupHelpPage>();
    shell->locator_ = std::make_shared<DesktopSettingsWindowLocator>(DesktopSystemSettings::ownerNames());
    // The locator gets a plain pointer; the shell stays the owner of the page.
    shell->locator_->setHelpPage(shell->helpPage_.get());
    shell->settingsPages_ = std::make_shared<DesktopSystemSettings>(
        DesktopSystemSettings::find(std::getenv("PATH"), std::getenv("XDG_CURRENT_DESKTOP")), services.launcher,
        [](SystemSettingsLink link) { shell->helpPage_->showState(SetupHelp::stateFor(link)); });
    // The one opener of the process: the tray's and the menus' links go to it too.
    setSystemSettingsOpener(shell->settingsPages_);
    shell->guideCard_ = SetupGuideCardController::make(
        {services.main, services.continuousClock, shell->locator_,
         [] { return std::make_unique<QtSetupGuideCardPanel>(ViewEnvironment{}); }, environment->viewEnvironment()});
    // Registered last, since openWindow relies on the grants, settings pages and guide card set
    // above.
    environment->setup().setSetupWindowOpener([] { shell->openWindow(); }, true);
}

void OnboardingShell::openWindow() {
    auto env = environment_.lock();
    if (!env) return;
    // window_ is a QPointer and turns null when the window is deleted, so an opening after that
    // falls through and builds a fresh model and window. While one exists it is only shown and
    // raised, and is not counted a second time by the activation policy.
    if (window_) {
        window_->show();
        ApplicationActivation::bringForward(window_);
        return;
    }
    const AppServices& services = env->services();
    // The closures hold the environment weakly, so the window does not keep it alive. Once it is
    // gone, actions do nothing and queries return a fallback.
    std::weak_ptr<AppEnvironment> weak = env;
    AppSettings& settings = env->settings();
    OnboardingWindowModel::Services s;
    s.main = services.main;
    s.clock = services.continuousClock;
    s.grants = grants_.get();
    s.whisperModel = &env->speech().whisperModel;
    s.pendingStep = &env->setup().pendingOnboardingStep;
    s.settingsPages = settingsPages_.get();
    s.warmUpSpeechEngine = [weak] {
        if (auto e = weak.lock()) {
            e->speech().whisperModelDownloads().refresh();
            e->speech().warmUpSpeechEngine(false, e->speech().speechEngine.get());
        }
    };
    s.triggerName = [weak] {
        auto e = weak.lock();
        // With no environment to ask, the trigger is named as the right Alt key.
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
        if (auto e = weak.lock()) e->speech().whisperModelDownloads().download();
    };
    s.relaunchApp = [weak] {
        if (auto e = weak.lock()) e->relauncher().relaunch();
    };
    // This closure and the three after it hold a plain reference to the settings, which must
    // therefore outlive the model that calls them.
    s.speechEngineIdentifier = [&settings] { return settings.speechEngineIdentifier.get(); };
    s.setSpeechEngineIdentifier = [&settings](const std::string& id) { settings.speechEngineIdentifier = id; };
    s.markOnboardingCompleted = [&settings] { settings.hasCompletedOnboarding = true; };
    s.storePendingStepAfterRestart = [&settings](std::int64_t raw) { settings.pendingSetupStepAfterRestart = raw; };
    std::weak_ptr<SetupGuideCardController> card = guideCard_;
    // The session is examined once, while the services are gathered, and the answer is kept in the
    // closure for as long as the model uses it.
    s.showGuideCard = [card, shows = SetupGuidePlacement::showsCardOn(platform::DesktopSession::current())] {
        if (!shows) {
            static const platform::Logger log("Presentation");
            log.info("no guide card on this session: the compositor places the windows");
            return;
        }
        if (auto c = card.lock()) c->show();
    };
    s.hideGuideCard = [card] {
        if (auto c = card.lock()) c->hide();
    };
    s.closeHelpPage = [this] {
        if (helpPage_ && helpPage_->isVisible()) helpPage_->close();
    };
    s.dismiss = [this] {
        // Closing also deletes the window, through the attribute set on it further down.
        if (window_) window_->close();
    };
    auto model = OnboardingWindowModel::make(std::move(s));
    // Step changes in the log, so a person (or a test) can follow the run.
    stepLog_ = model->step.subscribe(
        [this](const OnboardingStep& step) { log_.notice("setup step %{public}s", caseName(step)); });
    OnboardingWindow::Practice practice;
    // The coordinator and the pill model may each be missing; the matching practice source is then
    // left unset.
    if (env->coordinator()) practice.sessionState = &env->coordinator()->sessionStateObservable();
    if (env->pillModel()) practice.waveform = &env->pillModel()->waveform;
    window_ = OnboardingWindow::make(model, practice);
    window_->setAttribute(Qt::WA_DeleteOnClose);
    // The application's environment; a change restyles the open window at once.
    window_->setEnvironment(env->viewEnvironment()->current());
    // Emptied before the new subscription is added, so after three openings the list holds one
    // entry, not three.
    settingsWatch_.clear();
    settingsWatch_.push_back(env->viewEnvironment()->subscribe([this](const ViewEnvironment& environment) {
        // The subscription can outlast the window, hence the check.
        if (window_) window_->setEnvironment(environment);
    }));
    // Counted open from here until the window is gone (it is deleted on close).
    ActivationPolicy::windowOpened();
    // Bound to destruction, which happens once per window, so each windowOpened call is matched by
    // one windowClosed call.
    QObject::connect(window_, &QObject::destroyed, [] { ActivationPolicy::windowClosed(); });
    window_->show();
    ApplicationActivation::bringForward(window_);
    log_.notice("setup window shown at step %{public}s", caseName(model->step.get()));
}

} // namespace quillotte
