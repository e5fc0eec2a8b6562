/*
 * Runs one dictation from a recording by driving the session coordinator as a key press would,
 * then polling until the session settles. dictate first makes sure that the engine can run and has
 * warmed up, picks the kind of text, and notes the newest history row; then it presses the
 * trigger, lets the recording play and releases. Its waits are polling loops with a deadline, and
 * a failure comes back as a sentence in the outcome. The remaining functions parse the arguments
 * and word the messages.
 */
#include "ZudavavozIze/App/DictateFileRoad.h"

#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Session/SessionErrorText.h"
#include "DictationCore/Settings/EngineDisplayNames.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationUI/Pill/PillPresentation.h"
#include "ZudavavozIze/App/CommandLine.h"
#include "ZudavavozIze/Formatting/KindChoice.h"
#include "ZudavavozIze/Formatting/StoreCustomKinds.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quillotte {

namespace DictateFileRoad {

Parsed parse(int argc, const char* const* argv) {
    // An argc of 0 is raised to 1, which gives an empty range instead of one that ends before it
    // starts. With argc 3 the vector holds argv[1] and argv[2].
    std::vector<std::string_view> arguments(argv + 1, argv + std::max(argc, 1));
    const CommandLine line = CommandLine::parse(arguments);
    Parsed parsed;
    if (line.action == CommandLine::Action::dictateFile)
        parsed.request = line.request;
    else if (line.action == CommandLine::Action::fail)
        parsed.error = line.error;
    else
        parsed.error = "--dictate-file FILE.wav is missing";
    return parsed;
}

namespace {

// The newest dictation's identifier; none when there is none or no store.
Task<std::optional<Uuid>> newestDictation(std::shared_ptr<HistoryStore> store) {
    if (!store) co_return std::nullopt;
    // A store that fails to read gives the same answer as an empty history, so callers cannot tell
    // the two apart.
    tl::expected<std::vector<DictationRecord>, AnyError> newest = co_await store->recentRecords(1);
    if (!newest || newest->empty()) co_return std::nullopt;
    co_return newest->front().identifier;
}

// The history row is written after the text has landed, in the background;
// a run that ends at once could lose it. Waits until the newest row is a
// new one, at most `limit`.
Task<void> awaitHistoryRow(std::shared_ptr<HistoryStore> store, std::optional<Uuid> before, ContinuousClock& clock,
                           Duration limit) {
    if (!store) co_return;
    const Instant deadline = clock.now() + limit;
    while (clock.now() <= deadline) {
        std::optional<Uuid> newest = co_await newestDictation(store);
        // When there was no row before, the first row found counts as new. Running into the
        // deadline returns just as quietly, so the caller learns nothing about whether the row
        // came.
        if (newest && newest != before) co_return;
        tl::expected<void, Cancelled> slept = co_await sleep(clock, milliseconds(10));
        (void)slept;
    }
}

// Waits for the warm-up of `engine` to end, at most `limit`; what went
// wrong, if anything.
Task<std::optional<std::string>> awaitWarmUp(AppEnvironment& environment, std::shared_ptr<SpeechEngine> engine,
                                             ContinuousClock& clock, Duration limit) {
    const std::string name = EngineDisplayNames::speechEngineName(engine->identifier());
    const Instant deadline = clock.now() + limit;
    while (true) {
        const std::optional<SpeechEngineControl::SpeechWarmUp> warmUp = environment.speech().speechWarmUp.get();
        // The warm-up is matched by engine object, so a result left by another engine is passed
        // over and the wait goes on.
        if (warmUp && warmUp->engine == engine) {
            if (warmUp->failure) co_return "the speech engine " + name + " could not load its model (" +
                                           *warmUp->failure + ")";
            co_return std::nullopt;
        }
        // The deadline is tested after the state, so a warm-up that has already ended is noticed
        // even with a limit of zero.
        if (clock.now() > deadline)
            co_return "the speech engine " + name + " did not load its model within " +
                std::to_string(wholeMilliseconds(limit) / 1000) + " s";
        tl::expected<void, Cancelled> slept = co_await sleep(clock, milliseconds(10));
        (void)slept;
    }
}

} // namespace

std::optional<std::string> lowRateWarning(const std::filesystem::path& file, double sampleRate) {
    constexpr double recogniserRate = 16000;
    // A rate of exactly 16000 passes; 8000 gives the warning. The rates are rounded to whole
    // numbers because to_string would print a double with six decimals.
    if (sampleRate >= recogniserRate) return std::nullopt;
    return file.string() + " is recorded at " + std::to_string(std::lround(sampleRate)) + " Hz, below the " +
           std::to_string(std::lround(recogniserRate)) + " Hz the recogniser needs; expect words to be missed";
}

std::optional<std::string> engineProblem(std::string_view engine, const SpeechEngineAvailability& availability) {
    const std::string name = EngineDisplayNames::speechEngineName(engine) + " (" + std::string(engine) + ")";
    if (availability.is<SpeechEngineAvailability::Available>()) return std::nullopt;
    if (availability.is<SpeechEngineAvailability::ModelNotDownloaded>())
        return "the speech engine " + name +
               " has no model on this computer; download one in the set-up window's speech-model step, or choose "
               "another engine with --engine";
    if (const auto* unavailable = availability.getIf<SpeechEngineAvailability::Unavailable>())
        return "the speech engine " + name + " cannot run: " + unavailable->reason;
    if (availability.is<SpeechEngineAvailability::LocaleNotSupported>())
        return "the speech engine " + name + " does not recognise this language";
    // Reached by whatever state the tests above leave over. A state added to the availability type
    // would get this sentence too unless it is tested for earlier.
    return "the speech engine " + name + " may not use the microphone";
}

Task<DictateFileOutcome> dictate(DictationAppDelegate* delegate, std::shared_ptr<platform::WavFileInputEngine> input,
                                 std::optional<AppCategory> kind, Duration limit, std::optional<std::string> ownKind) {
    const std::shared_ptr<AppEnvironment> environment = delegate->environment();
    const std::shared_ptr<DictationSessionCoordinator> coordinator = environment->coordinator();
    ContinuousClock& clock = *environment->services().continuousClock;
    UptimeClock& uptime = *environment->services().uptimeClock;
    DictateFileOutcome outcome;
    // An engine that cannot run says so now, not after the time limit.
    if (const std::shared_ptr<SpeechEngine> engine = environment->speech().speechEngine.get()) {
        // With no engine set, this check and the warm-up wait are both skipped and the dictation
        // goes ahead.
        SpeechEngineAvailability availability = co_await engine->availability();
        if (std::optional<std::string> problem = engineProblem(engine->identifier(), availability)) {
            outcome.problem = std::move(*problem);
            co_return outcome;
        }
    }
    // As a user waits for "Ready", the trigger goes down once the warm-up has
    // loaded the model: a recording shorter than the load would otherwise
    // end before the engine could hear it.
    if (const std::shared_ptr<SpeechEngine> engine = environment->speech().speechEngine.get()) {
        // The engine was read again after the co_await above, so the wait is for the one that is
        // current now.
        if (std::optional<std::string> problem = co_await awaitWarmUp(*environment, engine, clock, limit)) {
            outcome.problem = std::move(*problem);
            co_return outcome;
        }
    }
    // Without a formatting center the choice of kind is passed over silently. If both kinds are
    // given, the own kind is selected later and replaces this one.
    if (kind && delegate->formatting()) delegate->formatting()->setSelection(KindChoice::builtIn(*kind));
    if (ownKind && delegate->formatting()) {
        AppFormattingCenter* center = delegate->formatting();
        std::shared_ptr<CustomKindsReading> kinds;
        if (environment->store().personalizationStore())
            kinds = std::make_shared<StoreCustomKinds>(environment->store().personalizationStore());
        // Launch loads the own kinds in a detached task that may not have finished, so they are
        // loaded and awaited here before the name is looked up.
        co_await center->reloadCustomKinds(std::move(kinds));
        const auto& known = center->customKinds();
        // Names must match exactly, upper and lower case included; of two kinds with the same name
        // the first in the list is taken.
        auto found =
            std::find_if(known.begin(), known.end(), [&](const CustomKindRecord& k) { return k.name == *ownKind; });
        if (found == known.end()) {
            outcome.problem = "no kind of your own is named " + *ownKind;
            co_return outcome;
        }
        center->setSelection(KindChoice::custom(found->identifier));
    }
    // With retention off no row is written, so none is waited for.
    const std::shared_ptr<HistoryStore> history = environment->settings().retentionPreset.get() == RetentionPreset::off
                                                      ? nullptr
                                                      : environment->store().historyStore();
    // Must be read before the trigger goes down. If this dictation's own row were already the
    // newest here, awaitHistoryRow would see nothing new and wait out its whole limit.
    std::optional<Uuid> newestBefore = co_await newestDictation(history);

    coordinator->handleHotkeyEvent(HotkeyEvent::triggerDown(uptime.now()));
    const Instant playDeadline = clock.now() + limit;
    while (!input->hasPlayedToEnd()) {
        // A session that failed while the recording plays (the engine could
        // not prepare) ends the run with its reason at once.
        if (const auto* error = coordinator->sessionState().getIf<SessionState::Error>()) {
            outcome.problem = SessionErrorText::sentence(error->error);
            co_return outcome;
        }
        if (clock.now() > playDeadline) {
            outcome.problem = "the recording did not play within the time limit";
            co_return outcome;
        }
        tl::expected<void, Cancelled> slept = co_await sleep(clock, milliseconds(10));
        (void)slept;
    }
    // Speakers leave a moment of quiet before they let go.
    tl::expected<void, Cancelled> tail = co_await sleep(clock, milliseconds(250));
    (void)tail;
    // Stamped just before the release is handled, so the handling counts towards the delay. A
    // keyUpAt of 2,000,000,000 and a deliveredAt of 2,350,000,000 make 350 ms.
    outcome.keyUpAt = uptime.now().nanoseconds;
    coordinator->handleHotkeyEvent(HotkeyEvent::triggerUp(uptime.now()));

    const Instant settleDeadline = clock.now() + limit;
    while (clock.now() <= settleDeadline) {
        // One copy of the state serves the whole pass: the tests below judge the same moment, and
        // the pointers from getIf stay valid while their reasons are put into words.
        const SessionState state = coordinator->sessionState();
        if (state.is<SessionState::Done>()) {
            outcome.delivered = true;
            outcome.deliveredAt = uptime.now().nanoseconds;
            // The delivery time is taken before this wait, so saving the history does not lengthen
            // the measured delay. The outcome stays delivered even if no row appears within the 5
            // seconds.
            co_await awaitHistoryRow(history, newestBefore, clock, seconds(5));
            co_return outcome;
        }
        if (const auto* blocked = state.getIf<SessionState::BlockedInsertion>()) {
            outcome.problem = PillPresentation::blockedText(blocked->reason);
            co_return outcome;
        }
        if (const auto* error = state.getIf<SessionState::Error>()) {
            outcome.problem = SessionErrorText::sentence(error->error);
            co_return outcome;
        }
        // After the release, being back at rest means the session ended without inserting text.
        // This relies on handling the trigger events having moved the session out of these states
        // before the first look.
        if (state.is<SessionState::Idle>() || state.is<SessionState::Armed>()) {
            outcome.problem = "nothing was inserted";
            co_return outcome;
        }
        // Polls more often than the other loops because deliveredAt is stamped when this loop
        // notices Done; a longer sleep would add directly to the measured delay.
        tl::expected<void, Cancelled> slept = co_await sleep(clock, milliseconds(2));
        (void)slept;
    }
    outcome.problem = "the dictation did not finish within the time limit";
    co_return outcome;
}

} // namespace DictateFileRoad

} // namespace quillotte
