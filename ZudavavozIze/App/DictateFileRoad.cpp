#include "ZudavavozIze/App/DictateFileRoad.h"

#include "DictationCore/Concurrency/Sleep.h"
#include "DictationData/History/HistoryStore.h"
#include "ZudavavozIze/Formatting/KindChoice.h"
#include "ZudavavozIze/Formatting/StoreCustomKinds.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quillotte {

namespace DictateFileRoad {

Parsed parse(int argc, const char* const* argv) {
    Parsed parsed;
    DictateFileRequest request;
    bool dictates = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        const bool hasValue = i + 1 < argc;
        if (argument == "--dictate-file" && hasValue) {
            request.file = argv[++i];
            dictates = true;
        } else if (argument == "--engine" && hasValue) {
            request.engine = argv[++i];
        } else if (argument == "--kind" && hasValue) {
            request.kind = fromRawValue<AppCategory>(argv[++i]);
            if (!request.kind) {
                parsed.error = std::string("unknown writing kind: ") + argv[i];
                return parsed;
            }
        } else if (argument == "--own-kind" && hasValue) {
            request.ownKind = argv[++i];
        } else if (argument == "--print") {
            request.print = true;
        } else {
            parsed.error = "unexpected argument: " + std::string(argument);
            return parsed;
        }
    }
    if (!dictates) {
        parsed.error = "--dictate-file FILE.wav is missing";
        return parsed;
    }
    parsed.request = std::move(request);
    return parsed;
}

namespace {

// The newest dictation's identifier; none when there is none or no store.
Task<std::optional<Uuid>> newestDictation(std::shared_ptr<HistoryStore> store) {
    if (!store) co_return std::nullopt;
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
        if (newest && newest != before) co_return;
        tl::expected<void, Cancelled> slept = co_await sleep(clock, milliseconds(10));
        (void)slept;
    }
}

} // namespace

std::optional<std::string> lowRateWarning(const std::filesystem::path& file, double sampleRate) {
    constexpr double recogniserRate = 16000;
    if (sampleRate >= recogniserRate) return std::nullopt;
    return file.string() + " is recorded at " + std::to_string(std::lround(sampleRate)) + " Hz, below the " +
           std::to_string(std::lround(recogniserRate)) + " Hz the recogniser needs; expect words to be missed";
}

Task<DictateFileOutcome> dictate(DictationAppDelegate* delegate, std::shared_ptr<platform::WavFileInputEngine> input,
                                 std::optional<AppCategory> kind, Duration limit, std::optional<std::string> ownKind) {
    const std::shared_ptr<AppEnvironment> environment = delegate->environment();
    const std::shared_ptr<DictationSessionCoordinator> coordinator = environment->coordinator();
    ContinuousClock& clock = *environment->services().continuousClock;
    UptimeClock& uptime = *environment->services().uptimeClock;
    DictateFileOutcome outcome;
    if (kind && delegate->formatting()) delegate->formatting()->setSelection(KindChoice::builtIn(*kind));
    if (ownKind && delegate->formatting()) {
        AppFormattingCenter* center = delegate->formatting();
        std::shared_ptr<CustomKindsReading> kinds;
        if (environment->personalizationStore())
            kinds = std::make_shared<StoreCustomKinds>(environment->personalizationStore());
        co_await center->reloadCustomKinds(std::move(kinds));
        const auto& known = center->customKinds();
        auto found =
            std::find_if(known.begin(), known.end(), [&](const CustomKindRecord& k) { return k.name == *ownKind; });
        if (found == known.end()) {
            outcome.problem = "no kind of your own is named " + *ownKind;
            co_return outcome;
        }
        center->setSelection(KindChoice::custom(found->identifier));
    }
    // With retention off no row is written, so none is waited for.
    const std::shared_ptr<HistoryStore> history =
        environment->settings().retentionPreset.get() == RetentionPreset::off ? nullptr : environment->historyStore();
    std::optional<Uuid> newestBefore = co_await newestDictation(history);

    coordinator->handleHotkeyEvent(HotkeyEvent::triggerDown(uptime.now()));
    const Instant playDeadline = clock.now() + limit;
    while (!input->hasPlayedToEnd()) {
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
    outcome.keyUpAt = uptime.now().nanoseconds;
    coordinator->handleHotkeyEvent(HotkeyEvent::triggerUp(uptime.now()));

    const Instant settleDeadline = clock.now() + limit;
    while (clock.now() <= settleDeadline) {
        const SessionState state = coordinator->sessionState();
        if (state.is<SessionState::Done>()) {
            outcome.delivered = true;
            outcome.deliveredAt = uptime.now().nanoseconds;
            co_await awaitHistoryRow(history, newestBefore, clock, seconds(5));
            co_return outcome;
        }
        if (const auto* blocked = state.getIf<SessionState::BlockedInsertion>()) {
            outcome.problem = "the text could not be typed and was copied instead: " +
                              std::string(caseName(blocked->reason));
            co_return outcome;
        }
        if (const auto* error = state.getIf<SessionState::Error>()) {
            outcome.problem = DictationSessionCoordinator::sessionErrorDescription(error->error);
            co_return outcome;
        }
        if (state.is<SessionState::Idle>() || state.is<SessionState::Armed>()) {
            outcome.problem = "nothing was inserted";
            co_return outcome;
        }
        tl::expected<void, Cancelled> slept = co_await sleep(clock, milliseconds(2));
        (void)slept;
    }
    outcome.problem = "the dictation did not finish within the time limit";
    co_return outcome;
}

} // namespace DictateFileRoad

} // namespace quillotte
