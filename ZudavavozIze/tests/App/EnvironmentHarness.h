/*
 * Puts an application environment together from fakes on one manual scheduler, so that a test
 * decides what the system answers and when time passes. A test sets the public fields first and
 * then calls make or started, which build the settings over the shared storage and hand the result
 * of services to AppEnvironment::make; a test with a delegate of its own takes services alone. The
 * fakes are shared, so the test can go on steering and reading them. The destructor stops the key
 * watch, drops the environment and runs the scheduler until idle, in that order.
 */
#pragma once

#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Personalization/KnownWordTest.h"
#include "DictationCore/Settings/SettingsStore.h"
#include "Platform/Accessibility/FakeAccessibility.h"
#include "Platform/Accessibility/FakeDisplayAccessibility.h"
#include "Platform/Accessibility/FakeTextFieldAccess.h"
#include "Platform/Audio/FakeAudioInputEngine.h"
#include "Platform/Audio/FakeCueSoundOutput.h"
#include "Platform/Audio/FakeOutputVolumeControl.h"
#include "Platform/Defaults/InMemoryUserDefaults.h"
#include "Platform/Desktop/FakeMotionPreference.h"
#include "Platform/Input/FakeKeyPoster.h"
#include "Platform/Input/FakeKeyboard.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/Pasteboard/FakePasteboard.h"
#include "Platform/Speech/FakeRecognitionSystem.h"
#include "Platform/Workspace/FakeProcessLauncher.h"
#include "Platform/Workspace/FakeWorkspace.h"
#include "Platform/Workspace/LoginItem.h"
#include "Platform/Workspace/WakeNotifier.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/App/AppEnvironment.h"
#include "ZudavavozIze/App/LoggingPill.h"
#include "ZudavavozIze/Session/EventTapRunner.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <memory>
#include <mutex>

namespace quillotte::testing {

// Answers from its public fields at each call, so a test can change them while the environment
// runs. A finished download does not fill folder or storedVariant; a test that wants the model in
// place afterwards sets them itself.
class FakeWhisperModels final : public WhisperModelProviding {
public:
    std::optional<std::filesystem::path> folder;
    std::optional<std::string> storedVariant;
    std::int64_t bytes = 0;
    int downloads = 0;
    // The report function of the latest download, kept so that the test can send progress. It is
    // empty before the first download, and calling it then would throw.
    std::function<void(double)> progress;
    // Empty until a download has begun; a further download replaces it, so an answer goes to the
    // latest one.
    std::optional<AsyncStream<tl::expected<std::filesystem::path, AnyError>>::Continuation> answer;

    std::optional<std::filesystem::path> modelFolder() override { return folder; }
    std::optional<std::string> variant() override { return storedVariant; }
    std::int64_t folderByteSize(const std::filesystem::path&) override { return bytes; }
    // Waits until the test answers through `answer`.
    Task<tl::expected<std::filesystem::path, AnyError>> download(std::function<void(double)> report) override {
        ++downloads;
        progress = std::move(report);
        auto parts = AsyncStream<tl::expected<std::filesystem::path, AnyError>>::make();
        // Kept before the wait below, because the test can answer only through this continuation
        // while the task is suspended.
        answer = parts.continuation;
        std::optional<tl::expected<std::filesystem::path, AnyError>> result = co_await parts.stream.next();
        // A stream that ends without a value is passed on as a cancelled download.
        if (!result) co_return tl::unexpected(AnyError(Cancelled{}));
        co_return *result;
    }
};

class FakeLoginItem final : public platform::LoginItem {
public:
    // The path is the whole state: no path means not registered, and registering again replaces
    // it. Neither registering nor unregistering fails here.
    std::optional<std::filesystem::path> registered;
    bool isRegistered() override { return registered.has_value(); }
    tl::expected<void, std::string> registerExecutable(const std::filesystem::path& executable) override {
        registered = executable;
        return {};
    }
    tl::expected<void, std::string> unregister() override {
        registered.reset();
        return {};
    }
};

class FakeWakeNotifier final : public platform::WakeNotifier {
public:
    void setWakeHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    // Calls the handler directly, so its work has begun by the time this returns. Without a
    // handler it does nothing.
    void wake() {
        if (handler_) handler_();
    }

private:
    std::function<void()> handler_;
};

// A speech engine whose plan, preparation time and outcome the test sets.
class WarmUpEngine final : public SpeechEngine {
public:
    // Keeps a reference, so the clock has to outlive the engine.
    WarmUpEngine(ContinuousClock& clock) : clock_(clock) {}
    SpeechModelPreparationPlan plan = SpeechModelPreparationPlan::fallback;
    // Measured on the clock passed in; with a manual clock, preparation ends only when the test
    // moves time forward.
    Duration preparing = milliseconds(100);
    // While this is empty, prepare succeeds.
    std::optional<SpeechEngineError> failure;
    int prepares = 0;

    std::string identifier() const override { return "warm.up"; }
    Task<SpeechEngineAvailability> availability() override { co_return SpeechEngineAvailability::available(); }
    Task<SpeechModelPreparationPlan> preparationPlan() override { co_return plan; }
    Task<tl::expected<void, SpeechEngineError>> prepare(std::string) override {
        ++prepares;
        // Whether the sleep ran out or was cancelled makes no difference: the outcome comes from
        // failure alone. That field is read after the sleep, so a test can still set it while
        // preparation is under way.
        tl::expected<void, Cancelled> slept = co_await sleep(clock_, preparing);
        (void)slept;
        if (failure) co_return tl::unexpected(*failure);
        co_return tl::expected<void, SpeechEngineError>();
    }
    // The engine exists for warm-up tests only. Streaming and finishing answer "not prepared" even
    // after prepare has succeeded.
    Task<tl::expected<AsyncStream<TranscriptUpdate>, SpeechEngineError>> relayStream(AsyncStream<AudioChunk>) override {
        co_return tl::unexpected(SpeechEngineError::notPrepared());
    }
    Task<tl::expected<TranscriptResult, SpeechEngineError>> finish() override {
        co_return tl::unexpected(SpeechEngineError::notPrepared());
    }
    Task<void> cancel() override { co_return; }

private:
    ContinuousClock& clock_;
};

// One composition root over fakes, on one manual scheduler.
struct EnvironmentHarness {
    // Members are destroyed in reverse order, so the log capture and then the scheduler, declared
    // first, outlast the fakes and the environment that use them.
    platform::ScopedLogCapture logs;
    ManualScheduler scheduler;
    std::shared_ptr<InMemorySettingsStorage> storage = std::make_shared<InMemorySettingsStorage>();
    std::unique_ptr<AppSettings> settings;
    std::shared_ptr<platform::FakeKeyboard> keyboard = std::make_shared<platform::FakeKeyboard>();
    std::shared_ptr<platform::FakeKeyPoster> keys = std::make_shared<platform::FakeKeyPoster>();
    std::shared_ptr<platform::FakeTextFieldAccess> fields = std::make_shared<platform::FakeTextFieldAccess>();
    std::shared_ptr<platform::FakeAccessibility> accessibility = std::make_shared<platform::FakeAccessibility>();
    std::shared_ptr<platform::FakeWorkspace> workspace = std::make_shared<platform::FakeWorkspace>();
    std::shared_ptr<platform::FakePasteboard> pasteboard = std::make_shared<platform::FakePasteboard>();
    std::shared_ptr<platform::FakeRecognitionSystem> recognition = platform::FakeRecognitionSystem::make();
    std::shared_ptr<platform::FakeAudioInputEngine> microphone = std::make_shared<platform::FakeAudioInputEngine>();
    std::shared_ptr<platform::FakeCueSoundOutput> cues = std::make_shared<platform::FakeCueSoundOutput>();
    std::shared_ptr<platform::FakeOutputVolumeControl> volumes = std::make_shared<platform::FakeOutputVolumeControl>();
    std::shared_ptr<platform::InMemoryUserDefaults> defaults = std::make_shared<platform::InMemoryUserDefaults>();
    std::shared_ptr<FakeWhisperModels> whisper = std::make_shared<FakeWhisperModels>();
    std::shared_ptr<platform::FakeProcessLauncher> launcher = std::make_shared<platform::FakeProcessLauncher>();
    std::shared_ptr<FakeLoginItem> loginItem = std::make_shared<FakeLoginItem>();
    std::shared_ptr<FakeWakeNotifier> wake = std::make_shared<FakeWakeNotifier>();
    std::shared_ptr<platform::FakeMotionPreference> motion = std::make_shared<platform::FakeMotionPreference>();
    std::shared_ptr<platform::FakeDisplayAccessibility> display =
        std::make_shared<platform::FakeDisplayAccessibility>();
    // Set: the pill and the underline draw into these windows.
    std::optional<AppPanels> panels;
    // Set: the store lives in this folder (else in memory).
    std::filesystem::path dataFolder;
    // Set: these replace the fake Whisper models; a facility and a language
    // model let the factories build the model engines.
    std::shared_ptr<WhisperModelProviding> whisperModels;
    std::shared_ptr<platform::WhisperFacility> whisperFacility;
    std::function<std::shared_ptr<platform::LanguageModel>(const std::filesystem::path&)> languageModel;
    // None: personalization reads the desktop's spell checker itself.
    std::shared_ptr<const KnownWordTest> knownWords;
    // Set: what else the first dictation needs, loading beside the start.
    std::function<Task<void>()> loadedAhead;
    // Read through a callback each time it is asked for, so a change after make takes effect at
    // once.
    bool surfaceVisible = false;
    int terminations = 0;
    int activations = 0;
    std::shared_ptr<AppEnvironment> environment;

    explicit EnvironmentHarness(InMemorySettingsStorage::Values values = {}) {
        // The values are in the storage before any settings object reads from it. setValue takes
        // the value first and the key second.
        for (auto& [key, value] : values) storage->setValue(value, key);
    }
    ~EnvironmentHarness() {
        // The key watch runs on a thread of its own: end it before the fakes go.
        if (environment) {
            // The monitor is a parameter, not a capture, because a coroutine keeps its parameters
            // in its own frame. Captures live in the lambda object, a temporary that is gone while
            // the task may still be suspended.
            spawnDetached(scheduler.main(), [](std::shared_ptr<EventTapHotkeyMonitor> m) -> Task<void> {
                co_await m->stop();
            }(environment->hotkeyMonitor()));
            // Stopping is complete only when no watch thread is left; the ten seconds bound the
            // wait.
            scheduler.runUntil([] { return EventTapRunner::liveThreadCountForTesting() == 0; },
                               std::chrono::seconds(10));
        }
        environment.reset();
        // Two hours of manual time make sleeping tasks fall due, and the run after it lets them
        // finish while the fakes they may use still exist.
        scheduler.advance(seconds(7200));
        scheduler.runUntilIdle();
    }

    // Takes the fields as they are now: a pointer or path replaced afterwards does not reach the
    // result. The callbacks for terminate, activate and the visible surface hold this harness
    // itself, and the executors and clocks belong to its scheduler, so the harness must outlive
    // whatever receives the services.
    AppServices services() {
        AppServices s;
        s.main = &scheduler.main();
        s.pool = &scheduler.pool();
        s.blocking = &scheduler.blocking();
        s.continuousClock = &scheduler.continuousClock();
        s.uptimeClock = &scheduler.uptimeClock();
        s.wallClock = &scheduler.wallClock();
        ManualScheduler* sched = &scheduler;
        s.makeActorExecutor = [sched]() -> SerialExecutor& { return sched->makeStrand(); };
        s.keyboard = keyboard;
        s.keys = keys;
        s.textFields = fields;
        s.accessibility = accessibility;
        s.workspace = workspace;
        s.pasteboard = pasteboard;
        s.recognition = recognition;
        s.audioInput = microphone;
        s.microphoneAccessDenied = [] { return false; };
        s.cueOutput = cues;
        s.soundsFolder = QUILLOTTE_SOUNDS_DIR;
        s.outputVolume = volumes;
        s.defaults = defaults;
        s.whisperModels = whisper;
        s.launcher = launcher;
        s.loginItem = loginItem;
        s.wake = wake;
        s.motion = motion;
        s.display = display;
        s.terminate = [this] { ++terminations; };
        s.isAppSurfaceVisible = [this] { return surfaceVisible; };
        s.activate = [this] { ++activations; };
        s.panels = panels;
        s.dataFolder = dataFolder;
        // Comes after the fake was assigned above, so a provider set by the test wins and the fake
        // remains the default.
        if (whisperModels) s.whisperModels = whisperModels;
        s.whisperFacility = whisperFacility;
        s.languageModel = languageModel;
        s.knownWords = knownWords;
        s.loadedAhead = loadedAhead;
        return s;
    }

    // Builds the environment without starting it, which leaves a test room to look at it or change
    // the fakes before start.
    AppEnvironment& make(AppEnvironment::Options options = {false, true}) {
        // The environment is built from this object, so it is made first; being declared earlier,
        // it is also destroyed later.
        settings = std::make_unique<AppSettings>(SettingsStore(storage));
        environment = AppEnvironment::make(*settings, services(), options);
        return *environment;
    }
    // Returns once nothing more can run at the present manual time. Work that sleeps on a clock
    // stays pending until the test advances the scheduler.
    AppEnvironment& started(AppEnvironment::Options options = {false, true}) {
        make(options);
        environment->start();
        scheduler.runUntilIdle();
        return *environment;
    }
    // The cast is unchecked: call this only after make, and only in a setup whose pill is a
    // LoggingPill.
    LoggingPill& pill() { return static_cast<LoggingPill&>(*environment->pill()); }
    std::vector<std::string> messages(const std::string& category = "Environment") const {
        return logs->messages(category);
    }
    // Compares whole messages, so part of a line is not enough, and looks in one category at a
    // time.
    bool logged(const std::string& text, const std::string& category = "Environment") const {
        for (const std::string& m : messages(category))
            if (m == text) return true;
        return false;
    }
};

} // namespace quillotte::testing
