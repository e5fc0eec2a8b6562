#include "Platform/Accessibility/AtspiAccessibility.h"

#include "Platform/Accessibility/AtspiThread.h"

#include <atspi/atspi.h>
#include <gio/gio.h>

#include <algorithm>
#include <array>
#include <optional>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

namespace quillotte::platform {

namespace {

// Lets libatspi's objects go on its thread, wherever their owner ends.
void unrefOnAtspiThread(void* object) {
    AtspiThread& thread = AtspiThread::shared();
    if (thread.isCurrent()) g_object_unref(object);
    else thread.post([object] { g_object_unref(object); });
}

using Clock = std::chrono::steady_clock;

struct ObjectUnref {
    void operator()(void* object) const {
        if (object) unrefOnAtspiThread(object);
    }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, ObjectUnref>;

void clearError(GError*& error) {
    if (error) g_error_free(error);
    error = nullptr;
}

std::optional<std::string> takeString(gchar* text) {
    if (!text) return std::nullopt;
    std::string s(text);
    g_free(text);
    return s;
}

// UTF-16 units of the first `codePoints` code points of UTF-8 text; none
// when the text has fewer.
std::optional<std::int64_t> utf16UnitsOfCodePoints(std::string_view text, std::int64_t codePoints) {
    std::int64_t units = 0, seen = 0;
    for (std::size_t i = 0; i < text.size() && seen < codePoints;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t width = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        units += width == 4 ? 2 : 1;
        i += width;
        ++seen;
    }
    if (seen < codePoints) return std::nullopt;
    return units;
}

// The code point index at a UTF-16 offset of the text, and whether the offset
// falls inside a surrogate pair.
struct CodePointOffset {
    std::int64_t index = 0;
    bool splitsPair = false;
};
std::optional<CodePointOffset> codePointsOfUtf16Units(std::string_view text, std::int64_t units) {
    std::int64_t seenUnits = 0, index = 0;
    for (std::size_t i = 0; i < text.size() && seenUnits < units;) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t width = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const int w16 = width == 4 ? 2 : 1;
        if (seenUnits + w16 > units) return CodePointOffset{index, true};
        seenUnits += w16;
        i += width;
        ++index;
    }
    if (seenUnits < units) return std::nullopt;
    return CodePointOffset{index, false};
}

std::int64_t utf16Length(std::string_view text) {
    std::int64_t units = 0;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t width = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        units += width == 4 ? 2 : 1;
        i += width;
    }
    return units;
}

void freeTextRange(AtspiTextRange* range) {
    if (!range) return;
    g_free(range->content);
    g_free(range);
}

class AtspiElement final : public AccessibilityElement {
public:
    AtspiElement(GObjectPtr<AtspiAccessible> accessible, bool isApplication, bool utf16Offsets)
        : accessible_(std::move(accessible)), isApplication_(isApplication), utf16Offsets_(utf16Offsets) {}

    void setMessagingTimeout(Duration timeout) override {
        const auto ms = std::max<std::int64_t>(1, wholeNanoseconds(timeout) / 1'000'000);
        timeoutMs_ = static_cast<int>(std::min<std::int64_t>(ms, 60'000));
        deadline_ = Clock::now() + std::chrono::milliseconds(timeoutMs_);
    }

    std::unique_ptr<AccessibilityElement> focusedElement() override {
        if (!isApplication_) return nullptr;
        return AtspiThread::shared().call([&]() -> std::unique_ptr<AccessibilityElement> {
            applyTimeout();
            // The focus events name the focused element; it is this
            // application's when its process is.
            if (GObjectPtr<AtspiAccessible> known{AtspiThread::shared().focusedElement()}) {
                GError* error = nullptr;
                const guint mine = atspi_accessible_get_process_id(accessible_.get(), &error);
                clearError(error);
                const guint its = atspi_accessible_get_process_id(known.get(), &error);
                const bool same = !error && mine == its;
                clearError(error);
                if (same) return std::make_unique<AtspiElement>(std::move(known), false, utf16Offsets_);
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
            return std::make_unique<AtspiElement>(GObjectPtr<AtspiAccessible>(found), false, utf16Offsets_);
        });
    }

    std::optional<std::string> subrole() override {
        return AtspiThread::shared().call([&]() -> std::optional<std::string> {
            applyTimeout();
            GError* error = nullptr;
            const AtspiRole role = atspi_accessible_get_role(accessible_.get(), &error);
            if (error) {
                clearError(error);
                return std::nullopt;
            }
            if (role == ATSPI_ROLE_PASSWORD_TEXT) return std::string(secureTextFieldSubrole);
            return takeString(atspi_role_get_name(role));
        });
    }

    std::optional<TextRange> selectedTextRange() override {
        return AtspiThread::shared().call([&]() -> std::optional<TextRange> {
            applyTimeout();
            GObjectPtr<AtspiText> text(atspi_accessible_get_text_iface(accessible_.get()));
            if (!text) return std::nullopt;
            GError* error = nullptr;
            std::int64_t start = 0, end = 0;
            const gint selections = atspi_text_get_n_selections(text.get(), &error);
            if (error) {
                clearError(error);
                return std::nullopt;
            }
            if (selections > 0) {
                AtspiRange* range = atspi_text_get_selection(text.get(), 0, &error);
                if (error || !range) {
                    clearError(error);
                    if (range) g_free(range);
                    return std::nullopt;
                }
                start = std::min(range->start_offset, range->end_offset);
                end = std::max(range->start_offset, range->end_offset);
                g_free(range);
            } else {
                start = end = atspi_text_get_caret_offset(text.get(), &error);
                if (error) {
                    clearError(error);
                    return std::nullopt;
                }
            }
            if (start < 0) return std::nullopt;
            if (utf16Offsets_) return TextRange{start, end - start};
            auto head = textUpTo(text.get(), end);
            if (!head) return std::nullopt;
            const auto startUnits = utf16UnitsOfCodePoints(*head, start);
            const auto endUnits = utf16UnitsOfCodePoints(*head, end);
            if (!startUnits || !endUnits) return std::nullopt;
            return TextRange{*startUnits, *endUnits - *startUnits};
        });
    }

    std::optional<std::string> stringForRange(TextRange range) override {
        if (range.location < 0 || range.length < 0) return std::nullopt;
        return AtspiThread::shared().call([&]() -> std::optional<std::string> {
            applyTimeout();
            GObjectPtr<AtspiText> text(atspi_accessible_get_text_iface(accessible_.get()));
            if (!text) return std::nullopt;
            GError* error = nullptr;
            if (utf16Offsets_) {
                gchar* s = atspi_text_get_text(text.get(), static_cast<gint>(range.location),
                                               static_cast<gint>(range.location + range.length), &error);
                if (error) {
                    clearError(error);
                    g_free(s);
                    return std::nullopt;
                }
                return takeString(s);
            }
            // Code points: read from the start, then cut at the UTF-16 offsets.
            auto all = wholeText(text.get());
            if (!all) return std::nullopt;
            const auto from = codePointsOfUtf16Units(*all, range.location);
            const auto to = codePointsOfUtf16Units(*all, range.location + range.length);
            if (!from || !to) return std::nullopt;
            std::string out = from->splitsPair ? "\xEF\xBF\xBD" : "";
            out += byteSlice(*all, from->index + (from->splitsPair ? 1 : 0), to->index);
            if (to->splitsPair) out += "\xEF\xBF\xBD";
            return out;
        });
    }

    std::optional<TextRange> lineRangeForIndex(std::int64_t index) override {
        if (index < 0) return std::nullopt;
        return AtspiThread::shared().call([&]() -> std::optional<TextRange> {
            applyTimeout();
            GObjectPtr<AtspiText> text(atspi_accessible_get_text_iface(accessible_.get()));
            if (!text) return std::nullopt;
            // Code points: the whole text converts the offsets both ways.
            std::optional<std::string> all;
            std::int64_t offset = index;
            if (!utf16Offsets_) {
                all = wholeText(text.get());
                if (!all) return std::nullopt;
                const auto at = codePointsOfUtf16Units(*all, index);
                if (!at) return std::nullopt;
                offset = at->index;
            }
            GError* error = nullptr;
            AtspiTextRange* line =
                atspi_text_get_string_at_offset(text.get(), static_cast<gint>(offset), ATSPI_TEXT_GRANULARITY_LINE, &error);
            if (error || !line) {
                clearError(error);
                freeTextRange(line);
                return std::nullopt;
            }
            std::int64_t start = line->start_offset, end = line->end_offset;
            freeTextRange(line);
            if (start < 0 || end < start) return std::nullopt;
            if (all) {
                const auto startUnits = utf16UnitsOfCodePoints(*all, start);
                const auto endUnits = utf16UnitsOfCodePoints(*all, end);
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
            GObjectPtr<AtspiText> text(atspi_accessible_get_text_iface(accessible_.get()));
            if (!text) return std::nullopt;
            std::int64_t from = range.location, to = range.location + range.length;
            if (!utf16Offsets_) {
                const auto all = wholeText(text.get());
                if (!all) return std::nullopt;
                const auto start = codePointsOfUtf16Units(*all, from);
                const auto end = codePointsOfUtf16Units(*all, to);
                if (!start || !end) return std::nullopt;
                from = start->index;
                // An end inside a surrogate pair takes in the whole character.
                to = end->index + (end->splitsPair ? 1 : 0);
            }
            GError* error = nullptr;
            AtspiRect* rect = atspi_text_get_range_extents(text.get(), static_cast<gint>(from), static_cast<gint>(to),
                                                           ATSPI_COORD_TYPE_SCREEN, &error);
            if (error || !rect) {
                clearError(error);
                if (rect) g_free(rect);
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
            GObjectPtr<AtspiText> text(atspi_accessible_get_text_iface(accessible_.get()));
            if (!text) return std::nullopt;
            if (utf16Offsets_) {
                GError* error = nullptr;
                const gint count = atspi_text_get_character_count(text.get(), &error);
                if (error) {
                    clearError(error);
                    return std::nullopt;
                }
                return count;
            }
            const auto all = wholeText(text.get());
            if (!all) return std::nullopt;
            return utf16Length(*all);
        });
    }

    // On the accessibility thread: the element itself.
    AtspiAccessible* accessible() const { return accessible_.get(); }

private:
    void applyTimeout() {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline_ - Clock::now()).count();
        const int ms = static_cast<int>(std::clamp<long long>(left, 1, timeoutMs_));
        atspi_set_timeout(ms, ms);
    }
    bool pastDeadline() const { return Clock::now() >= deadline_; }

    // Under the lock. The found element is returned with a reference the
    // caller owns.
    AtspiAccessible* findFocused(AtspiAccessible* node, int depth, int& budget) {
        if (pastDeadline() || --budget < 0 || depth > 40) return nullptr;
        if (depth > 0) {
            GObjectPtr<AtspiStateSet> states(atspi_accessible_get_state_set(node));
            if (states && atspi_state_set_contains(states.get(), ATSPI_STATE_FOCUSED))
                return static_cast<AtspiAccessible*>(g_object_ref(node));
            // Hidden parts of the tree hold no focus.
            if (states && depth > 1 && !atspi_state_set_contains(states.get(), ATSPI_STATE_SHOWING)) return nullptr;
        }
        GError* error = nullptr;
        const gint children = atspi_accessible_get_child_count(node, &error);
        if (error) {
            clearError(error);
            return nullptr;
        }
        for (gint i = 0; i < children; ++i) {
            GObjectPtr<AtspiAccessible> child(atspi_accessible_get_child_at_index(node, i, &error));
            if (error) {
                clearError(error);
                continue;
            }
            if (!child) continue;
            if (AtspiAccessible* found = findFocused(child.get(), depth + 1, budget)) return found;
        }
        return nullptr;
    }

    std::optional<std::string> wholeText(AtspiText* text) {
        GError* error = nullptr;
        const gint count = atspi_text_get_character_count(text, &error);
        if (error) {
            clearError(error);
            return std::nullopt;
        }
        return textUpTo(text, count);
    }

    std::optional<std::string> textUpTo(AtspiText* text, std::int64_t codePoints) {
        GError* error = nullptr;
        gchar* s = atspi_text_get_text(text, 0, static_cast<gint>(codePoints), &error);
        if (error) {
            clearError(error);
            g_free(s);
            return std::nullopt;
        }
        return takeString(s);
    }

    static std::string byteSlice(std::string_view text, std::int64_t fromCodePoint, std::int64_t toCodePoint) {
        std::size_t i = 0, start = 0;
        std::int64_t index = 0;
        while (i < text.size() && index < toCodePoint) {
            if (index == fromCodePoint) start = i;
            const auto lead = static_cast<unsigned char>(text[i]);
            i += lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            ++index;
        }
        if (fromCodePoint >= toCodePoint) return {};
        return std::string(text.substr(start, std::min(i, text.size()) - start));
    }

    GObjectPtr<AtspiAccessible> accessible_;
    bool isApplication_;
    bool utf16Offsets_;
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
struct ObserverHub {
    static constexpr std::array<const char*, 4> types{"object:text-changed", "object:text-caret-moved",
                                                      "object:text-selection-changed", "object:state-changed:focused"};
    AtspiEventListener* listener = nullptr;
    bool registered = false;
    int failure = 0;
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
        if (!listener) listener = atspi_event_listener_new(&ObserverHub::onEvent, this, nullptr);
        for (const char* type : types) {
            GError* error = nullptr;
            if (!atspi_event_listener_register(listener, type, &error)) {
                failure = error ? error->code : -2;
                clearError(error);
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
        if (event->type && event->source) {
            const auto observers = hub->observers; // a callback may end an observer
            for (auto* observer : observers) (*observer)(event);
        }
        g_boxed_free(ATSPI_TYPE_EVENT, event);
    }
};

class AtspiObserver final : public AccessibilityObserver {
public:
    AtspiObserver(std::int32_t pid, Callback callback) : guard_(std::make_shared<Guard>()), impl_(new Impl) {
        guard_->callback = std::move(callback);
        impl_->pid = pid;
        impl_->guard = guard_;
    }

    ~AtspiObserver() override {
        {
            std::lock_guard lock(guard_->mutex);
            guard_->callback = nullptr;
        }
        Impl* impl = impl_;
        AtspiThread::shared().post([impl] { delete impl; });
    }

    bool addNotification(AccessibilityElement& element, AccessibilityNotification notification,
                         int* failure) override {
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
            if (!impl->listening) {
                hub.observers.push_back(&impl->handler);
                impl->listening = true;
            }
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
        std::shared_ptr<Guard> guard;
        bool listening = false;
        std::vector<Registration> registrations;
        std::function<void(AtspiEvent*)> handler = [this](AtspiEvent* event) { handle(event); };

        ~Impl() {
            auto& observers = ObserverHub::shared().observers;
            observers.erase(std::remove(observers.begin(), observers.end(), &handler), observers.end());
            for (auto& r : registrations) g_object_unref(r.element);
        }

        bool has(AtspiAccessible* element, AccessibilityNotification n) const {
            return std::any_of(registrations.begin(), registrations.end(),
                               [&](const Registration& r) { return r.element == element && r.notification == n; });
        }
        bool watchesFocus() const {
            return std::any_of(registrations.begin(), registrations.end(), [](const Registration& r) {
                return r.notification == AccessibilityNotification::focusedElementChanged;
            });
        }
        bool isWatchedElement(AtspiAccessible* element) const {
            return std::any_of(registrations.begin(), registrations.end(), [&](const Registration& r) {
                return r.element == element && r.notification != AccessibilityNotification::focusedElementChanged;
            });
        }

        void handle(AtspiEvent* event) {
            const std::string_view type(event->type);
            std::optional<AccessibilityNotification> seen;
            if (type.starts_with("object:text-changed")) {
                if (has(event->source, AccessibilityNotification::valueChanged))
                    seen = AccessibilityNotification::valueChanged;
            } else if (type.starts_with("object:text-caret-moved") ||
                       type.starts_with("object:text-selection-changed")) {
                if (has(event->source, AccessibilityNotification::selectedTextChanged))
                    seen = AccessibilityNotification::selectedTextChanged;
            } else if (type.starts_with("object:state-changed:focused") && event->detail1 == 1) {
                if (watchesFocus() && !isWatchedElement(event->source)) {
                    GError* error = nullptr;
                    const guint its = atspi_accessible_get_process_id(event->source, &error);
                    const bool same = !error && static_cast<std::int32_t>(its) == pid;
                    clearError(error);
                    if (same) seen = AccessibilityNotification::focusedElementChanged;
                }
            }
            if (!seen) return;
            std::lock_guard lock(guard->mutex);
            if (guard->callback) guard->callback(*seen);
        }
    };

    std::shared_ptr<Guard> guard_;
    Impl* impl_;
};

} // namespace

AtspiAccessibility::AtspiAccessibility() {
    // Early, so that applications hear of the events before any watch.
    AtspiThread::shared().post([] { (void)ObserverHub::shared().ensureRegistered(); });
}
AtspiAccessibility::~AtspiAccessibility() = default;

bool AtspiAccessibility::isProcessTrusted() {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        clearError(error);
        return false;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.a11y.Status", "IsEnabled"), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NO_AUTO_START,
        1000, nullptr, &error);
    g_object_unref(bus);
    if (!reply) {
        clearError(error);
        return false;
    }
    GVariant* value = nullptr;
    g_variant_get(reply, "(v)", &value);
    const bool enabled = value && g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
    if (value) g_variant_unref(value);
    g_variant_unref(reply);
    return enabled;
}

std::unique_ptr<AccessibilityObserver> AtspiAccessibility::makeObserver(
    std::int32_t processIdentifier, std::function<void(AccessibilityNotification)> callback) {
    return std::make_unique<AtspiObserver>(processIdentifier, std::move(callback));
}

std::unique_ptr<AccessibilityElement> AtspiAccessibility::applicationElement(std::int32_t processIdentifier,
                                                                         Duration timeout) {
    if (!isProcessTrusted()) return nullptr;
    const auto deadline = Clock::now() + std::chrono::nanoseconds(wholeNanoseconds(timeout));
    return AtspiThread::shared().call([&]() -> std::unique_ptr<AccessibilityElement> {
        if (!AtspiThread::shared().isReady()) return nullptr;
        atspi_set_timeout(1000, 1000);
        GObjectPtr<AtspiAccessible> desktop(atspi_get_desktop(0));
        if (!desktop) return nullptr;
        GError* error = nullptr;
        const gint count = atspi_accessible_get_child_count(desktop.get(), &error);
        if (error) {
            clearError(error);
            return nullptr;
        }
        for (gint i = 0; i < count; ++i) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return nullptr;
            atspi_set_timeout(static_cast<int>(std::min<long long>(left, 60'000)), static_cast<int>(std::min<long long>(left, 60'000)));
            GObjectPtr<AtspiAccessible> app(atspi_accessible_get_child_at_index(desktop.get(), i, &error));
            if (error) {
                clearError(error);
                continue;
            }
            if (!app) continue;
            const guint pid = atspi_accessible_get_process_id(app.get(), &error);
            if (error) {
                clearError(error);
                continue;
            }
            if (static_cast<std::int32_t>(pid) != processIdentifier) continue;
            const auto toolkit = takeString(atspi_accessible_get_toolkit_name(app.get(), &error));
            clearError(error);
            const bool qt = toolkit && (toolkit->find("Qt") != std::string::npos || toolkit->find("qt") != std::string::npos);
            return std::make_unique<AtspiElement>(std::move(app), true, qt);
        }
        return nullptr;
    });
}

} // namespace quillotte::platform
