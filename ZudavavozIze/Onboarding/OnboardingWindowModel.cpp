/*
 * Runs the set-up steps: which one is shown, what its buttons do, when it moves on by itself and
 * when the app restarts. Changes of the step, the flow, the countdown, the grants or the speech
 * model lead to react(), which compares a snapshot with the previous one, acts on the differences
 * and raises the revision the window redraws from. appear() has to take the first snapshot before
 * differences count, and disappear() drops it. Delayed work holds the model weakly and checks the
 * step again after each sleep. A forced step switches off requests, automatic advance and restart.
 */
#include "ZudavavozIze/Onboarding/OnboardingWindowModel.h"

#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Settings/EngineIdentifiers.h"

namespace quillotte {

std::shared_ptr<OnboardingWindowModel> OnboardingWindowModel::make(Services services,
                                                                   std::optional<OnboardingStep> forcedStep,
                                                                   std::optional<bool> forcedGrant) {
    std::shared_ptr<OnboardingWindowModel> model(
        new OnboardingWindowModel(std::move(services), forcedStep, forcedGrant));
    // The subscriptions belong to the model, so a strong pointer in their callbacks would keep it
    // alive for good.
    Weak weak = model;
    auto reactLater = [weak] {
        if (auto self = weak.lock()) self->react();
    };
    model->subscriptions_.push_back(model->step.subscribe([reactLater](const OnboardingStep&) { reactLater(); }));
    model->subscriptions_.push_back(model->flow.subscribe([reactLater](const SetupFlow&) { reactLater(); }));
    model->subscriptions_.push_back(
        model->restartCountdown.subscribe([reactLater](const std::optional<std::int64_t>&) { reactLater(); }));
    model->subscriptions_.push_back(
        model->services_.grants->state.subscribe([reactLater](const SetupGrantsState&) { reactLater(); }));
    // The speech model's state is optional; without it the model counts as not downloaded.
    if (model->services_.whisperModel)
        model->subscriptions_.push_back(
            model->services_.whisperModel->subscribe([reactLater](const WhisperModelState&) { reactLater(); }));
    // A step requested while the window is on screen is opened at once; otherwise it stays stored
    // for appear(). Clearing the request also lands here, with no value, and is ignored.
    if (model->services_.pendingStep)
        model->subscriptions_.push_back(
            model->services_.pendingStep->subscribe([weak](const std::optional<OnboardingStep>& requested) {
                auto self = weak.lock();
                if (self && requested && self->onScreen_) self->openPendingStep(*requested);
            }));
    return model;
}

OnboardingWindowModel::OnboardingWindowModel(Services services, std::optional<OnboardingStep> forcedStep,
                                             std::optional<bool> forcedGrant)
    : services_(std::move(services)), forcedStep_(forcedStep), forcedGrant_(forcedGrant) {}

OnboardingWindowModel::~OnboardingWindowModel() = default;

// --- Derived ---

bool OnboardingWindowModel::isSatisfied(OnboardingStep s) const {
    // A forced grant answers for every step, welcome and done included.
    if (forcedGrant_) return *forcedGrant_;
    switch (s) {
    case OnboardingStep::welcome:
    case OnboardingStep::done: return false;
    case OnboardingStep::speechModel:
        return services_.whisperModel && services_.whisperModel->get().is<WhisperModelState::Ready>();
    default: return grants().isGranted(s);
    }
}

// Decides the automatic advance, unlike isSatisfied(), which decides what is shown. It reads the
// real grants even when a grant is forced, and holds accessibility back while a restart is needed.
bool OnboardingWindowModel::currentStepIsDone() const {
    const OnboardingStep s = step.get();
    switch (s) {
    case OnboardingStep::welcome:
    case OnboardingStep::done: return false;
    case OnboardingStep::accessibility: return grants().isGranted(s) && !restartNeeded();
    case OnboardingStep::speechModel:
        return services_.whisperModel && services_.whisperModel->get().is<WhisperModelState::Ready>();
    default: return grants().isGranted(s);
    }
}

// True only while the accessibility step is shown, so leaving that step also ends the need as far
// as react() can tell.
bool OnboardingWindowModel::restartNeeded() const {
    return !forcedStep_ && step.get() == OnboardingStep::accessibility && grants().needsRestartToType;
}

bool OnboardingWindowModel::isStuck() const {
    return !forcedStep_ && grants().stuckStep && *grants().stuckStep == step.get();
}

// No title means no button, and performPrimaryAction() then does nothing either.
std::optional<std::string> OnboardingWindowModel::primaryActionTitle() const {
    const OnboardingStep s = step.get();
    switch (s) {
    case OnboardingStep::welcome:
    case OnboardingStep::done: return std::string(stepActionTitle(s));
    case OnboardingStep::microphone:
        if (isSatisfied(s)) return std::nullopt;
        // "System Settings" is KDE's name alone (GNOME's is "Settings"): "Open Settings" is true on both.
        if (grants().microphone == PermissionState::denied) return std::string("Open Settings");
        return std::string(stepActionTitle(s));
    case OnboardingStep::inputMonitoring:
        if (isSatisfied(s)) return std::nullopt;
        return std::string(stepActionTitle(s));
    case OnboardingStep::accessibility:
        // Asked before isSatisfied(), so a step that is granted but still needs the restart keeps
        // its button.
        if (restartNeeded()) return std::string("Restart Quillotte");
        if (isSatisfied(s)) return std::nullopt;
        return std::string(stepActionTitle(s));
    case OnboardingStep::speechModel: {
        if (forcedGrant_) return *forcedGrant_ ? std::nullopt : std::optional<std::string>(stepActionTitle(s));
        const WhisperModelState model =
            services_.whisperModel ? services_.whisperModel->get() : WhisperModelState::notDownloaded();
        if (model.is<WhisperModelState::Failed>()) return std::string("Try the download again");
        if (model.is<WhisperModelState::NotDownloaded>()) return std::string(stepActionTitle(s));
        // Neither failed nor missing: the model is on its way or ready, and there is nothing to
        // press.
        return std::nullopt;
    }
    }
    return std::nullopt;
}

SetupButtonEmphasis OnboardingWindowModel::primaryEmphasis() const {
    switch (step.get()) {
    case OnboardingStep::microphone:
    case OnboardingStep::inputMonitoring:
    case OnboardingStep::accessibility: return SetupButtonEmphasis::prominent;
    case OnboardingStep::speechModel:
        // A failed download makes the retry stand out. A forced grant skips this because the page
        // then does not show the real model state.
        if (!forcedGrant_ && services_.whisperModel &&
            services_.whisperModel->get().is<WhisperModelState::Failed>())
            return SetupButtonEmphasis::prominent;
        return SetupButtonEmphasis::bordered;
    default: return SetupButtonEmphasis::bordered;
    }
}

bool OnboardingWindowModel::showsSecondaryButton() const {
    if (step.get() != OnboardingStep::speechModel) return false;
    if (forcedGrant_) return !*forcedGrant_;
    // The other engine is offered until the model is ready, so also during a download and after a
    // failed one.
    return !(services_.whisperModel && services_.whisperModel->get().is<WhisperModelState::Ready>());
}

WhisperModelState OnboardingWindowModel::shownModelState() const {
    // Keeps the model row in agreement with a forced grant, whatever the real download state is.
    if (forcedGrant_)
        return *forcedGrant_ ? WhisperModelState::ready(forcedModelVariant, 0) : WhisperModelState::notDownloaded();
    return services_.whisperModel ? services_.whisperModel->get() : WhisperModelState::notDownloaded();
}

std::string OnboardingWindowModel::headerText() const {
    const SetupFlow& f = flow.get();
    // Position 2 in a flow of 6 steps gives "Step 2 of 6".
    return "Step " + std::to_string(f.position(step.get())) + " of " + std::to_string(f.count());
}

double OnboardingWindowModel::progressFraction() const {
    const SetupFlow& f = flow.get();
    // Avoids dividing by zero for an empty flow; otherwise position 3 of 6 gives 0.5.
    if (f.count() == 0) return 0;
    return double(f.position(step.get())) / double(f.count());
}

// --- On screen ---

void OnboardingWindowModel::appear() {
    // A repeated appearance must not count the window twice; disappear() has the matching guard,
    // so the +1 and -1 stay paired.
    if (onScreen_) return;
    if (services_.openWindowCountChanged) services_.openWindowCountChanged(+1);
    services_.grants->setStepOnScreen(true);
    if (services_.warmUpSpeechEngine) services_.warmUpSpeechEngine();
    // The forced step is shown as it is: a pending step stays stored, no grant is requested and no
    // countdown begins.
    if (forcedStep_) {
        flow.set(SetupFlow(true));
        step.set(*forcedStep_);
        onScreen_ = true;
        remember();
        return;
    }
    const bool modelReady = services_.whisperModel && services_.whisperModel->get().is<WhisperModelState::Ready>();
    // Settled once per appearance: a model that becomes ready later completes its step but does
    // not set the flow again. onScreen_ is still false, so the changes made here are not treated
    // as moves between steps.
    flow.set(SetupFlow(!modelReady));
    std::optional<OnboardingStep> pending = services_.pendingStep ? services_.pendingStep->get() : std::nullopt;
    if (pending) {
        // Taken out of the store, so the next appearance does not jump to it again.
        services_.pendingStep->set(std::nullopt);
        step.set(flow.get().nearestStep(*pending));
    } else {
        // An empty flow has no front element, hence the fallback.
        step.set(flow.get().steps.empty() ? OnboardingStep::welcome : flow.get().steps.front());
    }
    onScreen_ = true;
    // The snapshot comes before the calls below, so that changes they cause show up as
    // differences. What already holds now is part of the snapshot and would go unnoticed, which is
    // why asking, advancing and the countdown are started by hand here.
    remember();
    askForGrant();
    advanceWhenDone();
    if (restartNeeded()) startRestartCountdown();
    react();
}

void OnboardingWindowModel::disappear() {
    if (!onScreen_) return;
    onScreen_ = false;
    // Without a snapshot reactOnce() does nothing until the next appearance.
    seen_.reset();
    if (services_.hideGuideCard) services_.hideGuideCard();
    services_.grants->setStepOnScreen(false);
    if (services_.openWindowCountChanged) services_.openWindowCountChanged(-1);
}

void OnboardingWindowModel::remember() {
    // These four values are all that reactOnce() compares; a reaction to anything else needs its
    // own field here.
    seen_ = Seen{step.get(), currentStepIsDone(), restartNeeded(), grants().accessibility};
}

// --- Reactions ---

void OnboardingWindowModel::react() {
    // Acting on a change can itself change an observed value and call back into this method. Such
    // a nested call only marks the state dirty, and the outer loop makes another pass. If a
    // request updates the grants immediately, for example, there are two passes but one new
    // revision.
    if (reacting_) {
        dirty_ = true;
        return;
    }
    reacting_ = true;
    do {
        dirty_ = false;
        reactOnce();
    } while (dirty_);
    reacting_ = false;
    // Raised even when reactOnce() had nothing to do, since the window also shows values outside
    // the snapshot, such as the countdown.
    revision.set(revision.get() + 1);
}

void OnboardingWindowModel::reactOnce() {
    if (!onScreen_ || !seen_) return;
    // Copied before remember() overwrites it. The new snapshot is stored before any action, so a
    // further pass compares against this one and does not repeat its actions.
    const Seen before = *seen_;
    remember();
    const Seen now = *seen_;
    if (now.step != before.step) {
        if (services_.hideGuideCard) services_.hideGuideCard();
        askForGrant();
    }
    // Going from one finished step to another leaves this flag true and is not seen here;
    // advance() and openPendingStep() cover that case themselves.
    if (now.currentStepIsDone != before.currentStepIsDone) {
        if (now.currentStepIsDone && services_.hideGuideCard) services_.hideGuideCard();
        if (now.currentStepIsDone && services_.closeHelpPage) services_.closeHelpPage();
        advanceWhenDone();
    }
    // Accessibility was granted while its step is shown, so the follow-up request is made now;
    // askForGrant() makes it when the step opens already granted.
    if (now.accessibility != before.accessibility && !forcedStep_ && step.get() == OnboardingStep::accessibility &&
        now.accessibility == PermissionState::granted)
        services_.grants->requestPostEvents();
    if (now.restartNeeded != before.restartNeeded) {
        if (now.restartNeeded) {
            if (services_.hideGuideCard) services_.hideGuideCard();
            startRestartCountdown();
        } else {
            // An empty countdown hides the number and lets a later need start a new one.
            restartCountdown.set(std::nullopt);
        }
    }
}

void OnboardingWindowModel::askForGrant() {
    if (forcedStep_) return;
    const SetupGrantsState& g = grants();
    // The microphone is not requested on arrival, only from its button.
    switch (step.get()) {
    case OnboardingStep::inputMonitoring:
        if (g.inputMonitoring != PermissionState::granted) services_.grants->requestInputMonitoring();
        break;
    case OnboardingStep::accessibility:
        // Accessibility is not requested until input monitoring is granted.
        if (g.inputMonitoring != PermissionState::granted) break;
        if (g.accessibility != PermissionState::granted)
            services_.grants->requestAccessibility();
        else
            services_.grants->requestPostEvents();
        break;
    default: break;
    }
}

// --- Moving on ---

void OnboardingWindowModel::advanceWhenDone() {
    if (forcedStep_ || !currentStepIsDone()) return;
    const OnboardingStep remembered = step.get();
    // Each step moves on by itself once. Further changes while its delay runs start no second
    // timer; openPendingStep() lifts the mark.
    if (advanced_.contains(remembered)) return;
    advanced_.insert(remembered);
    spawnDetached(*services_.main, advanceLater(weak_from_this(), services_.clock, remembered));
}

// Takes a weak pointer, so the delay does not keep a closed window's model alive. The clock is a
// bare pointer and has to outlive the sleep.
Task<void> OnboardingWindowModel::advanceLater(Weak weak, ContinuousClock* clock, OnboardingStep remembered) {
    // A cancelled sleep counts as a finished one.
    tl::expected<void, Cancelled> slept = co_await sleep(*clock, advanceDelay);
    (void)slept;
    auto self = weak.lock();
    // If the step changed during the delay, by a button or a pending request, this timer is out of
    // date and must not skip the new step.
    if (self && self->step.get() == remembered) self->advance();
}

void OnboardingWindowModel::advance() {
    const std::optional<OnboardingStep> next = flow.get().stepAfter(step.get());
    // There is nothing after the last step, so the window stays on it.
    if (!next) return;
    step.set(*next);
    // The next step may be finished already, and reactOnce() sees no difference between two
    // finished steps. Calling this here carries the window across a run of granted steps, one
    // delay at a time.
    advanceWhenDone();
}

void OnboardingWindowModel::openPendingStep(OnboardingStep requested) {
    if (forcedStep_) return;
    // Clearing notifies the subscription from make() again, this time without a value, so it does
    // not come back here.
    if (services_.pendingStep && services_.pendingStep->get()) services_.pendingStep->set(std::nullopt);
    // The requested step may not be part of this flow; the flow names the one to show instead.
    const OnboardingStep target = flow.get().nearestStep(requested);
    // Lets a step that already moved on once do so again, now that it was asked for explicitly.
    advanced_.erase(target);
    if (target != step.get()) step.set(target);
    // Needed when the target is the step already shown or is already finished, since neither has
    // to show up as a difference.
    advanceWhenDone();
}

// --- The buttons ---

void OnboardingWindowModel::openSettings(OnboardingStep s, SystemSettingsLink link) {
    // The grants are told which step sent the user away before the page opens and the guide card
    // is shown.
    services_.grants->sentToSystemSettings(s);
    if (services_.settingsPages) services_.settingsPages->open(link);
    if (services_.showGuideCard) services_.showGuideCard();
}

void OnboardingWindowModel::performPrimaryAction() {
    // The action is reachable without a visible button, so the rule for the title guards it as
    // well.
    if (!primaryActionTitle()) return;
    switch (step.get()) {
    case OnboardingStep::welcome: advance(); break;
    case OnboardingStep::microphone:
        // After a denial the settings page is opened instead of requesting again; in every other
        // state the request runs detached and this call returns at once.
        if (grants().microphone == PermissionState::denied) {
            openSettings(OnboardingStep::microphone, SystemSettingsLink::microphone);
        } else {
            // The probe's change of state makes the step pass.
            spawnDetached(*services_.main, [](SetupGrants* g) -> Task<void> { co_await g->requestMicrophone(); }(
                                               services_.grants));
        }
        break;
    case OnboardingStep::inputMonitoring:
        services_.grants->requestInputMonitoring();
        openSettings(OnboardingStep::inputMonitoring, SystemSettingsLink::inputMonitoring);
        break;
    case OnboardingStep::accessibility:
        // The same button first asks for the grant and, once a restart is needed, performs it
        // without waiting for the countdown.
        if (restartNeeded()) {
            relaunchForAccessibility();
        } else {
            services_.grants->requestAccessibility();
            openSettings(OnboardingStep::accessibility, SystemSettingsLink::accessibility);
        }
        break;
    case OnboardingStep::speechModel:
        if (services_.downloadWhisperModel) services_.downloadWhisperModel();
        break;
    case OnboardingStep::done: finish(); break;
    }
}

void OnboardingWindowModel::useAppleModel() {
    // The setting is not written when it already names this engine; if the current one cannot be
    // read, it is written regardless.
    if (services_.setSpeechEngineIdentifier &&
        (!services_.speechEngineIdentifier || services_.speechEngineIdentifier() != appleDictationTranscriberIdentifier))
        services_.setSpeechEngineIdentifier(std::string(appleDictationTranscriberIdentifier));
    if (services_.switchSpeechEngine) services_.switchSpeechEngine();
    // Moves on directly, because this step counts as done only when the downloaded model is ready.
    advance();
}

// --- The restart ---

void OnboardingWindowModel::startRestartCountdown() {
    // A value means that a countdown is running, and a second one would count alongside it.
    if (restartCountdown.get()) return;
    restartCountdown.set(restartCountdownStart);
    spawnDetached(*services_.main, countDown(weak_from_this(), services_.clock));
}

// Shows one less after each second and relaunches on the last tick. With a start of 5 the window
// shows 5, 4, 3, 2, 1 and the app restarts after the fifth second.
Task<void> OnboardingWindowModel::countDown(Weak weak, ContinuousClock* clock) {
    for (std::int64_t tick = 1; tick <= restartCountdownStart; ++tick) {
        tl::expected<void, Cancelled> slept = co_await sleep(*clock, seconds(1));
        (void)slept;
        // Locked anew after each sleep and released before the next, so the countdown does not
        // keep the model alive while waiting.
        auto self = weak.lock();
        if (!self) co_return;
        // Checked every second: leaving the step or no longer needing the restart calls it off,
        // and clearing the value allows a later countdown.
        if (self->forcedStep_ || self->step.get() != OnboardingStep::accessibility ||
            !self->grants().needsRestartToType) {
            self->restartCountdown.set(std::nullopt);
            co_return;
        }
        if (tick < restartCountdownStart) {
            self->restartCountdown.set(restartCountdownStart - tick);
        } else if (self->restartNeeded()) {
            self->relaunchForAccessibility();
        }
    }
}

void OnboardingWindowModel::relaunchForAccessibility() {
    const std::optional<OnboardingStep> next = flow.get().stepAfter(OnboardingStep::accessibility);
    // Stored before the relaunch, which may end the process. The step after accessibility is kept,
    // so set-up can continue there; 0 reads back as no step.
    if (services_.storePendingStepAfterRestart) services_.storePendingStepAfterRestart(next ? rawValue(*next) : 0);
    if (services_.relaunchApp) services_.relaunchApp();
}

void OnboardingWindowModel::finish() {
    // Completion is recorded first and the window dismissed last, after the engine is switched and
    // the card hidden.
    if (services_.markOnboardingCompleted) services_.markOnboardingCompleted();
    if (services_.switchSpeechEngine) services_.switchSpeechEngine();
    if (services_.hideGuideCard) services_.hideGuideCard();
    if (services_.dismiss) services_.dismiss();
}

std::string OnboardingWindowModel::stepTitle(OnboardingStep step) const {
    const std::string key = triggerName();
    // The session may word this step differently. A missing service, no known session or no
    // special wording each fall through to the general title.
    if (step == OnboardingStep::inputMonitoring && services_.sessionAbilities)
        if (auto session = services_.sessionAbilities())
            if (auto worded = SessionAbilityTexts::triggerStepTitle(*session, key)) return *worded;
    // Qualified because the member of the same name hides the free function.
    return quillotte::stepTitle(step, key);
}

std::string OnboardingWindowModel::stepDetail(OnboardingStep step) const {
    const std::string key = triggerName();
    // Follows the same path as stepTitle(), so title and detail describe the same session.
    if (step == OnboardingStep::inputMonitoring && services_.sessionAbilities)
        if (auto session = services_.sessionAbilities())
            if (auto worded = SessionAbilityTexts::triggerStepDetail(*session, key)) return *worded;
    return quillotte::stepDetail(step, key);
}

} // namespace quillotte
