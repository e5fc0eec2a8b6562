#include "Platform/tests/desktop/helpers/support/AccessibleControls.h"

#include "Platform/Accessibility/AtspiThread.h"

#include <atspi/atspi.h>

#include <functional>

namespace quillotte::testing {

namespace {

constexpr int maximumDepth = 40;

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
    if (wanted(element)) return act(element);
    if (depth >= maximumDepth) return false;
    const gint count = atspi_accessible_get_child_count(element, nullptr);
    for (gint i = 0; i < count; ++i) {
        AtspiAccessible* child = atspi_accessible_get_child_at_index(element, i, nullptr);
        if (!child) continue;
        const bool done = findAndAct(child, wanted, act, depth + 1);
        g_object_unref(child);
        if (done) return true;
    }
    return false;
}

bool inProcess(pid_t pid, const std::function<bool(AtspiAccessible*)>& wanted,
               const std::function<bool(AtspiAccessible*)>& act) {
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
                done = findAndAct(application, wanted, act, 0);
            }
            g_object_unref(application);
        }
        g_object_unref(desktop);
        return done;
    });
}

} // namespace

bool pressButton(pid_t pid, const std::string& name) {
    auto wanted = [&](AtspiAccessible* element) {
        if (atspi_accessible_get_role(element, nullptr) != ATSPI_ROLE_PUSH_BUTTON) return false;
        gchar* own = atspi_accessible_get_name(element, nullptr);
        const bool named = own && name == own;
        g_free(own);
        return named && isShowing(element);
    };
    auto press = [](AtspiAccessible* element) {
        AtspiAction* action = atspi_accessible_get_action_iface(element);
        if (!action) return false;
        GError* error = nullptr;
        const gboolean done = atspi_action_do_action(action, 0, &error);
        if (error) g_error_free(error);
        g_object_unref(action);
        return done == TRUE;
    };
    return inProcess(pid, wanted, press);
}

} // namespace quillotte::testing
