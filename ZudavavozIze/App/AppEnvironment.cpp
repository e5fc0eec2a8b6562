/*
 * Builds the parts of the running application from the services it is handed, ties them together
 * and sets them going. make constructs the object and then calls build, which creates the parts in
 * the order they need each other and ends by installing the callbacks between them; start comes
 * later and takes effect once. The speech and clean-up engines can be replaced while running: the
 * engine controls pass a new engine on to the coordinator through weak pointers. build also
 * replaces some entries of services_ early on, and the parts made after that depend on the
 * replacements.
 */
#include "ZudavavozIze/App/AppEnvironment.h"

#include "DictationCore/Concurrency/Spawn.h"
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/Permissions/SessionPermissionGrants.h"
#include "ZudavavozIze/App/AppRelauncher.h"
#include "ZudavavozIze/App/CleanupEngineServices.h"
#include "ZudavavozIze/App/EngineRegistry.h"
#include "ZudavavozIze/App/EnvironmentFactories.h"
#include "ZudavavozIze/App/EnvironmentSessionServices.h"
#include "ZudavavozIze/App/GrantCache.h"
#include "ZudavavozIze/App/HistoryRetentionService.h"
#include "ZudavavozIze/App/LoggingPill.h"
#include "ZudavavozIze/App/PanelPill.h"
#include "ZudavavozIze/App/PersonalizationWiring.h"
#include "ZudavavozIze/App/UnsavedHistoryRows.h"
#include "ZudavavozIze/Insertion/AccessibilityGate.h"
#include "ZudavavozIze/Personalization/PersonalizationCoordinator.h"
#include "ZudavavozIze/Presentation/TriggerHint.h"
#include "ZudavavozIze/Session/AccessibilityCaretContextReader.h"
#include "ZudavavozIze/Session/AudioCaptureAdapter.h"
#include "ZudavavozIze/Session/AudioDuckerSessionAdapter.h"
#include "ZudavavozIze/Session/WorkspaceFrontmostApplication.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <fmt/format.h>

#include <chrono>

namespace quillotte {

namespace {

// How long an answer about a grant is trusted: well inside the watchers'
// one-second step, well beyond one dictation's many checks.
constexpr Duration grantLifetime = milliseconds(500);

// The workspace of a session without a display: nothing is ever in front.
class NoWorkspace final : public platform::Workspace {
public:
    std::optional<platform::RunningApplication> frontmostApplication() override { return std::nullopt; }
};

} // namespace

std::shared_ptr<AppEnvironment> AppEnvironment::make(AppSettings& settings, AppServices services, Options options) {
    // Read before services is moved from. The deleter keeps its own copy, as it cannot ask the
    // object it is about to delete.
    MainExecutor* main = services.main;
    std::shared_ptr<AppEnvironment> environment(new AppEnvironment(settings, std::move(services), options),
                                                [main](AppEnvironment* object) {
                                                    // The last reference may be dropped on any thread,
                                                    // but the parts are to be destroyed on the main one.
                                                    // Elsewhere the deletion is posted, so the object
                                                    // lives on until the main executor runs that job,
                                                    // and the executor has to outlive it.
                                                    if (main->isCurrent()) {
                                                        delete object;
                                                    } else {
                                                        main->post([object] { delete object; });
                                                    }
                                                });
    // Kept out of the constructor because installCallbacks uses weak_from_this, which gives an
    // empty pointer until a shared_ptr owns the object; the pill's buttons would then do nothing.
    environment->build();
    return environment;
}

AppEnvironment::AppEnvironment(AppSettings& settings, AppServices services, Options options)
    : settings_(settings), services_(std::move(services)), options_(options) {}

SpeechEngineServices AppEnvironment::engineServices() const {
    SpeechEngineServices engines{services_.makeActorExecutor, services_.blocking,        services_.recognition,
                                 services_.whisperModels,     services_.whisperFacility, services_.defaults,
                                 services_.continuousClock};
    engines.uptime = services_.uptimeClock;
    // Captures the shared microphone record and not this object, so an engine may still ask after
    // the environment is gone. It is read at each call, so an engine made earlier sees a later
    // choice.
    engines.microphone = [chosen = microphone_] {
        std::lock_guard lock(chosen->mutex);
        return chosen->uid;
    };
    return engines;
}

CleanupEngineServices AppEnvironment::cleanupServices() const {
    // Made anew at each call from the present services_, for the first engine, for the engine
    // control and for makeCleanupEngine alike.
    return CleanupEngineServices{services_.dataFolder, services_.languageModel, services_.makeActorExecutor,
                           services_.continuousClock};
}

void AppEnvironment::build() {
    AppServices& s = services_;
    // The engines ask for the chosen microphone on their own executors.
    microphone_->uid = settings_.inputDeviceUID.get();
    // Keeps the shared record in step with the setting. The lock pairs with the one in
    // engineServices, since the string may be read on another thread while it is replaced here.
    microphoneWatch_ = settings_.inputDeviceUID.subscribe([chosen = microphone_](const std::string& uid) {
        std::lock_guard lock(chosen->mutex);
        chosen->uid = uid;
    });
    // Has to come before any part copies the pointer; installCallbacks later dereferences it
    // without a check.
    if (!s.workspace) s.workspace = std::make_shared<NoWorkspace>();
    // Asked several times per dictation; see GrantCache.
    s.keyboard = std::make_shared<CachedKeyboardAccess>(s.keyboard, *s.uptimeClock, grantLifetime);
    // From here on services_ holds the caching wrappers, so the probe, the hotkey monitor, the
    // gates and the caret readers built below share their answers. A part built above this point
    // would ask the system directly.
    s.textFields = std::make_shared<CachedTextFieldAccess>(s.textFields, *s.uptimeClock, grantLifetime);

    // The ducker first of all.
    UptimeClock* uptime = s.uptimeClock;
    // The last argument gives uptime in seconds as a double: 1,500,000,000 ns becomes 1.5. It
    // captures the clock pointer alone, so it does not depend on this object, only on the clock.
    audioDucker_ = AudioDucker::make(AudioDucker::Dependencies{
        s.outputVolume, s.threadExecutor("quillotte-ducker"), *s.continuousClock, milliseconds(150), milliseconds(500),
        [uptime] { return double(uptime->now().nanoseconds) / 1e9; }});

    // The surfaces' environment before any surface.
    viewEnvironment_ = DesktopViewEnvironment::make({settings_, *s.main, s.motion, s.display});
    buildCaretUnderline();

    platform::SessionPermissionGrants::Parts grantParts{s.keyboard, s.textFields, s.keys, s.microphoneAuthorization,
                                                        s.microphoneAccessDenied};
    grantParts.session = s.session;
    grantParts.pastes = s.pastesIntoOtherApplications;
    permissions_ = PermissionProbe::make(std::make_shared<platform::SessionPermissionGrants>(std::move(grantParts)),
                                         *s.continuousClock, *s.main, s.threadExecutor("quillotte-grants"));

    // The executor factory prefers a named thread. When the services bring no thread factory it
    // falls back on an actor executor, and the name is dropped.
    store_ =
        AppStore::make({*s.main, *s.pool, *s.blocking, *s.wallClock, *s.continuousClock,
                        [thread = s.makeThreadExecutor, actor = s.makeActorExecutor](
                            std::string name) -> SerialExecutor& { return thread ? thread(std::move(name)) : actor(); },
                        s.dataFolder, settings_, s.defaults});
    // The store object exists either way, and the calls to it below are made whether or not it was
    // opened.
    if (options_.opensStore) store_->open();
    sync_ = SyncMonitoring::make({*s.main, settings_});
    // The mirror's activity is watched also without a store; only the
    // account question needs the store's decision.
    sync_->takeDecision(store_->syncDecision());
    // Stays null without a history store, which start checks for.
    if (store_->historyStore())
        retention_ = HistoryRetentionService::make({*s.main, *s.pool, *s.wallClock, settings_, store_->historyStore()});
    relauncher_ = std::make_shared<AppRelauncher>(
        AppRelauncher::Dependencies{s.launcher, s.terminate, s.runsUnderTestHost});

    // This one engine goes to the coordinator, the personalization and the engine control, so all
    // three begin with the same object.
    std::shared_ptr<SpeechEngine> speech = EngineRegistry::makeSpeechEngine(settings_, engineServices());
    // Begins without speaker profile lines; start calls reloadSpeakerProfile once everything is
    // wired.
    std::shared_ptr<CleanupEngine> cleanup = EngineRegistry::makeCleanupEngine({}, settings_, cleanupServices());

    std::shared_ptr<platform::TextFieldAccess> textFields = s.textFields;
    // The trust check holds its own reference to the cached text field access, so the monitor can
    // ask on its own executor without reaching back into this object.
    hotkeyMonitor_ = std::make_shared<EventTapHotkeyMonitor>(
        settings_.triggerDescriptor(), settings_.swallowsTriggerEvent.get(),
        EventTapHotkeyMonitor::Dependencies{s.makeActorExecutor(), s.keyboard,
                                            [textFields] { return textFields->isTrusted(); }, *s.uptimeClock});
    trigger_ = TriggerControl::make({*s.main, *s.continuousClock, settings_, *permissions_, hotkeyMonitor_, s.wake});

    // Inserters that come with the services win over those the factories would make.
    inserters_ = s.inserters ? *s.inserters : EnvironmentFactories::makeInserters(settings_, s);

    buildPill();

    AppSettings* settings = &settings_;
    // The player gets a function and not a copy of the values: each call reads the settings
    // afresh, so a changed switch or volume needs no new player. settings_ is held by plain
    // pointer and has to outlive it.
    sounds_ = std::make_shared<SoundCuePlayer>(
        [settings] {
            return SoundCueSettings{settings->soundsEnabled.get(),   settings->startCueEnabled.get(),
                                    settings->stopCueEnabled.get(),  settings->doneCueEnabled.get(),
                                    settings->errorCueEnabled.get(), settings->cueVolumePercent.get()};
        },
        *s.cueOutput, *s.main, s.soundsFolder);

    captureEngine_ = AudioCaptureEngine::make(
        AudioCaptureEngine::Environment{s.makeActorExecutor(), *s.continuousClock, *s.uptimeClock, s.audioInput,
                                        s.audioDevices, s.microphoneAccessDenied, nullptr, s.blocking},
        EnvironmentFactories::captureOptions(settings_));

    const AccessibilityGate gate(*s.textFields, *s.keyboard);
    DictationSessionCoordinator::Dependencies d;
    d.main = s.main;
    d.background = s.pool;
    d.continuousClock = s.continuousClock;
    d.uptimeClock = s.uptimeClock;
    d.wallClock = s.wallClock;
    d.settings = &settings_;
    d.speechEngine = speech;
    d.cleanupEngine = cleanup;
    d.capture = std::make_shared<AudioCaptureAdapter>(captureEngine_);
    d.inserters = inserters_;
    d.history = store_->makeHistoryWriter();
    if (const auto& unsaved = store_->unsavedRows()) {
        // Takes a weak pointer to the pill, so the observer does not keep it alive, and a notice
        // that comes after the pill is gone is dropped. The pointer is taken now, which is why
        // buildPill has to run earlier.
        unsaved->addObserver([pill = std::weak_ptr<AppPill>(pill_)](const UnsavedHistoryRows::Notice& told) {
            auto shown = pill.lock();
            if (!shown) return;
            PillNotice notice;
            // A fresh id for each notice, so two with the same text still count as different ones.
            notice.id = Uuid::random();
            notice.text = told.brief;
            notice.symbol = "exclamationmark.triangle";
            shown->showNotice(std::move(notice));
            shown->announce(told.brief, PillAnnouncementPriority::high);
        });
    }
    d.personalization = store_->makePersonalizationReader();
    d.pill = pill_;
    d.sounds = sounds_;
    d.frontmost = std::make_shared<WorkspaceFrontmostApplication>(s.workspace);
    d.hotkeyMonitor = hotkeyMonitor_;
    d.ducker = std::make_shared<AudioDuckerSessionAdapter>(audioDucker_);
    d.caretContext = std::make_shared<AccessibilityCaretContextReader>(AccessibilityCaretContextReader::Dependencies{
        s.workspace, s.accessibility, s.keyboard, *s.continuousClock, *s.blocking});
    d.nameTagger = s.nameTagger;
    d.knownWords = s.knownWords;
    // One object fills two roles, desktop and host, so both share the same gate, pasteboard and
    // relauncher.
    auto sessionServices = std::make_shared<EnvironmentSessionServices>(
        EnvironmentSessionServices::Dependencies{s.pasteboard, gate, s.keys, s.blocking, relauncher_, log_});
    d.desktop = sessionServices;
    d.host = sessionServices;
    coordinator_ = DictationSessionCoordinator::make(std::move(d));
    personalization_ = PersonalizationWiring::build(services_, settings_, store_->personalizationStore(),
                                                    store_->historyStore(), speech);
    // The last use of both engines here, hence the moves. coordinator_ and personalization_ have
    // to be set by now: weak pointers taken from them earlier would be empty for good, and a new
    // engine would never reach them.
    buildEngineControls(std::move(speech), std::move(cleanup));

    setup_ = SetupResumption::make({*s.main, settings_, *permissions_, s.activate, s.runsUnderTestHost});
    sessionStatus_ = SessionStatusBinding::make({*s.main, settings_, coordinator_, audioDucker_, pill_});
    loginItem_ = LoginItemSync::make({*s.main, settings_, s.loginItem, s.launcher});

    // Comes last, because the callbacks are installed on the pill and the coordinator and take
    // pointers to parts that have to exist already.
    installCallbacks();
}

// Gives each engine control the engine in use and a way to hand over its successor. The callbacks
// hold the receivers weakly, so a handover after one of them is gone does nothing.
void AppEnvironment::buildEngineControls(std::shared_ptr<SpeechEngine> speech, std::shared_ptr<CleanupEngine> cleanup) {
    AppServices& s = services_;
    std::weak_ptr<DictationSessionCoordinator> coordinator = coordinator_;
    std::weak_ptr<PersonalizationCoordinator> personalization = personalization_;
    MainExecutor* main = s.main;
    speech_ = SpeechEngineControl::make({*s.main, *s.continuousClock, *s.wallClock, settings_, engineServices(), pill_,
                                         s.isAppSurfaceVisible, std::move(speech),
                                         [coordinator](std::shared_ptr<SpeechEngine> engine) {
                                             if (auto c = coordinator.lock()) c->setSpeechEngine(std::move(engine));
                                         },
                                         [personalization, main](std::shared_ptr<SpeechEngine> engine) {
                                             // Empty also when personalization was never built.
                                             // The setter is a coroutine, so it is started on the
                                             // main executor and not waited for; the coordinator's
                                             // setter is a plain call.
                                             if (auto p = personalization.lock())
                                                 spawnDetached(*main, p->setSpeechEngine(std::move(engine)));
                                         },
                                         s.loadedAhead});
    cleanup_ =
        CleanupEngineControl::make({*s.main, *s.pool, settings_, cleanupServices(), store_->personalizationStore(),
                                    std::move(cleanup), [coordinator](std::shared_ptr<CleanupEngine> engine) {
                                        if (auto c = coordinator.lock()) c->setCleanupEngine(std::move(engine));
                                    }});
}

void AppEnvironment::start() {
    // A second call does nothing, so observers are not installed twice and the engine is not
    // warmed up again.
    if (started_) return;
    started_ = true;
    coordinator_->start();
    tellSettingsReset();
    // The deny list and the device kind are settled before the trigger starts, so the first
    // dictation already meets the final values. Without writesSettings both steps are skipped.
    if (options_.writesSettings) {
        seedInsertionDenyListIfNeeded();
        migrateDeviceKind();
    }
    reloadSpeakerProfile();
    startPersonalization();
    startSyncMonitoring();
    if (retention_) retention_->start();
    if (options_.startsTrigger) startTrigger();
    observeWake();
    sessionStatus_->observeSession();
    bindAudioDucker();
    // Only a pill whose look includes a resting indicator shows anything before the first
    // dictation.
    if (pill_->showsRestingIndicator()) pill_->showRestingIndicator();
    refreshWhisperModelState();
    speech_->warmUpSpeechEngine(true, speech_->speechEngine.get());
    log_.notice("started, build %{public}s, speech %{public}s, cleanup %{public}s", std::string("Direct (release)"),
                speech_->speechEngine.get()->identifier(), cleanup_->cleanupEngine.get()->identifier());
    loginItem_->observeLoginSetting();
    cleanup_->checkCleanupModel();
}

// Brings more than the engine into line with the settings: the pill's appearance, the capture
// settings and the trigger are applied too, so one call serves after a change to any of them.
void AppEnvironment::switchSpeechEngine() {
    // Set only when it differs, so a call made for another setting leaves the pill alone.
    if (pill_->appearance() != settings_.pillAppearance.get()) pill_->setAppearance(settings_.pillAppearance.get());
    speech_->switchSpeechEngine();
    coordinator_->applyCaptureSettings();
    trigger_->applySettings();
}

void AppEnvironment::tellSettingsReset() {
    std::string told;
    for (const platform::JsonFileUserDefaults::MovedAside& moved :
         platform::JsonFileUserDefaults::takeFilesMovedAside()) {
        const std::string line = fmt::format(
            "Quillotte could not read its settings, so they are back at their defaults. The old file is {}.",
            moved.movedTo.string());
        log_.error("%{public}s", line);
        // The line break goes only between entries: two files give the first line, a break and the
        // second line, with none at either end.
        told += (told.empty() ? "" : "\n") + line;
    }
    // With no file moved aside the notice is left untouched and not set to an empty text.
    if (!told.empty()) settingsNotice.set(told);
}

void AppEnvironment::installCallbacks() {
    AppServices& s = services_;
    // Weak, because this object owns the pill: a strong pointer inside the pill's own callbacks
    // would form a cycle, and neither would ever be destroyed.
    std::weak_ptr<AppEnvironment> weak = weak_from_this();
    pill_->setActions(
        [weak] {
            if (auto self = weak.lock()) self->coordinator_->performPillAction();
        },
        [weak] {
            if (auto self = weak.lock()) self->coordinator_->cancel();
        });
    std::weak_ptr<DictationSessionCoordinator> coordinator = coordinator_;
    // Once the coordinator is gone the pill is told idle and on time, so it always has a state to
    // draw.
    pill_->setCurrentState([coordinator]() -> std::pair<SessionState, PillProgressHint> {
        if (auto c = coordinator.lock()) return {c->sessionState(), c->progressHint()};
        return {SessionState::idle(), PillProgressHint::onTime};
    });

    const AccessibilityGate gate(*s.textFields, *s.keyboard);
    selectionReader_ = std::make_unique<SystemSelectionReader>(
        SystemSelectionReader::Services{*s.workspace, gate, *s.pasteboard, *s.keys, *s.main, *s.continuousClock},
        milliseconds(400));
    // Takes a reference to *selectionReader_, so the reader is made first and has to live as long
    // as this field does.
    previousDictationField_ = std::make_unique<SystemPreviousDictationField>(
        SystemPreviousDictationField::Services{gate, *s.keys, *selectionReader_, *s.main, *s.continuousClock},
        [coordinator](std::string text) -> Task<bool> {
            // Holds the coordinator only for the call, not while waiting.
            auto c = coordinator.lock();
            // The outer lambda is no coroutine: it returns a finished Task, here one that yields
            // false. The inner lambda captures nothing, so its coroutine may run after the
            // temporary lambda object is gone; with a capture it would read a dead object.
            if (!c) return []() -> Task<bool> { co_return false; }();
            return c->insertThroughChain(std::move(text));
        });
    // Hands over a plain pointer; ownership stays with previousDictationField_.
    coordinator_->setPreviousDictationField(previousDictationField_.get());
    PersonalizationWiring::installSessionCallbacks(*coordinator_, personalization_, *s.main);
    coordinator_->onWordsLanded = [weak](const std::string& text, InsertionStrategy strategy,
                                         const std::optional<std::string>& bundleIdentifier) {
        if (auto self = weak.lock(); self && self->caretUnderline_)
            self->caretUnderline_->flash(text, strategy, bundleIdentifier);
    };
}

void AppEnvironment::buildCaretUnderline() {
    AppServices& s = services_;
    std::shared_ptr<UnderlinePanelController> panel;
    std::function<std::vector<UnderlineRect>()> screenFrames;
    // Without panels both stay empty, and the coordinator below is still made, so the rest of the
    // code need not ask whether there is a display.
    if (s.panels) {
        panel = UnderlinePanelController::make(UnderlinePanelController::Dependencies{
            *s.main, *s.continuousClock, s.panels->makeUnderlineWindow, s.panels->primaryMaxY});
        screenFrames = s.panels->screenFrames;
    }
    // Without a panel there are no screens either, so nothing is looked up.
    auto reader = std::make_shared<AccessibilityCaretContextReader>(AccessibilityCaretContextReader::Dependencies{
        s.workspace, s.accessibility, s.keyboard, *s.continuousClock, *s.blocking});
    // Translates between the two rectangle types, screens on the way in and the result on the way
    // out. The captured reader stays alive as long as this function, and no rectangle found comes
    // back as nullopt.
    CaretUnderlineCoordinator::BoundsReader bounds = [reader](std::int64_t length, std::int32_t pid, double primaryMaxY,
                                                              const std::vector<UnderlineRect>& frames,
                                                              Duration budget) -> std::optional<UnderlineRect> {
        std::vector<AccessibilityCaretContextReader::Rect> screens;
        screens.reserve(frames.size());
        for (const UnderlineRect& f : frames) screens.push_back({f.x, f.y, f.width, f.height});
        const auto rect = reader->readContext(length, pid, screens, primaryMaxY, budget);
        if (!rect) return std::nullopt;
        return UnderlineRect{rect->x, rect->y, rect->width, rect->height};
    };
    // The source is captured, not its present value, so reduced motion is looked up at each call
    // and a change on the desktop takes effect without a rebuild.
    std::shared_ptr<ViewEnvironmentSource> environment = viewEnvironment_->source();
    caretUnderline_ = CaretUnderlineCoordinator::make(CaretUnderlineCoordinator::Dependencies{
        *s.main, *s.blocking, panel, s.workspace, std::move(bounds), std::move(screenFrames),
        [environment] { return environment->current().reduceMotion; }});
}

void AppEnvironment::buildPill() {
    AppServices& s = services_;
    if (!s.panels) {
        // pillModel_ and pillController_ stay null in this case; the pill itself never is, so its
        // users call it without a check.
        pill_ = std::make_shared<LoggingPill>();
    } else {
        // The controller and the PanelPill get the same model, which is how what the pill is told
        // reaches the panel.
        pillModel_ = std::make_shared<PillModel>();
        pillController_ = PillPanelController::make(PillPanelController::Dependencies{
            *s.main, *s.continuousClock, pillModel_, s.panels->makePillPanel, s.panels->pillScreens,
            s.panels->pillAnnouncer, viewEnvironment_->source()});
        pill_ = std::make_shared<PanelPill>(pillModel_, pillController_);
    }
    if (pill_->appearance() != settings_.pillAppearance.get()) pill_->setAppearance(settings_.pillAppearance.get());
}

void AppEnvironment::startPersonalization() {
    // build may leave this null, and there is then nothing to start.
    if (!personalization_) return;
    PersonalizationWiring::start(*personalization_, *coordinator_, [weak = std::weak_ptr(cleanup_)] {
        if (auto cleanup = weak.lock()) cleanup->reloadSpeakerProfile();
    });
}

// Returns a new engine made from the present settings without installing it; the one in use stays
// with the coordinator.
std::shared_ptr<SpeechEngine> AppEnvironment::makeSpeechEngine() const {
    return EngineRegistry::makeSpeechEngine(settings_, engineServices());
}

// Like makeSpeechEngine, but the caller supplies the speaker profile lines, whereas build passes
// none.
std::shared_ptr<CleanupEngine>
AppEnvironment::makeCleanupEngine(const std::vector<std::string>& speakerProfileLines) const {
    return EngineRegistry::makeCleanupEngine(speakerProfileLines, settings_, cleanupServices());
}

std::string AppEnvironment::triggerHintText(const std::string& triggerName,
                                            const HotkeyMonitorAvailability& availability) {
    return TriggerHint::text(triggerName, availability);
}

} // namespace quillotte
