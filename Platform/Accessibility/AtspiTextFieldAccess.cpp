#include "Platform/Accessibility/AtspiTextFieldAccess.h"

#include "Platform/Accessibility/AtspiThread.h"

#include "DictationCore/Text/Utf16.h"
#include "DictationCore/Text/Utf8.h"

#include <atspi/atspi.h>
#include <gio/gio.h>

#include <unistd.h>

#include <cctype>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace quillotte::platform {
namespace {

// Runs one piece of work on the accessibility thread, with our own messaging
// time-out (the setting is process-wide and other callers change it). An
// application that has just started gets no longer than any other: an
// insertion has five seconds in all, and a call that goes unanswered (an
// application starting up or going away) must not hold it for ten.
template <class F>
auto onAtspiThread(F work) {
    return AtspiThread::shared().call([&work] {
        atspi_set_timeout(2000, 2000);
        return work();
    });
}

// Objects of libatspi are let go on its thread, wherever their owner ends.
struct Unref {
    void operator()(gpointer p) const {
        if (!p) return;
        AtspiThread& thread = AtspiThread::shared();
        if (thread.isCurrent()) g_object_unref(p);
        else thread.post([p] { g_object_unref(p); });
    }
};
using Ref = std::unique_ptr<AtspiAccessible, Unref>;

bool hasState(AtspiAccessible* a, AtspiStateType state) {
    AtspiStateSet* set = atspi_accessible_get_state_set(a);
    if (!set) return false;
    const bool has = atspi_state_set_contains(set, state);
    g_object_unref(set);
    return has;
}

int childCount(AtspiAccessible* a) {
    GError* error = nullptr;
    const int n = atspi_accessible_get_child_count(a, &error);
    if (error) {
        g_error_free(error);
        return 0;
    }
    return n;
}

Ref childAt(AtspiAccessible* a, int i) {
    GError* error = nullptr;
    AtspiAccessible* child = atspi_accessible_get_child_at_index(a, i, &error);
    if (error) g_error_free(error);
    return Ref(child);
}

// Depth first, bounded so a huge document cannot stall the caller.
Ref findFocused(AtspiAccessible* root, int& budget) {
    if (--budget < 0) return nullptr;
    if (hasState(root, ATSPI_STATE_FOCUSED)) return Ref(static_cast<AtspiAccessible*>(g_object_ref(root)));
    const int n = childCount(root);
    for (int i = 0; i < n && budget >= 0; ++i) {
        Ref child = childAt(root, i);
        if (!child) continue;
        if (Ref found = findFocused(child.get(), budget)) return found;
    }
    return nullptr;
}

std::string nameOf(AtspiAccessible* a) {
    GError* error = nullptr;
    gchar* name = atspi_accessible_get_name(a, &error);
    if (error) g_error_free(error);
    std::string result = name ? name : "";
    g_free(name);
    // Mnemonic marks ("&Edit") are not part of the title.
    std::erase(result, '&');
    return result;
}

bool sameTitle(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

AtspiRole roleOf(AtspiAccessible* a) {
    GError* error = nullptr;
    const AtspiRole role = atspi_accessible_get_role(a, &error);
    if (error) {
        g_error_free(error);
        return ATSPI_ROLE_INVALID;
    }
    return role;
}

// The first descendant (depth first, bounded) with the role, or titled so.
Ref findDescendant(AtspiAccessible* root, const std::function<bool(AtspiAccessible*)>& matches, int depth,
                   int& budget) {
    if (depth < 0) return nullptr;
    const int n = childCount(root);
    for (int i = 0; i < n && --budget >= 0; ++i) {
        Ref child = childAt(root, i);
        if (!child) continue;
        if (matches(child.get())) return child;
        if (Ref found = findDescendant(child.get(), matches, depth - 1, budget)) return found;
    }
    return nullptr;
}

class AtspiTextField final : public FocusedTextField {
public:
    // The toolkit is a property of the application: asked of the field
    // itself, Qt and GTK give none.
    // On the accessibility thread.
    AtspiTextField(Ref element, AtspiAccessible* application) : element_(std::move(element)) {
        GError* error = nullptr;
        gchar* toolkit = application ? atspi_accessible_get_toolkit_name(application, &error) : nullptr;
        if (error) g_error_free(error);
        utf16_ = toolkit && std::string(toolkit) == "Qt";
        g_free(toolkit);
    }

    FieldRole role() override {
        return onAtspiThread([this] { return roleLocked(); });
    }

    std::optional<std::string> value() override {
        return onAtspiThread([this]() -> std::optional<std::string> {
            if (roleLocked() == FieldRole::password) return std::nullopt;
            return valueLocked();
        });
    }

    std::optional<TextRange> selectedRange() override {
        return onAtspiThread([this] { return selectedRangeLocked(); });
    }

    std::optional<std::string> text(TextRange range) override {
        return onAtspiThread([&]() -> std::optional<std::string> {
            const auto all = valueLocked();
            if (!all || range.location < 0 || range.length < 0) return std::nullopt;
            return substringByUtf16Range(*all, static_cast<std::size_t>(range.location),
                                         static_cast<std::size_t>(range.length));
        });
    }

    bool select(TextRange range) override {
        return onAtspiThread([&] { return selectLocked(range); });
    }

    tl::expected<void, int> replaceSelection(std::string_view text) override {
        return onAtspiThread([&] { return replaceSelectionLocked(text); });
    }

    // The field's code of a write whose caret could not be put after the
    // new text (the text was taken back).
    static constexpr int caretNotMoved = -5;

private:
    std::optional<TextRange> selectedRangeLocked() {
        const auto units = selectionInFieldUnits();
        const auto text = valueLocked();
        if (!units || !text) return std::nullopt;
        const auto start = toUtf16(*text, units->first);
        const auto end = toUtf16(*text, units->second);
        if (!start || !end) return std::nullopt;
        return TextRange{static_cast<std::int64_t>(*start), static_cast<std::int64_t>(*end - *start)};
    }

    bool selectLocked(TextRange range) {
        AtspiText* t = textInterface();
        const auto all = valueLocked();
        if (!t || !all || range.location < 0 || range.length < 0) return release(t, false);
        const auto start = fromUtf16(*all, static_cast<std::size_t>(range.location));
        const auto end = fromUtf16(*all, static_cast<std::size_t>(range.location + range.length));
        if (!start || !end) return release(t, false);
        GError* error = nullptr;
        bool ok = false;
        if (range.length == 0) {
            if (atspi_text_get_n_selections(t, nullptr) > 0) atspi_text_remove_selection(t, 0, nullptr);
            ok = atspi_text_set_caret_offset(t, *start, &error);
        } else if (atspi_text_get_n_selections(t, nullptr) > 0) {
            ok = atspi_text_set_selection(t, 0, *start, *end, &error);
        } else {
            ok = atspi_text_add_selection(t, *start, *end, &error);
        }
        if (error) {
            g_error_free(error);
            ok = false;
        }
        return release(t, ok);
    }

    tl::expected<void, int> replaceSelectionLocked(std::string_view text) {
        AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(element_.get());
        AtspiText* t = textInterface();
        const auto selection = selectionInFieldUnits();
        if (!editable || !t || !selection) {
            if (editable) g_object_unref(editable);
            release(t, false);
            return tl::unexpected(-1);
        }
        GError* error = nullptr;
        int failure = 0;
        const int start = selection->first;
        const int before = atspi_text_get_character_count(t, nullptr);
        const std::string copy(text);
        // The whole value is replaced: Qt's delete takes its end offset for a
        // length (removing everything after a selection), and after Qt's
        // insert the field no longer takes typed keys.
        const auto value = valueLocked();
        const auto from = value ? byteOffset(*value, start) : std::nullopt;
        const auto to = value ? byteOffset(*value, selection->second) : std::nullopt;
        if (!from || !to) failure = -2;
        else {
            const std::string replaced = value->substr(0, *from) + copy + value->substr(*to);
            if (!atspi_editable_text_set_text_contents(editable, replaced.c_str(), &error)) failure = -3;
        }
        if (error) {
            failure = error->code ? error->code : -4;
            g_error_free(error);
            error = nullptr;
            // A busy application may change the text and answer too late:
            // the text that is there now tells.
            if (from && to && valueLocked() == value->substr(0, *from) + copy + value->substr(*to)) failure = 0;
        }
        const int removed = selection->second - start;
        if (!failure) {
            const int after = atspi_text_get_character_count(t, nullptr);
            const int caret = start + (after - before + removed);
            // The text is in, but a caret left where it was (GTK resets it
            // to 0 when the whole text is set) puts the next words in the
            // wrong place: the move is tried twice, and then the write is
            // taken back and reported, so that the next strategy does not
            // add the text a second time.
            if (!moveCaret(t, caret) && !moveCaret(t, caret)) {
                if (value) atspi_editable_text_set_text_contents(editable, value->c_str(), nullptr);
                failure = caretNotMoved;
            }
        }
        g_object_unref(editable);
        release(t, true);
        if (failure) return tl::unexpected(failure);
        return {};
    }

    // True when the caret is at `offset` afterwards.
    static bool moveCaret(AtspiText* t, int offset) {
        GError* error = nullptr;
        const gboolean moved = atspi_text_set_caret_offset(t, offset, &error);
        if (error) {
            g_error_free(error);
            return false;
        }
        if (!moved) return false;
        const int now = atspi_text_get_caret_offset(t, &error);
        if (error) {
            g_error_free(error);
            return false;
        }
        return now == offset;
    }

    FieldRole roleLocked() { return AtspiThread::roleOf(element_.get()); }

    AtspiText* textInterface() { return atspi_accessible_get_text_iface(element_.get()); }
    static bool release(AtspiText* t, bool result) {
        if (t) g_object_unref(t);
        return result;
    }

    std::optional<std::string> valueLocked() {
        AtspiText* t = textInterface();
        if (!t) return std::nullopt;
        GError* error = nullptr;
        const int count = atspi_text_get_character_count(t, &error);
        if (error) {
            g_error_free(error);
            release(t, false);
            return std::nullopt;
        }
        gchar* chars = atspi_text_get_text(t, 0, count, &error);
        release(t, false);
        if (error) {
            g_error_free(error);
            g_free(chars);
            return std::nullopt;
        }
        std::string result = chars ? chars : "";
        g_free(chars);
        return result;
    }

    // [start, end) in the toolkit's own units.
    std::optional<std::pair<int, int>> selectionInFieldUnits() {
        AtspiText* t = textInterface();
        if (!t) return std::nullopt;
        GError* error = nullptr;
        std::optional<std::pair<int, int>> result;
        if (atspi_text_get_n_selections(t, nullptr) > 0) {
            AtspiRange* range = atspi_text_get_selection(t, 0, &error);
            if (range && !error) {
                result = std::pair{std::min(range->start_offset, range->end_offset),
                                   std::max(range->start_offset, range->end_offset)};
            }
            g_free(range);
        }
        if (!result && !error) {
            const int caret = atspi_text_get_caret_offset(t, &error);
            if (!error && caret >= 0) result = std::pair{caret, caret};
        }
        if (error) g_error_free(error);
        release(t, false);
        return result;
    }

    // The UTF-8 byte offset of an offset in the toolkit's units.
    std::optional<std::size_t> byteOffset(const std::string& text, int fieldOffset) const {
        const auto units = toUtf16(text, fieldOffset);
        if (!units) return std::nullopt;
        return byteOffsetFromUtf16Offset(text, *units);
    }

    std::optional<std::size_t> toUtf16(const std::string& text, int fieldOffset) const {
        if (fieldOffset < 0) return std::nullopt;
        if (utf16_) return static_cast<std::size_t>(fieldOffset);
        const auto scalars = decodeScalars(text);
        std::size_t units = 0;
        for (int i = 0; i < fieldOffset && static_cast<std::size_t>(i) < scalars.size(); ++i)
            units += scalars[static_cast<std::size_t>(i)] > 0xFFFF ? 2 : 1;
        return units;
    }
    std::optional<int> fromUtf16(const std::string& text, std::size_t utf16Offset) const {
        if (utf16_) return static_cast<int>(utf16Offset);
        const auto scalars = decodeScalars(text);
        std::size_t units = 0;
        int index = 0;
        for (const char32_t s : scalars) {
            if (units >= utf16Offset) break;
            units += s > 0xFFFF ? 2 : 1;
            ++index;
        }
        if (units != utf16Offset) return std::nullopt;
        return index;
    }

    Ref element_;
    bool utf16_ = true;
};

bool pressMenuItemLocked(std::int32_t processIdentifier, std::string_view menu, std::string_view item);

} // namespace

std::unique_ptr<AtspiTextFieldAccess> AtspiTextFieldAccess::create() {
    if (!AtspiThread::shared().isReady()) return nullptr;
    return std::unique_ptr<AtspiTextFieldAccess>(new AtspiTextFieldAccess());
}

AtspiTextFieldAccess::~AtspiTextFieldAccess() = default;

bool AtspiTextFieldAccess::isTrusted() {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        if (error) g_error_free(error);
        return false;
    }
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Get",
        g_variant_new("(ss)", "org.a11y.Status", "IsEnabled"), G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, 2000,
        nullptr, &error);
    g_object_unref(bus);
    if (!reply) {
        if (error) g_error_free(error);
        return false;
    }
    GVariant* inner = nullptr;
    g_variant_get(reply, "(v)", &inner);
    const bool enabled = inner && g_variant_is_of_type(inner, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(inner);
    if (inner) g_variant_unref(inner);
    g_variant_unref(reply);
    return enabled;
}

bool AtspiTextFieldAccess::pressMenuItem(std::int32_t processIdentifier, std::string_view menu, std::string_view item) {
    return onAtspiThread([&] { return pressMenuItemLocked(processIdentifier, menu, item); });
}

namespace {

bool pressMenuItemLocked(std::int32_t processIdentifier, std::string_view menu, std::string_view item) {
    Ref desktop(atspi_get_desktop(0));
    if (!desktop || processIdentifier == static_cast<std::int32_t>(getpid())) return false;
    const int apps = childCount(desktop.get());
    for (int a = 0; a < apps; ++a) {
        Ref app = childAt(desktop.get(), a);
        if (!app) continue;
        GError* error = nullptr;
        const guint pid = atspi_accessible_get_process_id(app.get(), &error);
        if (error) {
            g_error_free(error);
            continue;
        }
        if (static_cast<std::int32_t>(pid) != processIdentifier) continue;
        atspi_accessible_clear_cache(app.get());
        int budget = 5000;
        Ref bar = findDescendant(
            app.get(), [](AtspiAccessible* e) { return roleOf(e) == ATSPI_ROLE_MENU_BAR; }, 6, budget);
        if (!bar) return false;
        Ref title = findDescendant(
            bar.get(), [&](AtspiAccessible* e) { return sameTitle(nameOf(e), menu); }, 0, budget);
        if (!title) return false;
        Ref entry = findDescendant(
            title.get(), [&](AtspiAccessible* e) { return sameTitle(nameOf(e), item); }, 3, budget);
        if (!entry) return false;
        AtspiAction* action = atspi_accessible_get_action_iface(entry.get());
        if (!action) return false;
        const gboolean done = atspi_action_do_action(action, 0, &error);
        const bool failed = error != nullptr;
        if (error) g_error_free(error);
        g_object_unref(action);
        return done && !failed;
    }
    return false;
}

} // namespace

std::optional<FieldRole> AtspiTextFieldAccess::knownFocusedFieldRole() {
    return AtspiThread::shared().knownFocusedRole();
}

std::unique_ptr<FocusedTextField> AtspiTextFieldAccess::focusedField() {
    return onAtspiThread([] { return focusedFieldLocked(); });
}

namespace {

// The field to hand out for an element, with its application's toolkit.
std::unique_ptr<FocusedTextField> fieldOf(Ref element) {
    GError* error = nullptr;
    Ref application(atspi_accessible_get_application(element.get(), &error));
    if (error) g_error_free(error);
    return std::make_unique<AtspiTextField>(std::move(element), application.get());
}

} // namespace

std::unique_ptr<FocusedTextField> AtspiTextFieldAccess::focusedFieldLocked() {
    AtspiThread& thread = AtspiThread::shared();
    // Focus events name the focused element; the search below is for a
    // focus that no event told of (one given before we listened).
    if (Ref known{thread.focusedElement()}) return fieldOf(std::move(known));
    Ref desktop(atspi_get_desktop(0));
    if (!desktop) return nullptr;
    const int apps = childCount(desktop.get());
    Ref anywhere, anywhereApp;
    for (int a = 0; a < apps; ++a) {
        Ref app = childAt(desktop.get(), a);
        if (!app) continue;
        // Our own windows are never the target, and asking our own bridge
        // from its own thread would wait for the call to time out.
        GError* error = nullptr;
        const guint pid = atspi_accessible_get_process_id(app.get(), &error);
        if (error) g_error_free(error);
        if (!error && pid == static_cast<guint>(getpid())) continue;
        atspi_accessible_clear_cache(app.get());
        const int windows = childCount(app.get());
        for (int w = 0; w < windows; ++w) {
            Ref window = childAt(app.get(), w);
            if (!window) continue;
            int budget = 5000;
            Ref focused = findFocused(window.get(), budget);
            if (!focused) continue;
            if (hasState(window.get(), ATSPI_STATE_ACTIVE)) {
                thread.noteFocusedElement(focused.get());
                return std::make_unique<AtspiTextField>(std::move(focused), app.get());
            }
            if (!anywhere) {
                anywhere = std::move(focused);
                anywhereApp = Ref(static_cast<AtspiAccessible*>(g_object_ref(app.get())));
            }
        }
    }
    if (!anywhere) return nullptr;
    thread.noteFocusedElement(anywhere.get());
    return std::make_unique<AtspiTextField>(std::move(anywhere), anywhereApp.get());
}

} // namespace quillotte::platform
