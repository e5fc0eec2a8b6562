#include "Platform/Accessibility/AtspiTextFieldAccess.h"

#include "Platform/Accessibility/AtspiSupport.h"
#include "Platform/Accessibility/AtspiThread.h"
#include "Platform/Log/Logger.h"

#include "DictationCore/Text/Utf16.h"
#include "DictationCore/Text/Utf8.h"

#include <atspi/atspi.h>

#include <unistd.h>

#include <cctype>
#include <chrono>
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

using Ref = AtspiRef<AtspiAccessible>;

bool hasState(AtspiAccessible* a, AtspiStateType state) {
    const AtspiRef<AtspiStateSet> set(atspi_accessible_get_state_set(a));
    return set && atspi_state_set_contains(set.get(), state);
}

int childCount(AtspiAccessible* a) {
    AtspiError error;
    const int n = atspi_accessible_get_child_count(a, error.out());
    return error ? 0 : n;
}

Ref childAt(AtspiAccessible* a, int i) {
    AtspiError error;
    return Ref(atspi_accessible_get_child_at_index(a, i, error.out()));
}

// Depth first, bounded so a huge document cannot stall the caller.
Ref findFocused(AtspiAccessible* root, int& budget) {
    if (--budget < 0) return nullptr;
    if (hasState(root, ATSPI_STATE_FOCUSED)) return atspiRetained(root);
    const int n = childCount(root);
    for (int i = 0; i < n && budget >= 0; ++i) {
        Ref child = childAt(root, i);
        if (!child) continue;
        if (Ref found = findFocused(child.get(), budget)) return found;
    }
    return nullptr;
}

std::string nameOf(AtspiAccessible* a) {
    AtspiError error;
    std::string result = takeAtspiString(atspi_accessible_get_name(a, error.out())).value_or(std::string());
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
    AtspiError error;
    const AtspiRole role = atspi_accessible_get_role(a, error.out());
    return error ? ATSPI_ROLE_INVALID : role;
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
    AtspiTextField(Ref element, AtspiAccessible* application)
        : element_(std::move(element)), units_(textUnitsOfApplication(application)) {}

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

    tl::expected<void, int> replaceSelection(std::string_view text, std::string_view expectedValue,
                                             TextRange expectedSelection) override {
        return onAtspiThread([&] { return replaceSelectionLocked(text, expectedValue, expectedSelection); });
    }

private:
    using TextRef = AtspiRef<AtspiText>;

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
        const TextRef t = textInterface();
        const auto all = valueLocked();
        if (!t || !all || range.location < 0 || range.length < 0) return false;
        const auto start = fromUtf16(*all, static_cast<std::size_t>(range.location));
        const auto end = fromUtf16(*all, static_cast<std::size_t>(range.location + range.length));
        if (!start || !end) return false;
        AtspiError error;
        bool ok = false;
        if (range.length == 0) {
            if (atspi_text_get_n_selections(t.get(), nullptr) > 0) atspi_text_remove_selection(t.get(), 0, nullptr);
            ok = atspi_text_set_caret_offset(t.get(), *start, error.out());
        } else if (atspi_text_get_n_selections(t.get(), nullptr) > 0) {
            ok = atspi_text_set_selection(t.get(), 0, *start, *end, error.out());
        } else {
            ok = atspi_text_add_selection(t.get(), *start, *end, error.out());
        }
        return ok && !error;
    }

    tl::expected<void, int> replaceSelectionLocked(std::string_view text, std::string_view expectedValue,
                                                   TextRange expectedSelection) {
        const AtspiRef<AtspiEditableText> editable(atspi_accessible_get_editable_text_iface(element_.get()));
        const TextRef t = textInterface();
        const auto selection = selectionInFieldUnits();
        if (!editable || !t || !selection) return tl::unexpected(errorNumber(TextFieldWriteFailure::notEditable));
        AtspiError error;
        int failure = 0;
        const int start = selection->first;
        const int before = atspi_text_get_character_count(t.get(), nullptr);
        const std::string copy(text);
        // The whole value is replaced: Qt's delete takes its end offset for a
        // length (removing everything after a selection), and after Qt's
        // insert the field no longer takes typed keys. So the value and the
        // selection are read here, right before the write, and must still be
        // what the caller read: a field that moved on since would lose what
        // the user typed meanwhile, or get the text where the caret was.
        const auto value = valueLocked();
        const auto from = value ? byteOffset(*value, start) : std::nullopt;
        const auto to = value ? byteOffset(*value, selection->second) : std::nullopt;
        const auto startUnits = value ? toUtf16(*value, selection->first) : std::nullopt;
        const auto endUnits = value ? toUtf16(*value, selection->second) : std::nullopt;
        const bool asRead = value && *value == expectedValue && startUnits && endUnits &&
                            TextRange{static_cast<std::int64_t>(*startUnits),
                                      static_cast<std::int64_t>(*endUnits - *startUnits)} == expectedSelection;
        if (!asRead) return tl::unexpected(errorNumber(TextFieldWriteFailure::fieldChanged));
        if (!from || !to) failure = errorNumber(TextFieldWriteFailure::offsetsOutsideText);
        else {
            const std::string replaced = value->substr(0, *from) + copy + value->substr(*to);
            if (!atspi_editable_text_set_text_contents(editable.get(), replaced.c_str(), error.out()))
                failure = errorNumber(TextFieldWriteFailure::refused);
        }
        if (error) {
            failure = error.code() ? error.code() : errorNumber(TextFieldWriteFailure::errorWithoutCode);
            // A busy application may change the text and answer too late:
            // the text that is there now tells.
            if (from && to && valueLocked() == value->substr(0, *from) + copy + value->substr(*to)) failure = 0;
        }
        const int removed = selection->second - start;
        if (!failure) {
            const int after = atspi_text_get_character_count(t.get(), nullptr);
            const int caret = start + (after - before + removed);
            // The text is in, but a caret left where it was (GTK resets it
            // to 0 when the whole text is set) puts the next words in the
            // wrong place: the move is tried twice, and then the write is
            // taken back and reported, so that the next strategy does not
            // add the text a second time.
            if (!moveCaret(t.get(), caret) && !moveCaret(t.get(), caret)) {
                // Taken back only while the field holds just what was
                // written: anything typed since stays.
                if (valueLocked() == value->substr(0, *from) + copy + value->substr(*to))
                    atspi_editable_text_set_text_contents(editable.get(), value->c_str(), nullptr);
                failure = errorNumber(TextFieldWriteFailure::caretNotMoved);
            }
        }
        if (failure) return tl::unexpected(failure);
        return {};
    }

    // True when the caret is at `offset` afterwards.
    static bool moveCaret(AtspiText* t, int offset) {
        AtspiError error;
        const gboolean moved = atspi_text_set_caret_offset(t, offset, error.out());
        if (error || !moved) return false;
        const int now = atspi_text_get_caret_offset(t, error.out());
        return !error && now == offset;
    }

    FieldRole roleLocked() { return AtspiThread::roleOf(element_.get()); }

    TextRef textInterface() { return TextRef(atspi_accessible_get_text_iface(element_.get())); }

    std::optional<std::string> valueLocked() {
        const TextRef t = textInterface();
        if (!t) return std::nullopt;
        AtspiError error;
        const int count = atspi_text_get_character_count(t.get(), error.out());
        if (error) return std::nullopt;
        gchar* chars = atspi_text_get_text(t.get(), 0, count, error.out());
        if (error) {
            g_free(chars);
            return std::nullopt;
        }
        return takeAtspiString(chars).value_or(std::string());
    }

    // [start, end) in the toolkit's own units.
    std::optional<std::pair<int, int>> selectionInFieldUnits() {
        const TextRef t = textInterface();
        if (!t) return std::nullopt;
        AtspiError error;
        std::optional<std::pair<int, int>> result;
        if (atspi_text_get_n_selections(t.get(), nullptr) > 0) {
            AtspiRange* range = atspi_text_get_selection(t.get(), 0, error.out());
            if (range && !error) {
                result = std::pair{std::min(range->start_offset, range->end_offset),
                                   std::max(range->start_offset, range->end_offset)};
            }
            g_free(range);
            if (error) return std::nullopt;
        }
        if (!result) {
            const int caret = atspi_text_get_caret_offset(t.get(), error.out());
            if (!error && caret >= 0) result = std::pair{caret, caret};
        }
        return result;
    }

    // The UTF-8 byte offset of an offset in the toolkit's units.
    std::optional<std::size_t> byteOffset(const std::string& text, int fieldOffset) const {
        const auto units = toUtf16(text, fieldOffset);
        if (!units) return std::nullopt;
        return byteOffsetFromUtf16Offset(text, *units);
    }

    // A code-point offset past the end stands for the end.
    std::optional<std::size_t> toUtf16(const std::string& text, int fieldOffset) const {
        if (fieldOffset < 0) return std::nullopt;
        if (units_ == AtspiTextUnits::utf16) return static_cast<std::size_t>(fieldOffset);
        const std::size_t codePoints = std::min(static_cast<std::size_t>(fieldOffset), scalarCount(text));
        return utf16OffsetFromScalarOffset(text, codePoints);
    }
    // None past the end or between the halves of a surrogate pair, which Qt
    // would take as they are.
    std::optional<int> fromUtf16(const std::string& text, std::size_t utf16Offset) const {
        const auto codePoints = scalarOffsetFromUtf16Offset(text, utf16Offset);
        if (!codePoints) return std::nullopt;
        return static_cast<int>(units_ == AtspiTextUnits::utf16 ? utf16Offset : *codePoints);
    }

    Ref element_;
    AtspiTextUnits units_;
};

bool pressMenuItemLocked(std::int32_t processIdentifier, std::string_view menu, std::string_view item);

} // namespace

std::unique_ptr<AtspiTextFieldAccess> AtspiTextFieldAccess::create() {
    if (!AtspiThread::shared().isReady()) return nullptr;
    return std::unique_ptr<AtspiTextFieldAccess>(new AtspiTextFieldAccess());
}

AtspiTextFieldAccess::~AtspiTextFieldAccess() = default;

bool AtspiTextFieldAccess::isTrusted() { return accessibilityBusIsEnabled(); }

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
        AtspiError error;
        const guint pid = atspi_accessible_get_process_id(app.get(), error.out());
        if (error) continue;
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
        const AtspiRef<AtspiAction> action(atspi_accessible_get_action_iface(entry.get()));
        if (!action) return false;
        const gboolean done = atspi_action_do_action(action.get(), 0, error.out());
        return done && !error;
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
    AtspiError error;
    Ref application(atspi_accessible_get_application(element.get(), error.out()));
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
    // Every search is told, with its time: it stands between key-up and the
    // text whenever the focus was not known.
    struct SearchLog {
        std::chrono::steady_clock::time_point start;
        ~SearchLog() {
            static const Logger logger("Accessibility");
            logger.info("searched for the focused element in %{public}ld ms",
                        static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                              std::chrono::steady_clock::now() - start)
                                              .count()));
        }
    } searchLog{std::chrono::steady_clock::now()};
    const int apps = childCount(desktop.get());
    Ref anywhere, anywhereApp;
    for (int a = 0; a < apps; ++a) {
        Ref app = childAt(desktop.get(), a);
        if (!app) continue;
        // Our own windows are never the target, and asking our own bridge
        // from its own thread would wait for the call to time out.
        AtspiError error;
        const guint pid = atspi_accessible_get_process_id(app.get(), error.out());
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
                anywhereApp = atspiRetained(app.get());
            }
        }
    }
    if (!anywhere) return nullptr;
    thread.noteFocusedElement(anywhere.get());
    return std::make_unique<AtspiTextField>(std::move(anywhere), anywhereApp.get());
}

} // namespace quillotte::platform
