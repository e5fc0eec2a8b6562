/*
 * Runs the recording side of a dictation: it prepares the microphone, starts the capture, readies
 * the speech engine, relays the audio into it and passes the words heard to the listener. One
 * replaceable task carries a capture from start to end, while warm-ups and wind-downs queue on a
 * separate lane. The coroutines hold the stage weakly and lock it only between awaits, so a slow
 * device or model does not keep it alive. After an await the stage, the cancellation and usually
 * the session number are checked again, because the dictation may have ended or been replaced
 * meanwhile.
 */
#include "ZudavavozIze/Session/CaptureStage.h"

#include "DictationCore/Apps/AppCatalog.h"
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Speech/PreviewingSpeechEngine.h"
#include "ZudavavozIze/Session/PreferredAudioFormatProviding.h"
#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

namespace {

// Recognisers may give a later result its own leading space. Not doubled: the words heard so far can
// become the inserted text when the finish is cut short.
std::string joinedWithSpace(const std::string& a, const std::string& b) {
    // "hello" and "world" give "hello world"; "hello" and " world" are joined as they are. An
    // empty side adds no space, so the first result does not begin with one.
    if (a.empty()) return b;
    if (b.empty()) return a;
    if (a.back() == ' ' || b.front() == ' ') return a + b;
    return a + " " + b;
}

} // namespace

CaptureStage::CaptureStage(Collaborators c, CaptureStageListener& listener)
    : main_(c.main), settings_(c.settings), capture_(std::move(c.capture)),
      personalization_(std::move(c.personalization)), pill_(std::move(c.pill)), ducker_(std::move(c.ducker)),
      host_(std::move(c.host)), listener_(listener),
      silence_(MicrophoneSilenceWatch::make(c.main, c.clock, [this](bool silent) {
          // The published value and the pill are set together, so the two show the same state.
          microphoneIsSilent_.set(silent);
          pill_->setMicrophoneSilent(silent);
      })) {}

// Every failure reaching the stage is typed (a SpeechEngineError or an AudioCaptureFailure), so there is no
// "any other error" and no case for the message "capture".
SessionError CaptureStage::sessionErrorOf(const SpeechEngineError& error) {
    // Only a failure with its own code keeps it. An unsupported format gets a fixed code, and any
    // case not listed ends as speechEngineUnavailable.
    if (const auto* failed = error.getIf<SpeechEngineError::Failed>())
        return SessionError::speechEngineFailed(failed->code);
    if (error.is<SpeechEngineError::PermissionDenied>()) return SessionError::microphonePermissionDenied();
    if (error.is<SpeechEngineError::AudioFormatUnsupported>()) return SessionError::speechEngineFailed("audioFormat");
    if (error.is<SpeechEngineError::Cancelled>()) return SessionError::cancelled();
    return SessionError::speechEngineUnavailable();
}

SessionError CaptureStage::sessionErrorOf(const AudioCaptureFailure& failure) {
    if (failure.is<AudioCaptureFailure::PermissionDenied>()) return SessionError::microphonePermissionDenied();
    // The engine's error text in `code` is not passed on; the session learns only that the
    // microphone is unavailable.
    return SessionError::microphoneUnavailable();
}

void CaptureStage::begin(std::string bundleIdentifier, std::uint64_t session) {
    // The earlier capture is cancelled before its successor is stored, and the silence watch is
    // stopped until the new microphone has really started.
    captureTask_.cancel();
    silence_->stop();
    captureTask_.set(spawn(main_, runCapture(self_, std::move(bundleIdentifier), session)));
}

void CaptureStage::stop() {
    // Mark and stop share one coroutine so that the mark comes first. The capture is passed as an
    // argument because arguments live in the coroutine's frame; a lambda capture would vanish with
    // the temporary lambda while the coroutine was still suspended.
    spawnDetached(main_, [](std::shared_ptr<AudioCapturing> capture) -> Task<void> {
        co_await capture->markKeyUp();
        co_await capture->stopSession();
    }(capture_));
    // The ducker puts the volume back on its own thread, beside the stop.
    if (ducker_) ducker_->restoreOutput();
    silence_->stop();
    // The capture task is deliberately not cancelled here, unlike in discard: its loop goes on
    // delivering the last words until the engine ends the stream.
    windDown();
}

void CaptureStage::discard() {
    if (ducker_) ducker_->restoreOutput();
    silence_->stop();
    captureTask_.cancelAndClear();
    // The engine is fetched now, while the arguments are built, so the one cancelled is the one in
    // use at the discard even if it is replaced before the coroutine gets that far.
    spawnDetached(main_,
                  [](std::shared_ptr<AudioCapturing> capture, std::shared_ptr<SpeechEngine> engine) -> Task<void> {
                      co_await capture->discardSession();
                      co_await engine->cancel();
                  }(capture_, listener_.speechEngine()));
    windDown();
}

// --- The warm-up lane: warming up and winding down, one after the other ---

void CaptureStage::warmUp() { enqueueOnWarmUpLane(warmUpJob(self_)); }

// The job holds the capture itself, not the stage, so a queued wind-down is carried out even if
// the stage is gone by then.
void CaptureStage::windDown() { enqueueOnWarmUpLane(windDownJob(capture_)); }

// Each job waits for the one queued before it. On a quick press and release, the wind-down could
// otherwise overtake a warm-up still preparing, and the ring would be left running. The previous
// handle must be read before the new one is set, or the job would wait for itself.
void CaptureStage::enqueueOnWarmUpLane(Task<void> job) {
    std::optional<TaskHandle<void>> previous = warmUpLane_.handle();
    warmUpLane_.set(spawn(main_, laneJob(std::move(previous), std::move(job))));
}

Task<void> CaptureStage::laneJob(std::optional<TaskHandle<void>> previous, Task<void> job) {
    if (previous) co_await previous->join();
    co_await std::move(job);
}

Task<void> CaptureStage::windDownJob(std::shared_ptr<AudioCapturing> capture) {
    co_await capture->keyUpWithoutSession();
}

// A failed preparation ends the warm-up silently, as there is no session to fail. It leaves
// isPrepared_ unset, so the next capture prepares again and can report the error.
Task<void> CaptureStage::warmUpJob(Weak weak) {
    auto self = weak.lock();
    if (!self) co_return;
    std::shared_ptr<AudioCapturing> capture = self->capture_;
    Task<tl::expected<void, AudioCaptureFailure>> preparing = self->prepare();
    // Dropped before the await so that a slow preparation does not keep the stage alive.
    self.reset();
    tl::expected<void, AudioCaptureFailure> prepared = co_await std::move(preparing);
    if (!prepared) co_return;
    co_await capture->warmUp();
}

Task<tl::expected<void, AudioCaptureFailure>> CaptureStage::prepare() {
    // A plain function returning the task, so the coroutine below holds the
    // stage weakly rather than through `this`.
    return [](Weak weak) -> Task<tl::expected<void, AudioCaptureFailure>> {
        auto self = weak.lock();
        if (!self) co_return tl::expected<void, AudioCaptureFailure>();
        if (self->isPrepared_.get()) co_return tl::expected<void, AudioCaptureFailure>();
        // Concurrent callers share one preparation: if a capture begins while a warm-up is still
        // preparing, it finds this task, waits for it and gets the same result.
        if (!self->preparation_.hasTask()) {
            self->preparation_.set(spawn(self->main_, runPreparation(weak, self->capture_)));
        }
        TaskHandle<tl::expected<void, AudioCaptureFailure>> preparation = *self->preparation_.handle();
        self.reset();
        tl::expected<void, AudioCaptureFailure> result = co_await preparation.value();
        self = weak.lock();
        if (self) {
            if (result) self->isPrepared_.set(true);
            // Two waiters can arrive here for the same task. The first clears the slot, and by the
            // time the second resumes a newer preparation may be in it; the comparison keeps that
            // one from being dropped. Clearing after a failure lets the next call try again.
            if (self->preparation_.holds(preparation)) self->preparation_.clear();
        }
        co_return result;
    }(self_);
}

Task<tl::expected<void, AudioCaptureFailure>> CaptureStage::runPreparation(Weak weak,
                                                                           std::shared_ptr<AudioCapturing> capture) {
    // The engine in use now, not the one of start-up: a replaced engine may
    // want another format, and capture is prepared again for it.
    std::shared_ptr<SpeechEngine> engine;
    std::shared_ptr<SessionHost> host;
    // The strong reference ends with this block, before the first await.
    if (auto self = weak.lock()) {
        engine = self->listener_.speechEngine();
        host = self->host_;
    }
    // An engine that names no format gets the device's own rate, one channel;
    // every engine resamples a chunk by the rate it carries.
    std::optional<AudioFormat> wanted = co_await askPreferredFormat(std::move(engine), std::move(host));
    tl::expected<void, AudioCaptureFailure> prepared = co_await capture->prepare(wanted);
    co_return prepared;
}

// The engine's own wish comes first and the host is asked only when the engine states none through
// the interface. Without an engine or a host the answer is none.
Task<std::optional<AudioFormat>> CaptureStage::askPreferredFormat(std::shared_ptr<SpeechEngine> engine,
                                                                  std::shared_ptr<SessionHost> host) {
    if (!engine) co_return std::nullopt;
    if (auto provider = std::dynamic_pointer_cast<PreferredAudioFormatProviding>(engine)) {
        std::optional<AudioFormat> format = co_await provider->preferredFormat();
        co_return format;
    }
    if (!host) co_return std::nullopt;
    std::optional<AudioFormat> format = co_await host->captureFormatFor(std::move(engine));
    co_return format;
}

void CaptureStage::applySettings() {
    const bool alwaysReady = settings_.alwaysReady.get();
    const bool focusOnMyVoice = settings_.focusOnMyVoice.get();
    std::optional<std::string> device;
    // An empty setting means the default input, which the capture expects as none rather than as
    // an empty string.
    if (!settings_.inputDeviceUID.get().empty()) device = settings_.inputDeviceUID.get();
    spawnDetached(main_,
                  [](std::shared_ptr<AudioCapturing> capture, bool ready, bool voice,
                     std::optional<std::string> uid) -> Task<void> {
                      AudioCaptureOptions options = co_await capture->options();
                      if (options.alwaysReady != ready) {
                          options.alwaysReady = ready;
                          co_await capture->updateOptions(options);
                      }
                      // Read again after the first update, so the second one starts from what the
                      // engine now holds rather than from the older copy.
                      AudioCaptureOptions again = co_await capture->options();
                      if (again.voiceProcessing != voice) {
                          again.voiceProcessing = voice;
                          co_await capture->updateOptions(again);
                      }
                      co_await capture->setInputDevice(std::move(uid));
                  }(capture_, alwaysReady, focusOnMyVoice, std::move(device)));
}

// --- The capture ---

Task<void> CaptureStage::runCapture(Weak weak, std::string bundleIdentifier, std::uint64_t session) {
    auto self = weak.lock();
    if (!self) co_return;

    // 1. Personalization and the writing kind.
    std::shared_ptr<PersonalizationReading> personalization = self->personalization_;
    const bool appAware = self->settings_.appAwareTone.get();
    const AppCategory defaultTone = self->settings_.defaultToneProfile.get();
    self.reset();
    std::optional<PersonalizationSnapshot> snapshot;
    // The default tone stands unless app-aware tone is on. Then the personalization decides, or
    // the built-in catalog when there is none.
    AppCategory category = defaultTone;
    if (personalization) {
        PersonalizationSnapshot read = co_await personalization->snapshot();
        bool blocks = co_await personalization->blocksInsertion(bundleIdentifier);
        // The snapshot is general, so the answer for this particular application is written over
        // its field.
        read.blocksInsertion = blocks;
        snapshot = std::move(read);
        if (appAware) {
            AppCategory kind = co_await personalization->appCategory(bundleIdentifier);
            category = kind;
        }
    } else if (appAware) {
        category = AppCatalog::category(bundleIdentifier);
    }
    self = weak.lock();
    if (!self || isCancelled()) co_return;
    CaptureStageListener& listener = self->listener_;
    // A session that is no longer capturing merely skips this update; the check after the
    // preparation ends the run.
    if (listener.isCapturing(session)) {
        listener.updateActive([&](ActiveSession& s) {
            if (snapshot) s.personalization = *snapshot;
            s.appCategory = category;
        });
        listener.targetKnown(session);
    }

    // 2, 3. Prepare and start the capture. A session gone meanwhile ends the stage here: going on would open
    // the microphone with nothing left to stop it.
    std::shared_ptr<AudioCapturing> capture = self->capture_;
    Task<tl::expected<void, AudioCaptureFailure>> preparing = self->prepare();
    self.reset();
    tl::expected<void, AudioCaptureFailure> prepared = co_await std::move(preparing);
    self = weak.lock();
    // Checked before the result, so that an error belonging to an abandoned session does not fail
    // the one that replaced it.
    if (!self || isCancelled() || !listener.isCapturing(session)) co_return;
    if (!prepared) {
        listener.failSession(sessionErrorOf(prepared.error()));
        co_return;
    }
    self.reset();
    tl::expected<CapturedSession, AudioCaptureFailure> started = co_await capture->startSession();
    self = weak.lock();
    if (!self || isCancelled() || !listener.isCapturing(session)) co_return;
    if (!started) {
        listener.failSession(sessionErrorOf(started.error()));
        co_return;
    }

    // 4. The levels feed the waveform; each one is a buffer from the device.
    self->silence_->start();
    // The levels run in a task of their own, beside the steps below. Cancelling captureTask_ does
    // not reach it by itself, so each exit from here on cancels it explicitly.
    TaskHandle<void> levelTask = spawn(self->main_, levelLoop(weak, started->levels));

    // 5, 6. The speech model.
    std::shared_ptr<SpeechEngine> engine = listener.speechEngine();
    std::shared_ptr<PillPresenting> pill = self->pill_;
    const bool showsWords = self->settings_.showsWordsWhileSpeaking.get();
    self.reset();
    // The microphone is already recording, so what is said while the model loads waits in the
    // stream. Only a cold start is announced.
    SpeechModelPreparationPlan plan = co_await engine->preparationPlan();
    if (plan.kind == SpeechModelPreparationKind::cold) {
        pill->setPreparing(true);
        pill->announce("Preparing the speech model. Keep speaking, your words are being recorded.",
                       PillAnnouncementPriority::medium);
    }
    tl::expected<void, SpeechEngineError> ready = co_await engine->prepare("en_US");
    // Comes before the checks and whatever the outcome, or an abandoned or failed session would
    // leave the pill showing that it is preparing.
    pill->setPreparing(false);
    self = weak.lock();
    if (!self || isCancelled() || !listener.isCapturing(session)) {
        levelTask.cancel();
        co_return;
    }
    if (!ready) {
        levelTask.cancel();
        listener.failSession(sessionErrorOf(ready.error()));
        co_return;
    }
    self.reset();

    // 7, 8. Preview setting and the model build.
    if (auto previewing = std::dynamic_pointer_cast<PreviewingSpeechEngine>(engine)) {
        // Set before the relay starts, so that it is in place for the first updates.
        co_await previewing->setShowsWordsWhileSpeaking(showsWords);
    }
    std::string build = co_await engine->modelBuild();
    self = weak.lock();
    if (!self || isCancelled()) {
        levelTask.cancel();
        co_return;
    }
    if (listener.isCapturing(session))
        listener.updateActive([&build](ActiveSession& s) { s.speechModelBuild = build; });
    self.reset();

    // 9. Relay the audio into the engine.
    tl::expected<AsyncStream<TranscriptUpdate>, SpeechEngineError> relayed =
        co_await engine->relayStream(started->audio);
    self = weak.lock();
    if (!self || isCancelled() || !listener.isCapturing(session)) {
        levelTask.cancel();
        co_return;
    }
    if (!relayed) {
        levelTask.cancel();
        listener.failSession(sessionErrorOf(relayed.error()));
        co_return;
    }
    self.reset();

    // 10. The live preview.
    AsyncStream<TranscriptUpdate> updates = std::move(*relayed);
    // Holds final text only. After a final "how are you", a volatile "today" shows "how are you
    // today" but leaves this at "how are you"; the next volatile result then replaces "today"
    // instead of following it.
    std::string committed;
    while (true) {
        std::optional<TranscriptUpdate> update = co_await updates.next();
        if (!update) break;
        self = weak.lock();
        // Leaves the loop instead of returning, so that the level task is still cancelled below.
        if (!self || isCancelled()) break;
        std::string shown;
        if (update->isVolatile) {
            shown = joinedWithSpace(committed, update->text);
        } else {
            committed = joinedWithSpace(committed, update->text);
            shown = committed;
        }
        if (listener.isCapturing(session)) listener.wordsHeard(shown);
        self.reset();
    }
    levelTask.cancel();
}

// Ends when the stream does or when the stage is gone. The stage is locked afresh for each level,
// so waiting for a buffer does not hold it.
Task<void> CaptureStage::levelLoop(Weak weak, AsyncStream<AudioLevel> levels) {
    while (true) {
        std::optional<AudioLevel> level = co_await levels.next();
        if (!level) co_return;
        auto self = weak.lock();
        if (!self) co_return;
        // Called for every level, however low: the watch is told that a buffer arrived, not how
        // loud it was.
        self->silence_->heard();
        const double value = level->value;
        // The buffer is copied, extended and set back as a whole, so the change goes through the
        // property's setter.
        WaveformSampleBuffer waveform = self->waveform_.get();
        waveform.push(value);
        self->waveform_.set(std::move(waveform));
    }
}

} // namespace quillotte
