/*
 * Builds the home page widget and keeps it in step with the session, settings, permissions and
 * stored history. make() wires a Controller to the view; follow() and followWaveform() then read
 * their values under observation tracking, and a change posts the same method to the main
 * executor, which draws and starts the next observation. Presses in the page come back through
 * HomePageActions, to perform() or straight to a service. Coroutines that return to the controller
 * hold it weakly across their waits, so a page closed meanwhile is freed and the rest is skipped.
 */
#include "ZudavavozIze/Home/HomePage.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Calendar/DateFormat.h"
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Executor.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Hotkey/TriggerKeyName.h"
#include "DictationUI/Home/HomePageView.h"
#include "DictationUI/Teach/TeachInvitationModel.h"
#include "ZudavavozIze/Home/HomeModel.h"
#include "ZudavavozIze/Permissions/PermissionProbe.h"
#include "ZudavavozIze/Session/DictationSessionCoordinator.h"
#include "ZudavavozIze/Session/ViewCatchUp.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <QPointer>

namespace quillotte {

namespace HomePage {

namespace {

using A = HomeStatus::Action;

// The return after the switch also catches a value outside the three cases, which then reads as
// not determined.
HomeStatus::Microphone microphoneOf(PermissionState state) {
    switch (state) {
    case PermissionState::granted:
        return HomeStatus::Microphone::granted;
    case PermissionState::denied:
        return HomeStatus::Microphone::denied;
    case PermissionState::notDetermined:
        break;
    }
    return HomeStatus::Microphone::notDetermined;
}

// The page's link to what it shows; lives as long as the page's widget.
struct Controller : std::enable_shared_from_this<Controller> {
    Services services;
    QPointer<HomePageView> view;
    // The inserted text as last seen by follow(); a difference is what marks a new dictation.
    std::string lastInserted;
    ViewCatchUp catchUp;
    // Only the newest follow's observation draws; an older one that fires
    // (the catch-up drew in between) is dropped.
    std::uint64_t following = 0;
    // True while one drawWhenDue() is waiting, so repeated follow() calls during a hold start no
    // second wait.
    bool catchUpArmed = false;
    // Dropping this ends the history callbacks, so it is kept as a member and goes with the
    // controller.
    Subscription historyWatch;

    // Called inside follow()'s tracking, so an observable value read here, also through
    // statusOf(), becomes a reason to redraw. The model must be set; without a session, settings
    // or invitation their fields keep the defaults.
    HomePageState state() const {
        HomePageState s;
        s.status = statusOf(services);
        const HomeModel& model = *services.model;
        s.facts = model.facts.get();
        s.todayWordCount = model.todayWordCount.get();
        s.todayDictationCount = model.todayDictationCount.get();
        s.todayWordsPerMinute = model.todayWordsPerMinute.get();
        s.todayRecords = model.todayRecords.get();
        s.latestRecord = model.latestRecord.get();
        s.hasHistory = model.backend() != nullptr;
        s.hasLoaded = model.hasLoaded.get();
        if (const auto& session = services.session) {
            s.isListening = session->sessionState() == SessionState::listening();
            s.isPaused = session->isPaused();
            s.lastInsertedText = session->lastInsertedText();
        }
        if (services.settings) {
            s.showsGuide = services.settings->showsGuide.get();
            s.triggerName = TriggerKeyName::of(services.settings->triggerDescriptor());
        }
        s.showsInvitation = services.invitation && services.invitation->isShowing.get();
        s.appName = services.appName;
        // The time zone is asked for at each call, not fixed when the state is built.
        s.timeOf = [](const DictationRecord& r) { return DateFormat::shortTime(r.createdAt, TimeZone::current()); };
        return s;
    }

    // Draws the page from the state and draws it again after any change;
    // while the dictation's text is on its way, only once it is in.
    void follow() {
        std::weak_ptr<Controller> weak = weak_from_this();
        Executor* main = services.main;
        // Example: run 5 is held and the catch-up draws as run 6; when 5's observation fires
        // later, 5 != 6 and it is dropped. Otherwise both would call follow() and the observations
        // would multiply.
        const std::uint64_t number = ++following;
        const std::optional<HomePageState> now = trackObservation(
            [this]() -> std::optional<HomePageState> {
                // Checked inside the tracking, so a change of the session state starts a new run
                // and can end the hold early. While held, state() is not read, and changes to the
                // values only it reads cause no redraw.
                if (services.session && catchUp.holds(services.session->sessionState(), services.clock))
                    return std::nullopt;
                return state();
            },
            [weak, main, number] {
                // The change is answered in a task of its own on the main executor; by then the
                // page may be gone or a newer run may have drawn, hence both checks.
                main->post([weak, number] {
                    if (auto self = weak.lock(); self && self->following == number) self->follow();
                });
            });
        // Held: the view keeps what it last drew, and a timed draw is arranged in case no further
        // change comes.
        if (!now) {
            catchUpLater();
            return;
        }
        if (!view) return;
        if (now->lastInsertedText != lastInserted) {
            // Stored at once, so later redraws with the same text do not start another reload.
            lastInserted = now->lastInsertedText;
            reloadAfterDictation();
        }
        view->setState(*now);
    }

    // A slow stage is shown all the same, `ViewCatchUp::longestHold` late.
    void catchUpLater() {
        // No due time means there is no hold to wait out.
        const std::optional<Instant> due = catchUp.dueAt();
        if (catchUpArmed || !due || !services.clock) return;
        catchUpArmed = true;
        spawnDetached(*services.main, drawWhenDue(weak_from_this(), services.clock, *due));
    }
    static Task<void> drawWhenDue(std::weak_ptr<Controller> weak, ContinuousClock* clock, Instant due) {
        tl::expected<void, Cancelled> slept = co_await sleepUntil(*clock, due);
        (void)slept;
        // The controller is locked only after the sleep, so a waiting draw does not keep a closed
        // page's controller alive. A cancelled sleep draws too.
        auto self = weak.lock();
        if (!self) co_return;
        // Cleared before follow(), which may find the page held again and must then be able to arm
        // a new wait.
        self->catchUpArmed = false;
        self->follow();
    }

    // Separate from follow(), so a new sample updates the waveform without rebuilding the page
    // state. It needs no run number: after make() only its own observation calls it, which leaves
    // a single chain.
    void followWaveform() {
        if (!services.session) return;
        std::weak_ptr<Controller> weak = weak_from_this();
        Executor* main = services.main;
        const WaveformSampleBuffer buffer = trackObservation([this] { return services.session->waveform(); },
                                                             [weak, main] {
                                                                 main->post([weak] {
                                                                     if (auto self = weak.lock()) self->followWaveform();
                                                                 });
                                                             });
        if (view) view->setWaveform(buffer);
    }

    static Task<void> appear(std::weak_ptr<Controller> weak) {
        std::shared_ptr<Controller> self = weak.lock();
        if (!self) co_return;
        if (self->services.permissions) self->services.permissions->refreshInBackground();
        std::shared_ptr<HomeModel> model = self->services.model;
        const Date now = self->services.now();
        // Lets go of the controller before the load; model and date were taken out first, so the
        // load needs nothing from a page that may close meanwhile.
        self.reset();
        co_await HomeModel::load(model, now);
        // Comes after the load because the invitation depends on the dictation total in the
        // model's facts.
        if (auto again = weak.lock()) again->evaluateInvitation();
    }

    // After each change of the stored dictations.
    void followHistory() {
        if (!services.followHistory || !services.main) return;
        std::weak_ptr<Controller> weak = weak_from_this();
        // Loads at once, without the wait of reloadAfterDictation(), and also covers changes that
        // leave the inserted text the same.
        historyWatch = services.followHistory([weak] {
            auto self = weak.lock();
            if (!self || !self->services.now) return;
            spawnDetached(*self->services.main, HomeModel::load(self->services.model, self->services.now()));
        });
    }

    // 0.6 s after each dictation, also when the wait is cut short.
    void reloadAfterDictation() {
        if (!services.clock) return;
        // Hands over the model, clock and date function rather than the controller, so the reload
        // still runs if the page closes during the wait.
        spawnDetached(*services.main, reload(services.model, services.clock, services.now));
    }
    static Task<void> reload(std::weak_ptr<HomeModel> model, ContinuousClock* clock, std::function<Date()> now) {
        tl::expected<void, Cancelled> slept = co_await sleep(*clock, milliseconds(600));
        (void)slept;
        // The date is taken after the wait: a dictation at 23:59:59.8 is loaded with a time of
        // 00:00:00.4, already the next day.
        co_await HomeModel::load(model, now());
    }

    void evaluateInvitation() {
        if (!services.settings) return;
        if (!services.invitation) return;
        TeachInvitationContext context;
        context.hasFinishedOnboarding = services.settings->hasCompletedOnboarding.get();
        const auto& facts = services.model->facts.get();
        // Facts not loaded yet count as zero dictations.
        context.dictations = facts ? facts->totalDictations : 0;
        context.fixThisUses = services.settings->fixThisUses.get();
        context.hasAnyTake = services.hasAnyTake && services.hasAnyTake();
        services.invitation->evaluate(context, TeachInvitation::Surface::macHome);
    }

    void perform(A action) {
        switch (action) {
        case A::allowMicrophone:
            if (services.permissions) spawnDetached(*services.main, services.permissions->requestMicrophone());
            return;
        case A::openMicrophoneSettings:
            if (services.openSettingsFor) services.openSettingsFor(action);
            return;
        case A::turnOnInputMonitoring:
            // The settings page is the fallback, opened when the request returns false or there is
            // no permission service.
            if (services.permissions && services.permissions->requestInputMonitoring()) return;
            if (services.openSettingsFor) services.openSettingsFor(action);
            return;
        case A::turnOnAccessibility:
            // Accessibility is requested only once input monitoring is granted; until then the &&
            // stops short and the settings page opens instead.
            if (services.permissions && services.permissions->inputMonitoring.get() == PermissionState::granted &&
                services.permissions->requestAccessibility())
                return;
            if (services.openSettingsFor) services.openSettingsFor(action);
            return;
        case A::openSetup:
            if (services.openSetup) services.openSetup();
            return;
        case A::restart:
            // Set before relaunch(), so the step is in the settings when the restart is asked for.
            if (services.settings) services.settings->pendingSetupStepAfterRestart.set(0);
            if (services.relaunch) services.relaunch();
            return;
        case A::pillAction:
            if (services.session) services.session->performPillAction();
            return;
        case A::resume:
            if (services.session) services.session->setPaused(false);
            return;
        }
    }
};

} // namespace

HomeStatus statusOf(const Services& services) {
    HomeStatus::Inputs in;
    if (const auto& session = services.session) {
        in.state = session->sessionState();
        in.hint = session->progressHint();
        in.isPaused = session->isPaused();
        in.hasHeardWords = session->hasHeardWords();
        in.microphoneIsSilent = session->microphoneIsSilent();
    }
    if (services.triggerProblem) in.triggerProblem = services.triggerProblem();
    // Without a permission service the microphone counts as granted, so the headline does not
    // report a missing right nobody can check.
    in.microphone = services.permissions ? microphoneOf(services.permissions->microphone.get())
                                         : HomeStatus::Microphone::granted;
    if (services.settings) in.triggerName = TriggerKeyName::of(services.settings->triggerDescriptor());
    if (services.isPreparingSpeechModel && services.isPreparingSpeechModel())
        in.preparation = SpeechModelPreparationProgress{};
    return HomeStatus::make(in);
}

// The model's callbacks keep a plain pointer to the settings, which must therefore outlive it.
std::shared_ptr<TeachInvitationModel> makeInvitation(AppSettings& settings) {
    AppSettings* s = &settings;
    return std::make_shared<TeachInvitationModel>(
        [s] { return s->teachInvitation.get(); },
        [s](const TeachInvitationState& state) { s->teachInvitation.set(state); },
        [] { return std::chrono::system_clock::now(); }, [] { return Calendar::gregorian(TimeZone::current()); });
}

namespace {
// `done` once `delay` has passed on the continuous clock; nothing when cancelled.
Task<void> afterDelay(ContinuousClock* clock, Duration delay, std::function<void()> done) {
    tl::expected<void, Cancelled> slept = co_await sleep(*clock, delay);
    // The second check catches a cancellation that arrives after the sleep has ended but before
    // this coroutine goes on.
    if (!slept || isCancelled()) co_return;
    done();
}
} // namespace

// Needs services.model, services.main and services.now, which are used unchecked on the way to the
// first draw and load; most other services may be empty, and their actions then do nothing.
QWidget* make(Services services) {
    auto controller = std::make_shared<Controller>();
    if (!services.invitation && services.settings) services.invitation = makeInvitation(*services.settings);
    controller->services = std::move(services);
    // A plain pointer is enough for the actions: they belong to the view, and the controller is
    // kept until the view is destroyed.
    Controller* c = controller.get();
    HomePageActions actions;
    actions.perform = [c](A action) { c->perform(action); };
    if (c->services.session) {
        actions.startOrStop = [c] { c->services.session->startHandsFreeSession(); };
        actions.setPaused = [c](bool paused) { c->services.session->setPaused(paused); };
    }
    actions.acceptInvitation = [c] {
        if (c->services.invitation) c->services.invitation->accept();
        if (c->services.openVoicePage) c->services.openVoicePage();
    };
    actions.declineInvitation = [c] {
        if (c->services.invitation) c->services.invitation->dismiss();
    };
    actions.copy = c->services.copy;
    actions.shareByEmail = c->services.shareByEmail;
    actions.saveAsText = c->services.saveAsText;
    actions.openHistory = c->services.openHistory;
    actions.makeKindControl = c->services.makeKindControl;
    actions.claimFlameBounce = c->services.claimFlameBounce;
    // The function handed back cancels the wait, so `done` is not run if the cancellation comes in
    // time.
    if (c->services.main && c->services.clock)
        actions.afterDelay = [main = c->services.main, clock = c->services.clock](
                                 Duration delay, std::function<void()> done) -> std::function<void()> {
            TaskHandle<void> wait = spawn(*main, afterDelay(clock, delay, std::move(done)));
            return [wait]() mutable { wait.cancel(); };
        };
    auto* view = new HomePageView(std::move(actions));
    controller->view = view;
    // Set before the first follow(); otherwise text left from an earlier dictation would look new
    // and start a needless reload.
    controller->lastInserted = c->services.session ? c->services.session->lastInsertedText() : std::string();
    // The controller lives as long as the page.
    QObject::connect(view, &QObject::destroyed, [keep = controller] { (void)keep; });
    controller->follow();
    controller->followWaveform();
    controller->followHistory();
    spawnDetached(*controller->services.main, Controller::appear(controller));
    return view;
}

} // namespace HomePage

} // namespace quillotte
