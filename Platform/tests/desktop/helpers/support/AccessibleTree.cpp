/*
 * Looks up elements in another process's accessible tree by description and reads, presses,
 * focuses or fills them. walk does the traversal on the accessibility thread; actOn narrows it to
 * the first element that matches() accepts and runs one operation there while the reference is
 * held. perform and offers go by action name instead and use walk directly. A match ends the
 * search even if the operation on it fails, so a later element that fits as well is not tried. No
 * element is kept between calls: each call walks the tree afresh from the process id.
 */
#include "Platform/tests/desktop/helpers/support/AccessibleTree.h"

#include "Platform/Accessibility/AtspiThread.h"

#include <atspi/atspi.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <functional>
#include <limits>
#include <utility>

namespace quillotte::testing {

namespace {

// Elements at this depth are still visited, but their children are not fetched.
constexpr int maximumDepth = 40;
// A lookup walks the whole tree, however large (a sheet's lists can be).
constexpr int everyElement = std::numeric_limits<int>::max();

// A missing name and one that cannot be read both give an empty string, so callers need no null
// check.
std::string nameOf(AtspiAccessible* element) {
    gchar* raw = atspi_accessible_get_name(element, nullptr);
    std::string name = raw ? raw : "";
    g_free(raw);
    return name;
}

bool hasState(AtspiAccessible* element, AtspiStateType state) {
    AtspiStateSet* states = atspi_accessible_get_state_set(element);
    if (!states) return false;
    const bool has = atspi_state_set_contains(states, state);
    g_object_unref(states);
    return has;
}

bool matches(AtspiAccessible* element, const std::string& name, const AccessibleElement& wanted) {
    // The name is already at hand, so it is tested before the states and the role, which have to
    // be fetched. The conditions add up: an element must meet each one that is switched on.
    if (wanted.prefix ? name.rfind(wanted.name, 0) != 0 : name != wanted.name) return false;
    if (wanted.showingOnly && !hasState(element, ATSPI_STATE_SHOWING)) return false;
    if (wanted.editableOnly && !hasState(element, ATSPI_STATE_EDITABLE)) return false;
    return !wanted.buttonOnly || atspi_accessible_get_role(element, nullptr) == ATSPI_ROLE_PUSH_BUTTON;
}

// Visits the elements of `pid` depth first, each with its name, on the
// accessibility thread, until `visit` answers true or `limit` elements were
// looked at; only below the top-level window titled `window` when one is
// named. Answers whether `visit` did.
bool walk(pid_t pid, int limit, const std::string& window,
          const std::function<bool(AtspiAccessible*, const std::string&)>& visit) {
    return platform::AtspiThread::shared().call([&]() -> bool {
        atspi_set_timeout(2000, 2000);
        AtspiAccessible* desktop = atspi_get_desktop(0);
        if (!desktop) return false;
        bool done = false;
        // One budget serves the whole call: if the process has two applications on the bus, the
        // second gets what the first left over. Unnamed elements and skipped windows use it up
        // too.
        int budget = limit;
        const gint applications = atspi_accessible_get_child_count(desktop, nullptr);
        for (gint a = 0; a < applications && !done; ++a) {
            AtspiAccessible* application = atspi_accessible_get_child_at_index(desktop, a, nullptr);
            if (!application) continue;
            if (pid_t(atspi_accessible_get_process_id(application, nullptr)) == pid) {
                // Windows come and go: what was cached of the tree may be old.
                atspi_accessible_clear_cache(application);
                std::vector<std::pair<AtspiAccessible*, int>> stack{{application, 0}};
                // The stack releases each entry it pops, and the outer loop releases the
                // application again, so the stack needs a reference of its own.
                g_object_ref(application);
                while (!stack.empty() && !done && budget-- > 0) {
                    auto [element, depth] = stack.back();
                    stack.pop_back();
                    const std::string name = nameOf(element);
                    // With a window named, the application itself (depth 0) is not offered to
                    // `visit`, but its children are still fetched, as they are the windows to
                    // choose from.
                    const bool inWindow = depth > 0 || window.empty();
                    if (depth == 1 && !window.empty() && name != window) {
                        // This entry has already left the stack, so the cleanup after the loop
                        // would not see it; its reference has to go here. Nothing below the window
                        // is pushed.
                        g_object_unref(element);
                        continue;
                    }
                    if (inWindow && visit(element, name)) done = true;
                    const gint children =
                        done || depth >= maximumDepth ? 0 : atspi_accessible_get_child_count(element, nullptr);
                    // Children 0, 1, 2 are pushed as 2, 1, 0, so 0 is popped next and its subtree
                    // is finished before 1 is looked at.
                    for (gint i = children - 1; i >= 0; --i)
                        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(element, i, nullptr))
                            stack.emplace_back(child, depth + 1);
                    g_object_unref(element);
                }
                // Releases what an early stop or a spent budget left unvisited.
                for (auto& left : stack) g_object_unref(left.first);
            }
            g_object_unref(application);
        }
        g_object_unref(desktop);
        return done;
    });
}

// Acts on the first element `wanted` describes; answers what `act` does,
// false when there is none.
bool actOn(pid_t pid, const AccessibleElement& wanted, const std::function<bool(AtspiAccessible*)>& act) {
    bool acted = false;
    walk(pid, everyElement, wanted.window, [&](AtspiAccessible* element, const std::string& name) {
        if (!matches(element, name, wanted)) return false;
        acted = act(element);
        // True even when `act` failed, which ends the walk. The outcome travels in `acted`, as the
        // result of walk would only say that a match existed.
        return true;
    });
    return acted;
}

std::optional<ScreenBox> boxOf(AtspiAccessible* element) {
    AtspiComponent* component = atspi_accessible_get_component_iface(element);
    if (!component) return std::nullopt;
    std::optional<ScreenBox> box;
    AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
    // An element without area yields no box, which keeps press() from clicking at a point that
    // belongs to nothing.
    if (rect && rect->width > 0 && rect->height > 0) box = ScreenBox{rect->x, rect->y, rect->width, rect->height};
    g_free(rect);
    g_object_unref(component);
    return box;
}

bool clickCentreOf(const ScreenBox& box) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    // The pointer moves first, because the button events carry no position and land where it is.
    // Screen -1 means the one the pointer is on. A box at x 100 and 51 wide gives 125, as the
    // division drops the half.
    XTestFakeMotionEvent(display, -1, box.x + box.width / 2, box.y + box.height / 2, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    // Waits until the server has processed the events before the connection closes. The true below
    // says they were sent, not that the control reacted.
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

} // namespace

AccessibleElement AccessibleElement::button(std::string name, std::string window) {
    AccessibleElement element(std::move(name));
    // Makes matches() check the role, so a label with the same text as the button is passed over.
    element.buttonOnly = true;
    element.window = std::move(window);
    return element;
}

AccessibleElement AccessibleElement::field(std::string name, std::string window) {
    AccessibleElement element(std::move(name));
    // Asks for the editable state rather than a role, so a label that shares the field's name is
    // passed over, and so is a read-only field.
    element.editableOnly = true;
    element.window = std::move(window);
    return element;
}

AccessibleTree::AccessibleTree(pid_t pid) : pid_(pid) {}

std::vector<std::string> AccessibleTree::names(int limit) const {
    std::vector<std::string> names;
    walk(pid_, limit, {}, [&](AtspiAccessible*, const std::string& name) {
        if (!name.empty()) names.push_back(name);
        // Never stops the walk, which runs to the end of the tree or to the limit. The limit
        // counts elements looked at, named or not, so the list can be shorter.
        return false;
    });
    return names;
}

bool AccessibleTree::has(const AccessibleElement& element) const {
    return actOn(pid_, element, [](AtspiAccessible*) { return true; });
}

bool AccessibleTree::press(const AccessibleElement& element) const {
    bool offersAction = false;
    std::optional<ScreenBox> box;
    const bool pressed = actOn(pid_, element, [&](AtspiAccessible* found) {
        if (AtspiAction* action = atspi_accessible_get_action_iface(found)) {
            offersAction = atspi_action_get_n_actions(action, nullptr) > 0;
            const bool done = offersAction && atspi_action_do_action(action, 0, nullptr);
            g_object_unref(action);
            // An offered action settles the matter even if it fails: the answer is then false and
            // no click follows. Only an element that offers none gets as far as the box.
            if (offersAction) return done;
        }
        box = boxOf(found);
        return false;
    });
    // The box is also empty when nothing matched or the match has no area; both give false.
    if (pressed || offersAction || !box) return pressed;
    // Without an action of its own: a click at its centre, on the test's
    // thread (the accessibility thread is not for Xlib).
    return clickCentreOf(*box);
}

namespace {

// The index of the action named `name` that `element` offers, or -1.
gint actionIndex(AtspiAccessible* element, const std::string& name) {
    AtspiAction* action = atspi_accessible_get_action_iface(element);
    if (!action) return -1;
    gint found = -1;
    const gint count = atspi_action_get_n_actions(action, nullptr);
    // Stops at the first action of that name. Index 0 is a valid answer, so callers compare with
    // zero instead of testing for truth.
    for (gint i = 0; i < count && found < 0; ++i) {
        gchar* raw = atspi_action_get_action_name(action, i, nullptr);
        if (raw && name == raw) found = i;
        g_free(raw);
    }
    g_object_unref(action);
    return found;
}

} // namespace

bool AccessibleTree::perform(const std::string& action) const {
    bool done = false;
    walk(pid_, everyElement, {}, [&](AtspiAccessible* element, const std::string&) {
        if (!hasState(element, ATSPI_STATE_SHOWING)) return false;
        const gint index = actionIndex(element, action);
        if (index < 0) return false;
        // actionIndex has released the interface it used, so it is fetched again here and may by
        // now be gone, which counts as not done.
        AtspiAction* iface = atspi_accessible_get_action_iface(element);
        done = iface && atspi_action_do_action(iface, index, nullptr);
        if (iface) g_object_unref(iface);
        // The first showing element that offers the action ends the search, whether or not the
        // action succeeded.
        return true;
    });
    return done;
}

bool AccessibleTree::offers(const std::string& action) const {
    // The visitor does nothing but test, so the result of walk is itself the answer.
    return walk(pid_, everyElement, {}, [&](AtspiAccessible* element, const std::string&) {
        return hasState(element, ATSPI_STATE_SHOWING) && actionIndex(element, action) >= 0;
    });
}

bool AccessibleTree::focus(const AccessibleElement& element) const {
    return actOn(pid_, element, [](AtspiAccessible* found) {
        AtspiComponent* component = atspi_accessible_get_component_iface(found);
        if (!component) return false;
        const gboolean done = atspi_component_grab_focus(component, nullptr);
        g_object_unref(component);
        return done == TRUE;
    });
}

bool AccessibleTree::setText(const AccessibleElement& element, const std::string& text) const {
    return actOn(pid_, element, [&](AtspiAccessible* found) {
        AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(found);
        if (!editable) return false;
        // Replaces the whole contents rather than inserting. The text goes over as a C string, so
        // it ends at the first null character.
        const gboolean done = atspi_editable_text_set_text_contents(editable, text.c_str(), nullptr);
        g_object_unref(editable);
        return done == TRUE;
    });
}

std::optional<std::string> AccessibleTree::text(const AccessibleElement& element) const {
    std::optional<std::string> text;
    actOn(pid_, element, [&](AtspiAccessible* found) {
        AtspiText* iface = atspi_accessible_get_text_iface(found);
        if (!iface) return false;
        const gint count = atspi_text_get_character_count(iface, nullptr);
        gchar* all = atspi_text_get_text(iface, 0, count, nullptr);
        // An empty text is still an answer, an optional holding an empty string. The optional
        // stays empty when nothing matched, the match has no text interface or the read gave null.
        if (all) text = std::string(all);
        g_free(all);
        g_object_unref(iface);
        return text.has_value();
    });
    return text;
}

std::optional<std::string> AccessibleTree::name(const AccessibleElement& element) const {
    std::optional<std::string> name;
    actOn(pid_, element, [&](AtspiAccessible* found) {
        // Gives the full name, which tells the caller more than it asked with when the description
        // holds only a prefix.
        name = nameOf(found);
        return true;
    });
    return name;
}

// Has three answers: empty when nothing matched, otherwise true or false. Callers must test the
// value and not the optional, since one that holds false still counts as true in a condition.
std::optional<bool> AccessibleTree::isEnabled(const AccessibleElement& element) const {
    std::optional<bool> enabled;
    actOn(pid_, element, [&](AtspiAccessible* found) {
        enabled = hasState(found, ATSPI_STATE_ENABLED);
        return true;
    });
    return enabled;
}

std::optional<ScreenBox> AccessibleTree::screenBox(const AccessibleElement& element) const {
    std::optional<ScreenBox> box;
    actOn(pid_, element, [&](AtspiAccessible* found) {
        // The numbers are a snapshot in screen coordinates; a window that moves afterwards leaves
        // them out of date.
        box = boxOf(found);
        return box.has_value();
    });
    return box;
}

} // namespace quillotte::testing
