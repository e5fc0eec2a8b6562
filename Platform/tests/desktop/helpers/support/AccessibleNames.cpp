/*
 * Reads the names in another process's accessible tree and presses an element by name. The entry
 * points go through walk, which visits elements on the accessibility thread with an explicit stack
 * and stops when the visitor answers true or the limit is used up. Names match whether or not the
 * element is showing. Pressing tries the element's own action during the walk and leaves the
 * fallback click until after it, on the calling thread.
 */
#include "Platform/tests/desktop/helpers/support/AccessibleNames.h"

#include "Platform/Accessibility/AtspiThread.h"

#include <atspi/atspi.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <functional>
#include <optional>

namespace quillotte::testing {

namespace {

// Walks the elements of `pid` until `visit` answers true (that element is
// then handed to `found`, still referenced).
void walk(pid_t pid, int limit, const std::function<bool(AtspiAccessible*, const std::string&)>& visit) {
    platform::AtspiThread::shared().call([&] {
        // The values are in milliseconds: a call to a process that does not answer fails after
        // about two seconds.
        atspi_set_timeout(2000, 2000);
        AtspiAccessible* desktop = atspi_get_desktop(0);
        if (!desktop) return 0;
        const int apps = atspi_accessible_get_child_count(desktop, nullptr);
        int budget = limit;
        bool done = false;
        for (int a = 0; a < apps && !done; ++a) {
            AtspiAccessible* app = atspi_accessible_get_child_at_index(desktop, a, nullptr);
            if (!app) continue;
            if (pid_t(atspi_accessible_get_process_id(app, nullptr)) == pid) {
                atspi_accessible_clear_cache(app);
                std::vector<AtspiAccessible*> stack{app};
                // The stack owns one reference per entry and the outer loop owns another to the
                // application; without this one it would be released twice.
                g_object_ref(app);
                while (!stack.empty() && budget-- > 0 && !done) {
                    AtspiAccessible* e = stack.back();
                    stack.pop_back();
                    gchar* raw = atspi_accessible_get_name(e, nullptr);
                    const std::string name = raw ? raw : "";
                    g_free(raw);
                    if (visit(e, name)) done = true;
                    const int n = done ? 0 : atspi_accessible_get_child_count(e, nullptr);
                    // Pushed last to first, so that the first child is popped next and the order
                    // stays depth first.
                    for (int i = n - 1; i >= 0; --i)
                        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(e, i, nullptr))
                            stack.push_back(child);
                    g_object_unref(e);
                }
                // Entries remain when the visitor stopped early or the budget ran out, and their
                // references are still owned here.
                for (AtspiAccessible* left : stack) g_object_unref(left);
            }
            g_object_unref(app);
        }
        g_object_unref(desktop);
        return 0;
    });
}

} // namespace

std::vector<std::string> accessibleNamesOf(pid_t pid, int limit) {
    std::vector<std::string> names;
    walk(pid, limit, [&](AtspiAccessible*, const std::string& name) {
        if (!name.empty()) names.push_back(name);
        return false;
    });
    return names;
}

bool hasAccessibleName(pid_t pid, const std::string& name, bool prefix) {
    bool found = false;
    walk(pid, 5000, [&](AtspiAccessible*, const std::string& n) {
        // Searching backwards from position 0 tests the start alone: for "Save", the name "Save
        // as" gives 0 and matches, while "Auto Save" gives npos.
        found = prefix ? n.rfind(name, 0) == 0 : n == name;
        return found;
    });
    return found;
}

bool pressAccessible(pid_t pid, const std::string& name) {
    bool pressed = false;
    std::optional<AtspiRect> extents;
    walk(pid, 5000, [&](AtspiAccessible* e, const std::string& n) {
        if (n != name) return false;
        if (AtspiAction* action = atspi_accessible_get_action_iface(e)) {
            pressed = atspi_action_get_n_actions(action, nullptr) > 0 && atspi_action_do_action(action, 0, nullptr);
            g_object_unref(action);
        }
        // Also reached when an action was offered but failed, so the click serves as a second try
        // too.
        if (!pressed)
            if (AtspiComponent* component = atspi_accessible_get_component_iface(e)) {
                if (AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr)) {
                    // Copied by value, since the rectangle is freed before the click is made.
                    if (rect->width > 0 && rect->height > 0) extents = *rect;
                    g_free(rect);
                }
                g_object_unref(component);
            }
        return true;
    });
    if (pressed || !extents) return pressed;
    // Without an action of its own: a click at its centre.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XTestFakeMotionEvent(display, -1, extents->x + extents->width / 2, extents->y + extents->height / 2, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

} // namespace quillotte::testing
