#pragma once

#include "DictationCore/Cleanup/CleanupEngine.h"
#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Hotkey/HotkeyMonitor.h"
#include "DictationCore/Insertion/TextInserter.h"
#include "DictationCore/Speech/PreviewingSpeechEngine.h"
#include "ZudavavozIze/Session/AudioCapturing.h"
#include "ZudavavozIze/Session/FrontmostApplicationProviding.h"
#include "ZudavavozIze/Session/HistoryWriting.h"
#include "ZudavavozIze/Session/PersonalizationReading.h"
#include "ZudavavozIze/Session/PillPresenting.h"
#include "ZudavavozIze/Session/SessionDesktop.h"
#include "ZudavavozIze/Session/SessionHost.h"
#include "ZudavavozIze/Session/SoundCuePlaying.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// How a fake's slow operation behaves.
enum class Hang { no, untilCancelled };

class FakeAudioCapture final : public AudioCapturing {
public:
    explicit FakeAudioCapture(Executor& pool) : pool_(pool) {}
    std::vector<std::string> calls;
    std::optional<AudioCaptureFailure> prepareFailure;
    std::optional<AudioCaptureFailure> startFailure;
    std::vector<std::optional<AudioFormat>> preparedFormats;
    float peak = 0.5f;
    // 0: the microphone sends nothing at all.
    std::int64_t chunkCount = 1;
    AudioCaptureOptions currentOptions;
    std::optional<AsyncStream<AudioChunk>::Continuation> audio;
    std::optional<AsyncStream<AudioLevel>::Continuation> levels;

    Task<tl::expected<void, AudioCaptureFailure>> prepare(std::optional<AudioFormat> format) override {
        calls.push_back("prepare");
        preparedFormats.push_back(format);
        if (prepareFailure) co_return tl::unexpected(*prepareFailure);
        co_return tl::expected<void, AudioCaptureFailure>();
    }
    Task<void> warmUp() override {
        calls.push_back("warmUp");
        co_return;
    }
    Task<void> keyUpWithoutSession() override {
        calls.push_back("keyUpWithoutSession");
        co_return;
    }
    Task<tl::expected<CapturedSession, AudioCaptureFailure>> startSession() override {
        calls.push_back("startSession");
        if (startFailure) co_return tl::unexpected(*startFailure);
        auto a = AsyncStream<AudioChunk>::make();
        auto l = AsyncStream<AudioLevel>::make();
        audio = a.continuation;
        levels = l.continuation;
        a.continuation.yield(AudioChunk{std::vector<float>(160, 0.1f), 16000, {}});
        co_return CapturedSession{a.stream, l.stream, 16000};
    }
    Task<void> markKeyUp() override {
        calls.push_back("markKeyUp");
        co_return;
    }
    Task<void> stopSession() override {
        calls.push_back("stopSession");
        endStreams();
        co_return;
    }
    Task<void> discardSession() override {
        calls.push_back("discardSession");
        endStreams();
        co_return;
    }
    Task<float> sessionPeak() override { co_return peak; }
    Task<std::int64_t> sessionChunkCount() override { co_return chunkCount; }
    Task<AudioCaptureOptions> options() override { co_return currentOptions; }
    Task<void> updateOptions(AudioCaptureOptions o) override {
        calls.push_back("updateOptions");
        currentOptions = o;
        co_return;
    }
    Task<void> setInputDevice(std::optional<std::string> uid) override {
        calls.push_back("setInputDevice");
        if (currentOptions.inputDeviceUID != uid) currentOptions.inputDeviceUID = uid;
        co_return;
    }
    void endStreams() {
        if (audio) audio->finish();
        if (levels) levels->finish();
        audio.reset();
        levels.reset();
    }

private:
    Executor& pool_;
};

class FakeSpeechEngine final : public PreviewingSpeechEngine {
public:
    FakeSpeechEngine(Executor& executor, ContinuousClock& clock) : executor_(executor), clock_(clock) {}
    TranscriptResult result{"hello there this is a test", seconds(2), 0.01};
    std::optional<SpeechEngineError> finishError;
    Hang finishHang = Hang::no;
    // How long the final decode takes.
    Duration finishDelay{};
    std::optional<SpeechEngineError> prepareError;
    SpeechModelPreparationKind planKind = SpeechModelPreparationKind::warm;
    int cancelCount = 0;
    std::vector<bool> previewSettings;
    std::optional<AsyncStream<TranscriptUpdate>::Continuation> updates;

    std::string identifier() const override { return "fake.speech"; }
    Task<SpeechEngineAvailability> availability() override { co_return SpeechEngineAvailability{}; }
    Task<tl::expected<void, SpeechEngineError>> prepare(std::string) override {
        if (prepareError) co_return tl::unexpected(*prepareError);
        co_return tl::expected<void, SpeechEngineError>();
    }
    Task<SpeechModelPreparationPlan> preparationPlan() override {
        SpeechModelPreparationPlan plan;
        plan.kind = planKind;
        co_return plan;
    }
    Task<tl::expected<AsyncStream<TranscriptUpdate>, SpeechEngineError>> relayStream(AsyncStream<AudioChunk> audio) override {
        auto parts = AsyncStream<TranscriptUpdate>::make();
        updates = parts.continuation;
        spawnDetached(executor_, drain(std::move(audio), parts.continuation));
        co_return parts.stream;
    }
    Task<tl::expected<TranscriptResult, SpeechEngineError>> finish() override {
        if (finishHang == Hang::untilCancelled) {
            (void)co_await sleep(clock_, seconds(3600));
            co_return tl::unexpected(SpeechEngineError::cancelled());
        }
        if (finishDelay > Duration{}) (void)co_await sleep(clock_, finishDelay);
        if (finishError) co_return tl::unexpected(*finishError);
        co_return result;
    }
    Task<void> cancel() override {
        ++cancelCount;
        co_return;
    }
    Task<std::string> modelBuild() override { co_return std::string("fake-build-1"); }
    Task<void> setShowsWordsWhileSpeaking(bool on) override {
        previewSettings.push_back(on);
        co_return;
    }
    void say(std::string text, bool isVolatile) {
        if (updates) updates->yield(TranscriptUpdate{std::move(text), isVolatile});
    }

private:
    static Task<void> drain(AsyncStream<AudioChunk> audio, AsyncStream<TranscriptUpdate>::Continuation out) {
        while (true) {
            std::optional<AudioChunk> chunk = co_await audio.next();
            if (!chunk) break;
        }
        out.finish();
    }
    Executor& executor_;
    ContinuousClock& clock_;
};

class FakeCleanupEngine final : public CleanupEngine {
public:
    explicit FakeCleanupEngine(ContinuousClock& clock) : clock_(clock) {}
    std::optional<CleanupFailure> failure;
    Hang hang = Hang::no;
    std::string effective = "fake.cleanup";
    std::vector<std::string> transcripts;
    std::vector<CleanupContext> contexts;
    int prewarmCount = 0;
    // How long a clean-up takes.
    Duration delay{};
    // The cleaned text: the transcript with a marker, so tests see it went through.
    std::function<std::string(const std::string&)> clean = [](const std::string& t) { return "Cleaned: " + t + "."; };

    std::string identifier() const override { return "fake.cleanup.configured"; }
    Task<CleanupEngineAvailability> availability() override { co_return CleanupEngineAvailability{}; }
    Task<void> prewarm() override {
        ++prewarmCount;
        co_return;
    }
    Task<tl::expected<std::string, CleanupFailure>> cleanUp(std::string transcript, CleanupContext context) override {
        transcripts.push_back(transcript);
        contexts.push_back(context);
        if (hang == Hang::untilCancelled) {
            (void)co_await sleep(clock_, seconds(3600));
            co_return tl::unexpected(CleanupFailure::other("cancelled"));
        }
        if (delay > Duration{}) (void)co_await sleep(clock_, delay);
        if (failure) co_return tl::unexpected(*failure);
        co_return clean(transcript);
    }
    Task<std::string> effectiveIdentifier() override { co_return effective; }

private:
    ContinuousClock& clock_;
};

class FakeInserter final : public TextInserter {
public:
    FakeInserter(InsertionStrategy strategy, ContinuousClock& clock) : strategy_(strategy), clock_(clock) {}
    std::optional<InsertionError> error;
    Hang hang = Hang::no;
    InsertionAvailability availabilityAnswer{InsertionAvailability::Available{}};
    std::vector<std::string> texts;
    bool sawCancellation = false;
    // Runs as each text is delivered.
    std::function<void(const std::string&)> onInsert;
    // How long it still takes after the text is in (the paste road puts the
    // clipboard back).
    Duration lingers = Duration::zero();

    InsertionStrategy strategy() const override { return strategy_; }
    Task<InsertionAvailability> availability() override { co_return availabilityAnswer; }
    Task<tl::expected<void, InsertionError>> insert(std::string text) override {
        texts.push_back(text);
        if (onInsert) onInsert(text);
        if (hang == Hang::untilCancelled) {
            tl::expected<void, Cancelled> slept = co_await sleep(clock_, seconds(3600));
            if (!slept) sawCancellation = true;
            co_return tl::unexpected(InsertionError::timedOut());
        }
        if (error) co_return tl::unexpected(*error);
        if (lingers > Duration::zero()) (void)co_await sleep(clock_, lingers);
        co_return tl::expected<void, InsertionError>();
    }

private:
    InsertionStrategy strategy_;
    ContinuousClock& clock_;
};

class FakeHistoryWriter final : public HistoryWriting {
public:
    std::vector<DictationDraft> held;
    std::vector<DictationDraft> drafts;
    std::optional<AnyError> failure;
    int rebuilds = 0;
    void hold(const DictationDraft& draft) override { held.push_back(draft); }
    Task<tl::expected<Uuid, AnyError>> record(DictationDraft draft) override {
        drafts.push_back(std::move(draft));
        if (failure) co_return tl::unexpected(*failure);
        co_return Uuid::random();
    }
    Task<void> rebuildRollups() override {
        ++rebuilds;
        co_return;
    }
};

class FakePersonalization final : public PersonalizationReading {
public:
    PersonalizationSnapshot stored;
    bool blocks = false;
    AppCategory category = AppCategory::prose;
    std::vector<std::vector<std::string>> savedWords;
    std::vector<PersonalizationSaveResult> saveResults;
    std::vector<Uuid> removed;
    std::vector<std::set<Uuid>> snippetUses;
    Task<PersonalizationSnapshot> snapshot() override { co_return stored; }
    Task<AppCategory> appCategory(std::string) override { co_return category; }
    Task<bool> blocksInsertion(std::string) override { co_return blocks; }
    Task<std::vector<PersonalizationSaveResult>> saveSpokenWord(std::vector<std::string> words) override {
        savedWords.push_back(words);
        co_return saveResults;
    }
    Task<void> removeSpokenWord(Uuid id) override {
        removed.push_back(id);
        co_return;
    }
    Task<void> recordSnippetUse(std::set<Uuid> ids) override {
        snippetUses.push_back(ids);
        co_return;
    }
};

class FakePill final : public PillPresenting {
public:
    std::vector<std::string> calls;
    std::vector<PillNotice> notices;
    std::vector<std::string> announcements;
    std::vector<bool> preparing;
    std::vector<bool> microphoneSilent;
    void present() override { calls.push_back("present"); }
    void showNotice(PillNotice notice) override {
        calls.push_back("showNotice");
        notices.push_back(std::move(notice));
    }
    void withdrawNotice(Uuid id) override {
        calls.push_back("withdrawNotice");
        withdrawn.push_back(id);
    }
    std::vector<Uuid> withdrawn;
    // The notice on show: the last one, unless it was taken away.
    std::optional<std::string> noticeShown() const {
        if (notices.empty() || std::find(withdrawn.begin(), withdrawn.end(), notices.back().id) != withdrawn.end())
            return std::nullopt;
        return notices.back().text;
    }
    void dismiss() override { calls.push_back("dismiss"); }
    void setListIsOpen(bool) override { calls.push_back("setListIsOpen"); }
    void setPreparing(bool p) override { preparing.push_back(p); }
    void setMicrophoneSilent(bool s) override { microphoneSilent.push_back(s); }
    void announce(std::string text, PillAnnouncementPriority) override { announcements.push_back(std::move(text)); }
    // What the pill's presentation would announce for a state; none: nothing.
    std::function<std::optional<PillAnnouncement>(const SessionState&)> announcing;
    std::optional<PillAnnouncement> announcementFor(const SessionState& state, PillProgressHint) const override {
        return announcing ? announcing(state) : std::nullopt;
    }
};

class FakeSounds final : public SoundCuePlaying {
public:
    std::vector<SoundCue> played;
    std::vector<std::pair<SoundCue, float>> playedAtVolume;
    void play(SoundCue cue) override { played.push_back(cue); }
    void play(SoundCue cue, float volumeScale) override { playedAtVolume.emplace_back(cue, volumeScale); }
};

class FakeFrontmost final : public FrontmostApplicationProviding {
public:
    std::optional<std::string> identifier = std::string("org.example.Editor");
    std::optional<std::string> frontmostBundleIdentifier() override { return identifier; }
};

class FakeSessionDesktop final : public SessionDesktop {
public:
    std::optional<std::string> pasteboard;
    SecureFieldState secure;
    // How far the caret was moved back after each insertion that asked.
    std::vector<std::int64_t> caretMoves;
    std::optional<std::string> pasteboardText() override { return pasteboard; }
    SecureFieldState secureFieldState() override { return secure; }
    Task<void> moveCaretBack(std::int64_t characters) override {
        caretMoves.push_back(characters);
        co_return;
    }
};

class FakeSessionHost final : public SessionHost {
public:
    // The capture format the composition root would answer for an engine.
    std::function<std::optional<AudioFormat>(const std::shared_ptr<SpeechEngine>&)> formatOf =
        [](const std::shared_ptr<SpeechEngine>&) { return std::optional<AudioFormat>(); };
    std::vector<SessionSettingsPage> openedPages;
    int restarts = 0;
    Task<std::optional<AudioFormat>> captureFormatFor(std::shared_ptr<SpeechEngine> engine) override {
        co_return formatOf(engine);
    }
    void openSettingsPage(SessionSettingsPage page) override { openedPages.push_back(page); }
    void restartApplication() override { ++restarts; }
};

class FakeHotkeyMonitor final : public HotkeyMonitor {
public:
    AsyncStream<HotkeyEvent>::Parts parts = AsyncStream<HotkeyEvent>::make();
    Task<AsyncStream<HotkeyEvent>> events() override { co_return parts.stream; }
    Task<HotkeyMonitorAvailability> availability() override { co_return HotkeyMonitorAvailability{}; }
    Task<tl::expected<void, HotkeyMonitorError>> start() override { co_return tl::expected<void, HotkeyMonitorError>(); }
    Task<void> stop() override { co_return; }
};

} // namespace quillotte
