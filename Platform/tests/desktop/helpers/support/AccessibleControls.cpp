/*
 * Finds a showing control of another process by name over the accessibility bus and acts on it
 * while its reference is held. The lookups supply two callables, one that recognises an element
 * and one that works on it; inProcess runs them on the accessibility thread for applications whose
 * process id matches, and findAndAct descends the tree. Results that are more than a yes or no
 * leave through captured variables, read once inProcess has returned. Nothing waits or retries
 * here, so a control that has yet to appear gives false or an empty optional.
 */
#include "Platform/tests/desktop/helpers/support/AccessibleControls.h"

#include "Platform/Accessibility/AtspiThread.h"

#include <atspi/atspi.h>

#include <functional>
#include <string_view>

namespace quillotte::testing {

namespace {

// Bounds the recursion in findAndAct: an element at depth 40 is still tested, but its children are
// not asked for.
constexpr int maximumDepth = 40;

// An element whose state set cannot be had counts as not showing. The set is the caller's to
// release, hence the unref once the answer is taken out.
bool isShowing(AtspiAccessible* element) {
    AtspiStateSet* states = atspi_accessible_get_state_set(element);
    if (!states) return false;
    const bool showing = atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
    g_object_unref(states);
    return showing;
}

// The first element under `element` (itself included) that `wanted` takes,
// depth first; acted on by `act` while it is at hand.
bool findAndAct(AtspiAccessible* element, const std::function<bool(AtspiAccessible*)>& wanted,
                const std::function<bool(AtspiAccessible*)>& act, int depth) {
    // A match whose `act` fails gives false just like no match, so the loop one level up goes on
    // to the next sibling. The children of the failed match are not searched.
    if (wanted(element)) return act(element);
    if (depth >= maximumDepth) return false;
    const gint count = atspi_accessible_get_child_count(element, nullptr);
    for (gint i = 0; i < count; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(element, i, nullptr);
        // The tree belongs to a live process and can shrink between the count and this call, so an
        // index may yield nothing.
        if (!child) continue;
        const bool done = findAndAct(child, wanted, act, depth + 1);
        g_object_unref(child);
        if (done) return true;
    }
    return false;
}

bool inProcess(pid_t pid, const std::function<bool(AtspiAccessible*)>& wanted,
               const std::function<bool(AtspiAccessible*)>& act, const std::string& window = {}) {
    // The lambda captures by reference, which holds because call() hands back its result before
    // this function returns.
    return platform::AtspiThread::shared().call([&]() -> bool {
        AtspiAccessible* desktop = atspi_get_desktop(0);
        if (!desktop) return false;
        bool done = false;
        const gint count = atspi_accessible_get_child_count(desktop, nullptr);
        for (gint i = 0; i < count && !done; ++i) {
            AtspiAccessible* application = atspi_accessible_get_child_at_index(desktop, i, nullptr);
            if (!application) continue;
            if (pid_t(atspi_accessible_get_process_id(application, nullptr)) == pid) {
                // Windows come and go: what was cached of the tree may be old.
                atspi_accessible_clear_cache(application);
                if (window.empty()) {
                    done = findAndAct(application, wanted, act, 0);
                } else {
                    // Titles are compared whole, and only on the application's direct children. If
                    // two windows share the title, the second is searched when nothing succeeded
                    // in the first.
                    const gint windows = atspi_accessible_get_child_count(application, nullptr);
                    for (gint w = 0; w < windows && !done; ++w) {
                        AtspiAccessible* top = atspi_accessible_get_child_at_index(application, w, nullptr);
                        if (!top) continue;
                        gchar* title = atspi_accessible_get_name(top, nullptr);
                        // Starts at depth 1, as a window is already one below the application; the
                        // depth limit thus reaches equally far with and without a window.
                        if (title && window == title) done = findAndAct(top, wanted, act, 1);
                        g_free(title);
                        g_object_unref(top);
                    }
                }
            }
            g_object_unref(application);
        }
        g_object_unref(desktop);
        return done;
    });
}

// Whether the element is named `name` and showing.
bool isNamed(AtspiAccessible* element, const std::string& name) {
    gchar* own = atspi_accessible_get_name(element, nullptr);
    // A name that comes back null never matches. The state is fetched only once the name fits.
    const bool named = own && name == own;
    g_free(own);
    return named && isShowing(element);
}

} // namespace

bool focusElement(pid_t pid, const std::string& name) {
    auto named = [&](AtspiAccessible* element) { return isNamed(element, name); };
    auto focus = [](AtspiAccessible* element) {
        AtspiComponent* component = atspi_accessible_get_component_iface(element);
        if (!component) return false;
        const gboolean done = atspi_component_grab_focus(component, nullptr);
        g_object_unref(component);
        return done == TRUE;
    };
    return inProcess(pid, named, focus);
}

std::optional<std::string> nameStartingWith(pid_t pid, const std::string& prefix, const std::string& window) {
    std::optional<std::string> found;
    // The test itself stores the result, copying the name before it is freed, so the `act` passed
    // below has only to end the search by answering true.
    auto wanted = [&](AtspiAccessible* element) {
        gchar* own = atspi_accessible_get_name(element, nullptr);
        if (own && std::string_view(own).starts_with(prefix) && isShowing(element)) found = std::string(own);
        g_free(own);
        return found.has_value();
    };
    inProcess(pid, wanted, [](AtspiAccessible*) { return true; }, window);
    return found;
}

std::optional<std::string> textOf(pid_t pid, const std::string& name) {
    std::optional<std::string> text;
    auto named = [&](AtspiAccessible* element) { return isNamed(element, name); };
    auto read = [&](AtspiAccessible* element) {
        AtspiText* iface = atspi_accessible_get_text_iface(element);
        if (!iface) return false;
        const gint count = atspi_text_get_character_count(iface, nullptr);
        gchar* all = atspi_text_get_text(iface, 0, count, nullptr);
        // A text that is empty but not null still counts as found: the optional then holds an
        // empty string.
        if (all) text = std::string(all);
        g_free(all);
        g_object_unref(iface);
        return text.has_value();
    };
    inProcess(pid, named, read);
    return text;
}

std::optional<ScreenBox> screenBoxOf(pid_t pid, const std::string& name) {
    std::optional<ScreenBox> box;
    auto named = [&](AtspiAccessible* element) { return isNamed(element, name); };
    auto measure = [&](AtspiAccessible* element) {
        AtspiComponent* component = atspi_accessible_get_component_iface(element);
        if (!component) return false;
        AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
        // An element without area is passed over, and the search goes on to another of the same
        // name. The numbers are copied because the rectangle is freed next.
        if (rect && rect->width > 0 && rect->height > 0) box = ScreenBox{rect->x, rect->y, rect->width, rect->height};
        if (rect) g_free(rect);
        g_object_unref(component);
        return box.has_value();
    };
    inProcess(pid, named, measure);
    return box;
}

bool isButtonNamed(AtspiAccessible* element, const std::string& name) {
    // The role must be exactly this one, so a toggle button or menu item of the same name does not
    // match.
    return atspi_accessible_get_role(element, nullptr) == ATSPI_ROLE_PUSH_BUTTON && isNamed(element, name);
}

bool buttonShows(pid_t pid, const std::string& name, const std::string& window) {
    auto wanted = [&](AtspiAccessible* element) { return isButtonNamed(element, name); };
    return inProcess(pid, wanted, [](AtspiAccessible*) { return true; }, window);
}

bool pressButton(pid_t pid, const std::string& name, const std::string& window) {
    auto wanted = [&](AtspiAccessible* element) { return isButtonNamed(element, name); };
    auto press = [](AtspiAccessible* element) {
        AtspiAction* action = atspi_accessible_get_action_iface(element);
        if (!action) return false;
        GError* error = nullptr;
        // Index 0 is the first action the button offers. The error is collected only to be freed;
        // the returned flag decides.
        const gboolean done = atspi_action_do_action(action, 0, &error);
        if (error) g_error_free(error);
        g_object_unref(action);
        return done == TRUE;
    };
    return inProcess(pid, wanted, press, window);
}

} // namespace quillotte::testing
