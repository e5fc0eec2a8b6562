/*
 * Watches the field that just received inserted text and turns the user's later changes there into
 * correction events. A start checks the settings and the frontmost application on the main
 * executor, builds the watch on the blocking pool, and adopts it back on the main executor.
 * Notifications then trigger delayed reads, and a focus change, the expiry, a new start or
 * destruction ends the watch through stop. Stopping hands a snapshot to a detached task that reads
 * the field once more, compares it with the baseline and publishes the learnable spans. The
 * generation counter, raised by each stop, makes late results of an earlier watch fall away.
 */
#include "ZudavavozIze/Personalization/EditObserver.h"

#include "DictationCore/Concurrency/Cancellation.h"
#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Personalization/CorrectionClassifier.h"
#include "DictationCore/Personalization/EditWatchPolicy.h"
#include "DictationCore/Settings/SettingKeys.h"
#include "DictationCore/Text/Utf16.h"
#include "ZudavavozIze/Personalization/PersonalizationSettingKeys.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace quillotte {

namespace {

// Given to the application element and the focused element alike, so that a hung application holds
// a pool thread for a bounded time.
constexpr Duration messagingTimeout = milliseconds(500);
constexpr std::int64_t contextWords = 3;
constexpr const char* deviceName = "Mac";
// Offsets from another application are not trusted to be sane; beyond this
// they are clamped before any arithmetic.
constexpr std::int64_t offsetLimit = std::int64_t(1) << 40;

// With both operands within 2^40, sums and differences of offsets cannot overflow 64 bits.
std::int64_t sane(std::int64_t value) { return std::clamp<std::int64_t>(value, -offsetLimit, offsetLimit); }

Date dateOf(const WallClock& clock) {
    return Date::fromUnixSeconds(std::chrono::duration<double>(clock.now().time_since_epoch()).count());
}

// Joins the non-empty pieces with single spaces: "see", "teh" and an empty trailing piece give
// "see teh", with no space left at the end.
std::string joinedContext(const std::string& leading, const std::string& text, const std::string& trailing) {
    std::string out;
    for (const std::string* piece : {&leading, &text, &trailing}) {
        if (piece->empty()) continue;
        if (!out.empty()) out += ' ';
        out += *piece;
    }
    return out;
}

// The accessibility bus has no value attribute beside the text: its count is
// the text's own length, so there is nothing to fall back on.
std::int64_t characterCount(platform::AccessibilityElement& element) {
    if (auto count = element.characterCount()) return sane(*count);
    return 0;
}

// The inserted text with 120 units on each side, or the whole field when it
// is short and the range cannot be read.
std::optional<std::string> readWatchedText(platform::AccessibilityElement& element, std::int64_t anchor,
                                           std::int64_t insertedLength) {
    // The time-out bounds the messages from now on (it is a deadline).
    element.setMessagingTimeout(messagingTimeout);
    const std::int64_t count = characterCount(element);
    // An empty field counts as unreadable, not as an edit, so clearing the field does not replace
    // the last text seen.
    if (count <= 0) return std::nullopt;
    const HalfOpenRange window = EditWatchPolicy::watchRange(anchor, insertedLength, count);
    if (window.isEmpty()) return std::nullopt;
    if (auto text = element.stringForRange({window.lowerBound, window.size()})) return text;
    // A field too long for a whole read gives no text at all, rather than a part that could not be
    // compared with the baseline.
    if (!EditWatchPolicy::canReadWholeField(count)) return std::nullopt;
    // The bus's whole value is the text from the first to the last character.
    return element.stringForRange({0, count});
}

} // namespace

// What is needed to reach the watched field. The main executor, running reads and the final
// snapshot share it, so it lives until the last of them lets go. The anchor and length are fixed
// during set-up, so later reads ask about the same place as the baseline did.
struct EditObserver::Watch {
    // Serialises the reads of the elements, which take one caller at a time.
    std::mutex mutex;
    std::unique_ptr<platform::AccessibilityElement> application;
    std::unique_ptr<platform::AccessibilityElement> focused;
    // Declared last and so destroyed first, before the elements it was registered on.
    std::unique_ptr<platform::AccessibilityObserver> observer;
    std::int64_t anchor = 0;
    std::int64_t insertedLength = 0;
};

// Built on the pool and moved to the main executor; an empty optional in its place means that this
// field is not watched.
struct EditObserver::Setup {
    std::shared_ptr<Watch> watch;
    std::string baseline;
    std::string bundleIdentifier;
};

// What a finished watch hands to its last read and publication.
struct EditObserver::Snapshot {
    std::shared_ptr<Watch> watch;
    std::string baseline;
    std::optional<std::string> latest;
    Uuid sessionIdentifier;
    std::string bundleIdentifier;
    // The pool and the clock are not owned: both must outlive the detached publication.
    BlockingPool* blocking;
    const WallClock* wallClock;
    std::shared_ptr<CorrectionEventBus> bus;
    platform::Logger log;
};

std::shared_ptr<EditObserver> EditObserver::make(Services services) {
    MainExecutor& main = services.main;
    MainExecutor* executor = &main;
    // The last reference may be dropped on another thread, but the destructor calls stop, which
    // touches state of the main executor. The deleter therefore posts the deletion there when
    // needed, and the executor must outlive the observer.
    return std::shared_ptr<EditObserver>(new EditObserver(std::move(services)), [executor](EditObserver* object) {
        if (executor->isCurrent()) delete object;
        else executor->post([object] { delete object; });
    });
}

EditObserver::EditObserver(Services services) : s_(std::move(services)) {}

EditObserver::~EditObserver() { stop(); }

void EditObserver::start(std::string insertedText, std::optional<std::string> bundleIdentifier) {
    // Comes before the checks, so the earlier watch ends and publishes its edits even if the new
    // text turns out not to be watched.
    stop();
    const SettingsStore& store = s_.settings.store();
    if (!store.value(SettingKeys::learnFromMyEdits)) return;
    if (!store.value(PersonalizationSettingKeys::watchEdits)) return;
    if (insertedText.empty()) return;
    if (!EditWatchPolicy::canWatch(bundleIdentifier ? std::optional<std::string_view>(*bundleIdentifier)
                                                    : std::nullopt)) {
        log_.debug("edit watch skipped: app is on the deny list");
        return;
    }
    if (!s_.keyboard || !s_.keyboard->listenAccess().isGranted()) return;
    if (!s_.accessibility || !s_.workspace) return;
    const auto frontmost = s_.workspace->frontmostApplication();
    if (!frontmost || frontmost->applicationIdentifier != bundleIdentifier || !frontmost->processIdentifier) return;
    // The rest reads the other application, off the main thread: each
    // accessibility call is a blocking bus message to it.
    starting_ = true;
    // The generation passed here is the one left by the stop above; any later stop or start makes
    // it stale.
    spawnDetached(s_.main, setUp(weak_from_this(), generation_, *frontmost->processIdentifier,
                                 std::move(insertedText), *bundleIdentifier));
}

Task<void> EditObserver::setUp(std::weak_ptr<EditObserver> weak, std::uint64_t generation, std::int32_t pid,
                               std::string insertedText, std::string bundleIdentifier) {
    auto self = weak.lock();
    if (!self) co_return;
    std::shared_ptr<platform::Accessibility> accessibility = self->s_.accessibility;
    BlockingPool* blocking = &self->s_.blocking;
    MainExecutor* main = &self->s_.main;
    platform::Logger log = self->log_;
    // Everything needed has been copied, so the strong reference is dropped before the wait;
    // otherwise a slow application would keep the observer alive.
    self.reset();

    // Notifications come on the accessibility thread and go to the main
    // executor, tagged with the watch they belong to.
    auto notify = [weak, main, generation](platform::AccessibilityNotification notification) {
        main->post([weak, generation, notification] {
            if (auto observer = weak.lock()) observer->handleNotification(generation, notification);
        });
    };
    const auto insertedLength = static_cast<std::int64_t>(utf16Length(insertedText));
    auto work = [accessibility, pid, insertedLength, insertedText, bundleIdentifier, log,
                 notify](std::stop_token) -> std::optional<Setup> {
        // Trust is a message to the accessibility bus; never asked on the main thread.
        if (!accessibility->isProcessTrusted()) return std::nullopt;
        // No lock is taken during set-up, as no other task can see this watch yet.
        auto watch = std::make_shared<Watch>();
        watch->application = accessibility->applicationElement(pid, messagingTimeout);
        if (!watch->application) return std::nullopt;
        watch->application->setMessagingTimeout(messagingTimeout);
        if (EditWatchPolicy::isUnreliableTextApp(bundleIdentifier)) {
            // The desktop's bus has no per-application switch: the
            // application exposes its text once the bus is enabled.
            log.debug("manual accessibility status %{public}d", 0);
        }
        watch->focused = watch->application->focusedElement();
        if (!watch->focused) return std::nullopt;
        watch->focused->setMessagingTimeout(messagingTimeout);
        // A password field ends the set-up before any of its text is read.
        if (watch->focused->subrole() == platform::secureTextFieldSubrole) return std::nullopt;
        const std::int64_t count = characterCount(*watch->focused);
        std::int64_t caret = count;
        if (auto selection = watch->focused->selectedTextRange()) caret = sane(selection->location);
        // Assumes the caret stands right after the inserted text, or at the end of the field if no
        // selection can be read. A caret at 50 with 12 inserted gives 38; a caret at 5 gives 0
        // instead of -7.
        watch->anchor = std::max<std::int64_t>(0, caret - insertedLength);
        watch->insertedLength = insertedLength;
        // If the field cannot be read now, the inserted text itself is the baseline for later
        // comparisons.
        Setup setup{watch, readWatchedText(*watch->focused, watch->anchor, insertedLength).value_or(insertedText),
                    bundleIdentifier};

        watch->observer = accessibility->makeObserver(pid, notify);
        if (!watch->observer) return std::nullopt;
        int failure = 0;
        // Value changes are required, since without them no edit would be noticed. The two
        // registrations below may fail and the watch still starts.
        if (!watch->observer->addNotification(*watch->focused, platform::AccessibilityNotification::valueChanged,
                                              &failure)) {
            log.debug("no value notifications here (%{public}d)", failure);
            return std::nullopt;
        }
        (void)watch->observer->addNotification(*watch->focused,
                                               platform::AccessibilityNotification::selectedTextChanged);
        (void)watch->observer->addNotification(*watch->application,
                                               platform::AccessibilityNotification::focusedElementChanged);
        return setup;
    };
    std::optional<Setup> setup = co_await runBlocking(*blocking, std::move(work));
    // Adopt is called for an empty set-up too, because it also clears the starting flag.
    if (auto observer = weak.lock()) {
        observer->adopt(generation, std::move(setup));
        // The last reference to a dropped watch goes here, on the main thread.
    }
}

void EditObserver::adopt(std::uint64_t generation, std::optional<Setup> setup) {
    if (generation != generation_) return; // a stop or another start came first
    // Cleared only after the generation test, so that a stale set-up cannot clear the flag of a
    // newer start.
    starting_ = false;
    if (!setup) return;
    watch_ = std::move(setup->watch);
    anchor_ = watch_->anchor;
    insertedLength_ = watch_->insertedLength;
    bundleIdentifier_ = std::move(setup->bundleIdentifier);
    // One identifier for the whole watch: all events found in it carry the same one.
    sessionIdentifier_ = Uuid::random();
    baseline_ = std::move(setup->baseline);
    latest_.reset();
    expiryTask_ = spawn(s_.main, expire(weak_from_this(), &s_.clock));
    log_.debug("edit watch started in %{public}s", bundleIdentifier_);
}

void EditObserver::handleNotification(std::uint64_t generation, platform::AccessibilityNotification notification) {
    if (generation != generation_ || !watch_) return;
    // Leaving the field ends the watch at once, and stop publishes what was changed so far.
    if (notification == platform::AccessibilityNotification::focusedElementChanged) {
        stop();
        return;
    }
    // Each change restarts the delay, so a burst of typing leads to one read after it pauses
    // instead of one per key.
    if (debounceTask_) debounceTask_->cancel();
    debounceTask_ = spawn(s_.main, settle(weak_from_this(), &s_.clock));
}

Task<void> EditObserver::settle(std::weak_ptr<EditObserver> weak, ContinuousClock* clock) {
    auto slept = co_await sleep(*clock, EditWatchPolicy::settleDelay);
    // Cancellation may also arrive after the sleep has finished, hence the second test.
    if (!slept || isCancelled()) co_return;
    if (auto self = weak.lock()) self->refreshLatest();
}

Task<void> EditObserver::expire(std::weak_ptr<EditObserver> weak, ContinuousClock* clock) {
    auto slept = co_await sleep(*clock, EditWatchPolicy::watchDuration);
    if (!slept || isCancelled()) co_return;
    if (auto self = weak.lock()) self->stop();
}

void EditObserver::refreshLatest() {
    if (!watch_) return;
    spawnDetached(s_.main, refresh(weak_from_this(), generation_, watch_, &s_.blocking));
}

Task<void> EditObserver::refresh(std::weak_ptr<EditObserver> weak, std::uint64_t generation,
                                 std::shared_ptr<Watch> watch, BlockingPool* blocking) {
    auto read = [watch](std::stop_token) -> std::optional<std::string> {
        // Another refresh or the final read may be running on a different pool thread.
        std::lock_guard lock(watch->mutex);
        if (!watch->focused) return std::nullopt;
        return readWatchedText(*watch->focused, watch->anchor, watch->insertedLength);
    };
    std::optional<std::string> text = co_await runBlocking(*blocking, std::move(read));
    auto self = weak.lock();
    // The watch may have ended or been replaced during the read, and its text must not be compared
    // with another baseline.
    if (!self || generation != self->generation_ || self->watch_ != watch) co_return;
    // A failed read keeps the last text that was seen.
    if (!text || text->empty()) co_return;
    if (*text == self->baseline_) self->latest_.reset(); // the user undid the edit
    else self->latest_ = std::move(*text);
}

void EditObserver::stop() {
    // Raised first, so that set-ups, reads and notifications already under way find themselves
    // stale.
    ++generation_;
    starting_ = false;
    if (debounceTask_) debounceTask_->cancel();
    debounceTask_.reset();
    if (expiryTask_) expiryTask_->cancel();
    expiryTask_.reset();
    // Must run before the fields below are cleared, since it copies them into the snapshot. The
    // destructor can rely on this too, as the publication does not refer back to the observer.
    publishEdits();
    watch_.reset();
    baseline_.clear();
    latest_.reset();
}

void EditObserver::publishEdits() {
    // A live watch goes on even without a known edit, because the final read may still find one.
    // With no watch and no changed text, a repeated stop publishes nothing.
    if (!watch_ && (!latest_ || baseline_.empty() || *latest_ == baseline_)) return;
    Snapshot snapshot{watch_,       baseline_,   latest_, sessionIdentifier_, bundleIdentifier_, &s_.blocking,
                      &s_.wallClock, s_.bus,     log_};
    latest_.reset();
    // No notification of this watch reaches the observer from now on (letting
    // the observer go never waits); the last read still needs the field.
    if (watch_) watch_->observer.reset();
    spawnDetached(s_.main, publish(std::move(snapshot)));
}

Task<void> EditObserver::publish(Snapshot snapshot) {
    if (snapshot.watch) {
        // Edits made within the last settle delay are read here.
        auto read = [watch = snapshot.watch](std::stop_token) -> std::optional<std::string> {
            std::lock_guard lock(watch->mutex);
            if (!watch->focused) return std::nullopt;
            return readWatchedText(*watch->focused, watch->anchor, watch->insertedLength);
        };
        std::optional<std::string> text = co_await runBlocking(*snapshot.blocking, std::move(read));
        if (text && !text->empty()) {
            // The user restored the text after the last settled read, so the edit seen earlier is
            // dropped. If the final read fails, that earlier edit stands.
            if (*text == snapshot.baseline) snapshot.latest.reset();
            else snapshot.latest = std::move(*text);
        }
        // Releases the field before the events are published, so a slow subscriber does not keep
        // it alive.
        snapshot.watch.reset();
    }
    // An empty baseline gives nothing to compare with, and the read above may have cleared the
    // latest text.
    if (!snapshot.latest || snapshot.baseline.empty() || *snapshot.latest == snapshot.baseline) co_return;
    const CorrectionAnalysis analysis = CorrectionClassifier::analyze(snapshot.baseline, *snapshot.latest, contextWords);
    std::vector<CorrectionEvent> events;
    for (const CorrectionSpan& span : analysis.spans) {
        if (!isLearnable(span.kind)) continue;
        // Both sides get the same surrounding words, so the two texts differ only in the corrected
        // span.
        events.push_back(CorrectionEvent{snapshot.sessionIdentifier, dateOf(*snapshot.wallClock),
                                         joinedContext(span.leadingContext, span.before, span.trailingContext),
                                         joinedContext(span.leadingContext, span.after, span.trailingContext),
                                         snapshot.bundleIdentifier, deviceName});
    }
    if (events.empty()) co_return;
    snapshot.log.info("edit watch found %{public}ld learnable spans", static_cast<long>(events.size()));
    // Awaited one by one, so the events go out in the order of their spans.
    for (CorrectionEvent& event : events) co_await snapshot.bus->publish(std::move(event));
}

} // namespace quillotte
