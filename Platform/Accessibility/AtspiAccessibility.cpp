/*
 * Answers questions about text, selection, lines, screen bounds and focus through libatspi, and
 * passes accessibility events on to observers. applicationElement finds an application by process
 * id and works out its text units, which the elements reached through focusedElement inherit. Each
 * query moves to the accessibility thread, sets the process-wide time-out from what is left of the
 * element's deadline, and converts between code points and UTF-16 where the units differ. Events
 * take another path: the one listener in ObserverHub hands them to the handler of each listening
 * observer, which matches them against its registrations and calls back under a mutex.
 */
#include "Platform/Accessibility/AtspiAccessibility.h"

#include "Platform/Accessibility/AtspiSupport.h"
#include "Platform/Accessibility/AtspiThread.h"

#include "DictationCore/Text/Utf16.h"
#include "DictationCore/Text/Utf8.h"

#include <atspi/atspi.h>

#include <algorithm>
#include <array>
#include <optional>
#include <chrono>
#include <functional>
#include <mutex>
#include <string_view>

namespace quillotte::platform {

namespace {

using Clock = std::chrono::steady_clock;

// The range and its content string are separate allocations, so both are freed. Null is accepted
// because a failed call's result is handed here unchecked.
void freeTextRange(AtspiTextRange* range) {
    if (!range) return;
    g_free(range->content);
    g_free(range);
}

// The bytes of the code points [from, to) of the text.
std::string codePointSlice(std::string_view text, std::size_t from, std::size_t to) {
    // Without this check a start beyond the end would make end - start wrap round as an unsigned
    // number, and the rest of the text would be returned.
    if (from >= to) return {};
    // An offset past the end becomes the end of the text, so the slice is cut short rather than
    // refused.
    const std::size_t start = byteOffsetFromScalarOffset(text, from).value_or(text.size());
    const std::size_t end = byteOffsetFromScalarOffset(text, to).value_or(text.size());
    return std::string(text.substr(start, end - start));
}

// Converts an offset in code points to UTF-16 units. In a text of the letter a, an emoji and the
// letter b, the emoji is one code point but two units, so offset 2 becomes 3. A negative or
// unconvertible offset gives nullopt.
std::optional<std::int64_t> utf16Of(std::string_view text, std::int64_t codePoints) {
    if (codePoints < 0) return std::nullopt;
    const auto units = utf16OffsetFromScalarOffset(text, static_cast<std::size_t>(codePoints));
    if (!units) return std::nullopt;
    return static_cast<std::int64_t>(*units);
}

// The way back from UTF-16 units, which can land inside a surrogate pair: in the text a, emoji, b,
// unit 2 gives index 1 with splitsPair set. Negative offsets are refused first, as the cast would
// turn them into huge ones.
std::optional<CodePointPosition> codePointsOf(std::string_view text, std::int64_t utf16Offset) {
    if (utf16Offset < 0) return std::nullopt;
    return codePointPositionOfUtf16Offset(text, static_cast<std::size_t>(utf16Offset));
}

// One accessible object together with the units its application counts text in. The public queries
// do their libatspi work inside AtspiThread's call; the private helpers make no such hop and must
// already be on that thread. Text offsets go in and out in UTF-16 units, whatever the toolkit
// uses, and a failed query gives nullopt or null.
class AtspiElement final : public AccessibilityElement {
public:
    AtspiElement(AtspiRef<AtspiAccessible> accessible, bool isApplication, AtspiTextUnits units)
        : accessible_(std::move(accessible)), isApplication_(isApplication), units_(units) {}

    void setMessagingTimeout(Duration timeout) override {
        // Whole milliseconds, rounded down and kept from 1 to 60,000: 2.9 ms becomes 2, and 0.4 ms
        // becomes 1. The lower bound also keeps the limits given to std::clamp in applyTimeout in
        // order.
        const auto ms = std::max<std::int64_t>(1, wholeNanoseconds(timeout) / 1'000'000);
        timeoutMs_ = static_cast<int>(std::min<std::int64_t>(ms, 60'000));
        // The deadline runs from this moment and is shared by the queries that follow, so the
        // time-out is a budget for the series, not for each query. Setting it again starts a new
        // budget.
        deadline_ = Clock::now() + std::chrono::milliseconds(timeoutMs_);
    }

    std::unique_ptr<AccessibilityElement> focusedElement() override {
        // The search starts at an application's root. The elements returned below are made with
        // isApplication_ false, so they answer null here.
        if (!isApplication_) return nullptr;
        return AtspiThread::shared().call([&]() -> std::unique_ptr<AccessibilityElement> {
            applyTimeout();
            // The focus events name the focused element; it is this
            // application's when its process is.
            if (AtspiRef<AtspiAccessible> known{AtspiThread::shared().focusedElement()}) {
                AtspiError error;
                const guint mine = atspi_accessible_get_process_id(accessible_.get(), error.out());
                const guint its = atspi_accessible_get_process_id(known.get(), error.out());
                // The new element takes over the application's units but not the rest of its
                // deadline; it starts with 800 ms of its own.
                if (!error && mine == its) return std::make_unique<AtspiElement>(std::move(known), false, units_);
            }
            // The cache is dropped before a search, in case an event has not
            // come yet. (Turning the cache off instead hangs the process:
            // libatspi then reads the states of the items a GTK application
            // hands over in its reply to libatspi's own cache request, with a
            // call nested in the dispatch of that reply, which waits for that
            // dispatch for ever.)
            atspi_accessible_clear_cache(accessible_.get());
            // Depth first, windows first; bounded by the deadline and a node budget.
            int budget = 5000;
            AtspiAccessible* found = findFocused(accessible_.get(), 0, budget);
            if (!found) return nullptr;
            return std::make_unique<AtspiElement>(AtspiRef<AtspiAccessible>(found), false, units_);
        });
    }

    std::optional<std::string> subrole() override {
        return AtspiThread::shared().call([&]() -> std::optional<std::string> {
            applyTimeout();
            AtspiError error;
            const AtspiRole role = atspi_accessible_get_role(accessible_.get(), error.out());
            if (error) return std::nullopt;
            // Password fields get the shared secure-field constant, so callers can recognise them
            // without knowing AT-SPI roles. Other roles are reported by their AT-SPI name.
            if (role == ATSPI_ROLE_PASSWORD_TEXT) return std::string(secureTextFieldSubrole);
            return takeAtspiString(atspi_role_get_name(role));
        });
    }

    std::optional<TextRange> selectedTextRange() override {
        return AtspiThread::shared().call([&]() -> std::optional<TextRange> {
            applyTimeout();
            AtspiRef<AtspiText> text(atspi_accessible_get_text_iface(accessible_.get()));
            if (!text) return std::nullopt;
            AtspiError error;
            std::int64_t start = 0, end = 0;
            const gint selections = atspi_text_get_n_selections(text.get(), error.out());
            if (error) return std::nullopt;
            // Only the first selection is read. Its offsets are put in order, so that the length
            // below cannot be negative.
            if (selections > 0) {
                AtspiRange* range = atspi_text_get_selection(text.get(), 0, error.out());
                if (error || !range) {
                    g_free(range);
                    return std::nullopt;
                }
                start = std::min(range->start_offset, range->end_offset);
                end = std::max(range->start_offset, range->end_offset);
                g_free(range);
            } else {
                // With nothing selected, the caret is reported as an empty range at its offset.
                start = end = atspi_text_get_caret_offset(text.get(), error.out());
                if (error) return std::nullopt;
            }
            // start is never above end here, so this one test covers both offsets.
            if (start < 0) return std::nullopt;
            if (units_ == AtspiTextUnits::utf16) return TextRange{start, end - start};
            // The text up to the end of the selection is enough to convert both offsets. In a,
            // emoji, b with the emoji selected, code points 1 to 2 become units 1 to 3, reported
            // as location 1 and length 2.
            auto head = textUpTo(text.get(), end);
            if (!head) return std::nullopt;
            const auto startUnits = utf16Of(*head, start);
            const auto endUnits = utf16Of(*head, end);
            // The text is read after the offsets and may have changed in between. An offset that
            // no longer fits it gives no range at all.
            if (!startUnits || !endUnits) return std::nullopt;
            return TextRange{*startUnits, *endUnits - *startUnits};
        });
    }

    std::optional<std::string> stringForRange(TextRange range) override {
        if (range.location < 0 || range.length < 0) return std::nullopt;
        return AtspiThread::shared().call([&]() -> std::optional<std::string> {
            applyTimeout();
            AtspiRef<AtspiText> text(atspi_accessible_get_text_iface(accessible_.get()));
            if (!text) return std::nullopt;
            // These toolkits take UTF-16 offsets as they are, so just the wanted part is read and
            // nothing is converted.
            if (units_ == AtspiTextUnits::utf16) {
                AtspiError error;
                gchar* s = atspi_text_get_text(text.get(), static_cast<gint>(range.location),
                                               static_cast<gint>(range.location + range.length), error.out());
                if (error) {
                    g_free(s);
                    return std::nullopt;
                }
                return takeAtspiString(s);
            }
            // Code points: read from the start, then cut at the UTF-16 offsets.
            auto all = wholeText(text.get());
            if (!all) return std::nullopt;
            const auto from = codePointsOf(*all, range.location);
            const auto to = codePointsOf(*all, range.location + range.length);
            if (!from || !to) return std::nullopt;
            // Half a surrogate pair has no UTF-8 form, so a pair cut by the range is replaced by
            // U+FFFD. In a, emoji, b, location 2 and length 2 start inside the emoji (index 1):
            // the result is U+FFFD, then code points 2 to 3, which is b. Location 0 and length 2
            // give a, then U+FFFD.
            std::string out = from->splitsPair ? "\xEF\xBF\xBD" : "";
            out += codePointSlice(*all, from->index + (from->splitsPair ? 1 : 0), to->index);
            if (to->splitsPair) out += "\xEF\xBF\xBD";
            return out;
        });
    }

    std::optional<TextRange> lineRangeForIndex(std::int64_t index) override {
        if (index < 0) return std::nullopt;
        return AtspiThread::shared().call([&]() -> std::optional<TextRange> {
            applyTimeout();
            AtspiRef<AtspiText> text(atspi_accessible_get_text_iface(accessible_.get()));
            if (!text) return std::nullopt;
            // Code points: the whole text converts the offsets both ways.
            std::optional<std::string> all;
            std::int64_t offset = index;
            if (units_ == AtspiTextUnits::codePoints) {
                all = wholeText(text.get());
                if (!all) return std::nullopt;
                const auto at = codePointsOf(*all, index);
                if (!at) return std::nullopt;
                // An index inside a surrogate pair stands for the pair's character, so splitsPair
                // is not needed to find the line.
                offset = static_cast<std::int64_t>(at->index);
            }
            AtspiError error;
            AtspiTextRange* line = atspi_text_get_string_at_offset(text.get(), static_cast<gint>(offset),
                                                                   ATSPI_TEXT_GRANULARITY_LINE, error.out());
            if (error || !line) {
                freeTextRange(line);
                return std::nullopt;
            }
            std::int64_t start = line->start_offset, end = line->end_offset;
            freeTextRange(line);
            if (start < 0 || end < start) return std::nullopt;
            // all has a value only when the toolkit counts code points, so it also tells whether
            // the line's offsets must be converted back. A line of a, emoji and newline runs from
            // 0 to 3 in code points and from 0 to 4 in units.
            if (all) {
                const auto startUnits = utf16Of(*all, start);
                const auto endUnits = utf16Of(*all, end);
                if (!startUnits || !endUnits) return std::nullopt;
                start = *startUnits;
                end = *endUnits;
            }
            return TextRange{start, end - start};
        });
    }

    std::optional<ScreenRect> boundsForRange(TextRange range) override {
        if (range.location < 0 || range.length < 0) return std::nullopt;
        return AtspiThread::shared().call([&]() -> std::optional<ScreenRect> {
            applyTimeout();
            AtspiRef<AtspiText> text(atspi_accessible_get_text_iface(accessible_.get()));
            if (!text) return std::nullopt;
            std::int64_t from = range.location, to = range.location + range.length;
            if (units_ == AtspiTextUnits::codePoints) {
                const auto all = wholeText(text.get());
                if (!all) return std::nullopt;
                const auto start = codePointsOf(*all, from);
                const auto end = codePointsOf(*all, to);
                if (!start || !end) return std::nullopt;
                // A start inside a surrogate pair already has the index of the whole character.
                // With a, emoji, b, location 1 and length 1 end inside the emoji at index 1, so to
                // becomes 2 and the rectangle covers the emoji.
                from = static_cast<std::int64_t>(start->index);
                // An end inside a surrogate pair takes in the whole character.
                to = static_cast<std::int64_t>(end->index) + (end->splitsPair ? 1 : 0);
            }
            AtspiError error;
            AtspiRect* rect = atspi_text_get_range_extents(text.get(), static_cast<gint>(from), static_cast<gint>(to),
                                                           ATSPI_COORD_TYPE_SCREEN, error.out());
            if (error || !rect) {
                g_free(rect);
                return std::nullopt;
            }
            ScreenRect r{double(rect->x), double(rect->y), double(rect->width), double(rect->height)};
            g_free(rect);
            return r;
        });
    }

    std::optional<std::int64_t> characterCount() override {
        return AtspiThread::shared().call([&]() -> std::optional<std::int64_t> {
            applyTimeout();
            AtspiRef<AtspiText> text(atspi_accessible_get_text_iface(accessible_.get()));
            if (!text) return std::nullopt;
            // The toolkit's own count is the answer only if it counts UTF-16 units. Otherwise the
            // text must be fetched and measured: a and an emoji are 2 code points but 3 units.
            if (units_ == AtspiTextUnits::utf16) {
                AtspiError error;
                const gint count = atspi_text_get_character_count(text.get(), error.out());
                if (error) return std::nullopt;
                return count;
            }
            const auto all = wholeText(text.get());
            if (!all) return std::nullopt;
            return static_cast<std::int64_t>(utf16Length(*all));
        });
    }

    // On the accessibility thread: the element itself.
    AtspiAccessible* accessible() const { return accessible_.get(); }

private:
    // Called at the start of each query because the time-out belongs to the whole process and
    // another element may have set it last. It passes on what is left of the budget: with 300 of
    // 800 ms used, 500. Past the deadline a query still runs, with a time-out of 1 ms.
    void applyTimeout() {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        const int ms = static_cast<int>(std::clamp<long long>(left, 1, timeoutMs_));
        atspi_set_timeout(ms, ms);
    }
    bool pastDeadline() const { return Clock::now() >= deadline_; }

    // The found element is returned with a reference the caller owns.
    AtspiAccessible* findFocused(AtspiAccessible* node, int depth, int& budget) {
        // budget is shared by reference across the whole walk, so once it or the deadline is spent
        // the remaining calls return at once. The depth limit ends only its own branch.
        if (pastDeadline() || --budget < 0 || depth > 40) return nullptr;
        // The application at depth 0 is not tested itself. Windows at depth 1 are tested for focus
        // and searched even when not showing; from depth 2 a node that is not showing is skipped
        // with its children.
        if (depth > 0) {
            AtspiRef<AtspiStateSet> states(atspi_accessible_get_state_set(node));
            // The extra reference keeps the element alive after the caller's loop lets go of its
            // own reference to the child.
            if (states && atspi_state_set_contains(states.get(), ATSPI_STATE_FOCUSED))
                return static_cast<AtspiAccessible*>(atspiRetain(node));
            // Hidden parts of the tree hold no focus.
            if (states && depth > 1 && !atspi_state_set_contains(states.get(), ATSPI_STATE_SHOWING)) return nullptr;
        }
        AtspiError error;
        const gint children = atspi_accessible_get_child_count(node, error.out());
        if (error) return nullptr;
        for (gint i = 0; i < children; ++i) {
            AtspiRef<AtspiAccessible> child(atspi_accessible_get_child_at_index(node, i, error.out()));
            // A child that cannot be read is passed over, and its siblings are still searched.
            if (error || !child) continue;
            if (AtspiAccessible* found = findFocused(child.get(), depth + 1, budget)) return found;
        }
        return nullptr;
    }

    // Used where the toolkit counts code points, so the count can go straight to textUpTo as the
    // end offset.
    std::optional<std::string> wholeText(AtspiText* text) {
        AtspiError error;
        const gint count = atspi_text_get_character_count(text, error.out());
        if (error) return std::nullopt;
        return textUpTo(text, count);
    }

    // Reads from offset 0, because an offset can be converted only by counting over all the text
    // before it.
    std::optional<std::string> textUpTo(AtspiText* text, std::int64_t codePoints) {
        AtspiError error;
        gchar* s = atspi_text_get_text(text, 0, static_cast<gint>(codePoints), error.out());
        if (error) {
            g_free(s);
            return std::nullopt;
        }
        return takeAtspiString(s);
    }

    AtspiRef<AtspiAccessible> accessible_;
    bool isApplication_;
    AtspiTextUnits units_;
    // Both values hold until setMessagingTimeout is called, with the deadline counted from
    // construction. They must agree, since applyTimeout caps the remaining time at timeoutMs_.
    int timeoutMs_ = 800;
    Clock::time_point deadline_ = Clock::now() + std::chrono::milliseconds(800);
};

// The event types the observers need are registered once per process and
// stay registered: an application reads the registered events when it
// starts and hears of later ones only by a signal, so a listener made at the
// start of a watch could miss the user's first edits. Every observer's
// registrations live on the accessibility thread, where the events arrive;
// its callback is guarded so that none runs once the observer is gone.
class AtspiObserver;
// observers has no lock of its own: it is changed and read only on the accessibility thread, and
// new code must keep to that.
struct ObserverHub {
    static constexpr std::array<const char*, 4> types{"object:text-changed", "object:text-caret-moved",
                                                      "object:text-selection-changed", "object:state-changed:focused"};
    AtspiEventListener* listener = nullptr;
    bool registered = false;
    // Why the last attempt failed, as addNotification reports it: -3 when the accessibility thread
    // is not ready, -2 when libatspi refused without an error, otherwise the error's code.
    int failure = 0;
    // Points at the handler inside each listening observer's Impl without owning it. ~Impl must
    // take its pointer out before the handler goes.
    std::vector<std::function<void(AtspiEvent*)>*> observers;

    // On the accessibility thread.
    static ObserverHub& shared() {
        static ObserverHub hub;
        return hub;
    }
    bool ensureRegistered() {
        if (registered) return true;
        if (!AtspiThread::shared().isReady()) {
            failure = -3;
            return false;
        }
        // Kept after a failed attempt, so the next one reuses the same listener.
        if (!listener) listener = atspi_event_listener_new(&ObserverHub::onEvent, this, nullptr);
        for (const char* type : types) {
            AtspiError error;
            if (!atspi_event_listener_register(listener, type, error.out())) {
                failure = error ? error.code() : -2;
                // Takes back the types registered before the one that failed, so that a later
                // attempt starts from none and registers no type twice. If the third fails, the
                // first two are removed. Comparing pointers is enough, as both loops walk the same
                // array.
                for (const char* done : types) {
                    if (done == type) break;
                    atspi_event_listener_deregister(listener, done, nullptr);
                }
                return false;
            }
        }
        registered = true;
        return true;
    }
    // The listener owns each event it is handed.
    static void onEvent(AtspiEvent* event, void* data) {
        if (!event) return;
        auto* hub = static_cast<ObserverHub*>(data);
        // The handlers read type and source without checking them, so an event lacking either is
        // only freed.
        if (event->type && event->source) {
            const auto observers = hub->observers; // a callback may end an observer
            for (auto* observer : observers) (*observer)(event);
        }
        // The event is freed once the handlers return, so a handler must not keep a pointer to it.
        g_boxed_free(ATSPI_TYPE_EVENT, event);
    }
};

// Split in two because it is used from one thread and receives events on another. Impl holds the
// registrations and, once set up, is touched only on the accessibility thread; Guard holds the
// callback and is shared by both sides under its mutex.
class AtspiObserver final : public AccessibilityObserver {
public:
    AtspiObserver(std::int32_t pid, Callback callback) : guard_(std::make_shared<Guard>()), impl_(new Impl) {
        guard_->callback = std::move(callback);
        impl_->pid = pid;
        impl_->guard = guard_;
    }

    ~AtspiObserver() override {
        {
            // handle holds this mutex while the callback runs, so taking it here waits for a
            // running callback to end. An event that arrives later finds the callback empty.
            std::lock_guard lock(guard_->mutex);
            guard_->callback = nullptr;
        }
        // The pointer is copied because this object will be gone when the posted task runs.
        // Deletion happens on the accessibility thread, where the hub's list and the registrations
        // are used.
        Impl* impl = impl_;
        AtspiThread::shared().post([impl] { delete impl; });
    }

    bool addNotification(AccessibilityElement& element, AccessibilityNotification notification,
                         int* failure) override {
        // Only elements of this implementation carry an accessible object to watch; another kind
        // is refused with -1.
        auto* atspi = dynamic_cast<AtspiElement*>(&element);
        if (!atspi) {
            if (failure) *failure = -1;
            return false;
        }
        Impl* impl = impl_;
        return AtspiThread::shared().call([&]() -> bool {
            ObserverHub& hub = ObserverHub::shared();
            if (!hub.ensureRegistered()) {
                if (failure) *failure = hub.failure;
                return false;
            }
            // The handler joins the hub once, however many notifications are added. A second entry
            // would report each event twice.
            if (!impl->listening) {
                hub.observers.push_back(&impl->handler);
                impl->listening = true;
            }
            // The registration holds its own reference, released in ~Impl. This lets the element
            // passed in be destroyed earlier, and keeps the address that events are compared with
            // from being reused.
            impl->registrations.push_back(
                {static_cast<AtspiAccessible*>(g_object_ref(atspi->accessible())), notification});
            return true;
        });
    }

private:
    struct Guard {
        std::mutex mutex;
        Callback callback;
    };
    struct Registration {
        AtspiAccessible* element;
        AccessibilityNotification notification;
    };
    struct Impl {
        std::int32_t pid = 0;
        // Shared ownership keeps the mutex and callback slot alive for events handled between the
        // observer's destruction and the deletion of Impl.
        std::shared_ptr<Guard> guard;
        bool listening = false;
        std::vector<Registration> registrations;
        // Captures this, and the hub stores its address, so an Impl must stay where it was
        // allocated and never be copied or moved.
        std::function<void(AtspiEvent*)> handler = [this](AtspiEvent* event) { handle(event); };

        ~Impl() {
            auto& observers = ObserverHub::shared().observers;
            observers.erase(std::remove(observers.begin(), observers.end(), &handler), observers.end());
            for (auto& r : registrations) g_object_unref(r.element);
        }

        // Compares object pointers. Since it asks whether a match exists, registering the same
        // pair twice does not report an event twice.
        bool has(AtspiAccessible* element, AccessibilityNotification n) const {
            return std::any_of(registrations.begin(), registrations.end(),
                               [&](const Registration& r) { return r.element == element && r.notification == n; });
        }
        bool watchesFocus() const {
            return std::any_of(registrations.begin(), registrations.end(), [](const Registration& r) {
                return r.notification == AccessibilityNotification::focusedElementChanged;
            });
        }
        // Whether the element is registered for its text or selection, as opposed to focus.
        bool isWatchedElement(AtspiAccessible* element) const {
            return std::any_of(registrations.begin(), registrations.end(), [&](const Registration& r) {
                return r.element == element && r.notification != AccessibilityNotification::focusedElementChanged;
            });
        }

        void handle(AtspiEvent* event) {
            const std::string_view type(event->type);
            std::optional<AccessibilityNotification> seen;
            // Matched by prefix because the event name can carry a detail after it, such as insert
            // or delete.
            if (type.starts_with("object:text-changed")) {
                if (has(event->source, AccessibilityNotification::valueChanged))
                    seen = AccessibilityNotification::valueChanged;
            } else if (type.starts_with("object:text-caret-moved") ||
                       type.starts_with("object:text-selection-changed")) {
                if (has(event->source, AccessibilityNotification::selectedTextChanged))
                    seen = AccessibilityNotification::selectedTextChanged;
            } else if (type.starts_with("object:state-changed:focused") && event->detail1 == 1) {
                // A detail1 of 1 means focus was gained, not lost. Focus coming to an element
                // already watched for text is no change of element, so it is not reported. Focus
                // events arrive from the whole desktop, hence the process id check, made last
                // because it asks libatspi.
                if (watchesFocus() && !isWatchedElement(event->source)) {
                    AtspiError error;
                    const guint its = atspi_accessible_get_process_id(event->source, error.out());
                    const bool same = !error && static_cast<std::int32_t>(its) == pid;
                    if (same) seen = AccessibilityNotification::focusedElementChanged;
                }
            }
            if (!seen) return;
            // Held during the callback, so that the destructor cannot return while one is running.
            // A slow callback therefore holds up both the destructor and the delivery of events.
            std::lock_guard lock(guard->mutex);
            if (guard->callback) guard->callback(*seen);
        }
    };

    std::shared_ptr<Guard> guard_;
    Impl* impl_;
};

} // namespace

// The result can be dropped: if registration fails here, addNotification tries again and reports
// the failure.
AtspiAccessibility::AtspiAccessibility() {
    // Early, so that applications hear of the events before any watch.
    AtspiThread::shared().post([] { (void)ObserverHub::shared().ensureRegistered(); });
}
AtspiAccessibility::~AtspiAccessibility() = default;

bool AtspiAccessibility::isProcessTrusted() { return accessibilityBusIsEnabled(); }

// The observer hears nothing until addNotification has registered a first element.
std::unique_ptr<AccessibilityObserver> AtspiAccessibility::makeObserver(
    std::int32_t processIdentifier, std::function<void(AccessibilityNotification)> callback) {
    return std::make_unique<AtspiObserver>(processIdentifier, std::move(callback));
}

// Walks the desktop's list of applications and returns the first with the given process id, or
// null when none matches or time runs out. The time-out covers this search only; the element
// returned starts with its own 800 ms.
std::unique_ptr<AccessibilityElement> AtspiAccessibility::applicationElement(std::int32_t processIdentifier,
                                                                         Duration timeout) {
    if (!isProcessTrusted()) return nullptr;
    const auto deadline = Clock::now() + std::chrono::nanoseconds(wholeNanoseconds(timeout));
    return AtspiThread::shared().call([&]() -> std::unique_ptr<AccessibilityElement> {
        if (!AtspiThread::shared().isReady()) return nullptr;
        atspi_set_timeout(1000, 1000);
        AtspiRef<AtspiAccessible> desktop(atspi_get_desktop(0));
        if (!desktop) return nullptr;
        AtspiError error;
        const gint count = atspi_accessible_get_child_count(desktop.get(), error.out());
        if (error) return nullptr;
        for (gint i = 0; i < count; ++i) {
            // The time left is worked out afresh for each application, so slow ones together
            // cannot stretch the search far beyond the deadline.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return nullptr;
            const int ms = static_cast<int>(std::min<long long>(left, 60'000));
            atspi_set_timeout(ms, ms);
            AtspiRef<AtspiAccessible> app(atspi_accessible_get_child_at_index(desktop.get(), i, error.out()));
            // An application that does not answer is passed over, so it cannot hide the one looked
            // for.
            if (error || !app) continue;
            const guint pid = atspi_accessible_get_process_id(app.get(), error.out());
            if (error) continue;
            if (static_cast<std::int32_t>(pid) != processIdentifier) continue;
            // Read before app is moved into the element, and only once, as the elements found
            // under it inherit the answer.
            const AtspiTextUnits units = textUnitsOfApplication(app.get());
            return std::make_unique<AtspiElement>(std::move(app), true, units);
        }
        return nullptr;
    });
}

} // namespace quillotte::platform
