/*
 * Looks up a widget of another process through AT-SPI by its accessible name and acts on it. Each
 * public call starts again from the desktop, picks the applications whose process id matches, and
 * walks down their showing children until a name is equal. The element found is then asked for the
 * interface the call needs (action, editable text or text), and an element without it gives the
 * same false or empty answer as no element. Nothing but the process id is kept between calls.
 */
#include "Platform/tests/desktop/helpers/support/AtspiTree.h"

#include <atspi/atspi.h>

#include <memory>

namespace quillotte::testing {

namespace {

struct Unref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};
using Ref = std::unique_ptr<AtspiAccessible, Unref>;

bool isShowing(AtspiAccessible* element) {
    AtspiStateSet* states = atspi_accessible_get_state_set(element);
    if (!states) return false;
    const bool showing = atspi_state_set_contains(states, ATSPI_STATE_SHOWING);
    g_object_unref(states);
    return showing;
}

std::string nameOf(AtspiAccessible* element) {
    GError* error = nullptr;
    gchar* name = atspi_accessible_get_name(element, &error);
    if (error) g_error_free(error);
    std::string out = name ? name : "";
    g_free(name);
    return out;
}

// Depth first, the first showing element with the name.
Ref find(AtspiAccessible* element, const std::string& name, int depth) {
    // The element first passed in is at depth 0 and is not compared itself, only what lies below
    // it. The limit ends the descent in a very deep or looping tree.
    if (depth > 40) return nullptr;
    GError* error = nullptr;
    const gint count = atspi_accessible_get_child_count(element, &error);
    if (error) {
        g_error_free(error);
        return nullptr;
    }
    for (gint i = 0; i < count; ++i) {
        Ref child(atspi_accessible_get_child_at_index(element, i, &error));
        if (error) {
            g_error_free(error);
            // GLib wants the error pointer null before the next call that may set it, so one
            // failing child is passed over and the walk goes on.
            error = nullptr;
            continue;
        }
        // A hidden child is skipped with everything below it, so a showing element under a hidden
        // parent is not found.
        if (!child || !isShowing(child.get())) continue;
        if (nameOf(child.get()) == name) return child;
        if (Ref found = find(child.get(), name, depth + 1)) return found;
    }
    return nullptr;
}

Ref findInProcess(pid_t pid, const std::string& name) {
    atspi_init();
    Ref desktop(atspi_get_desktop(0));
    if (!desktop) return nullptr;
    GError* error = nullptr;
    const gint count = atspi_accessible_get_child_count(desktop.get(), &error);
    if (error) {
        g_error_free(error);
        return nullptr;
    }
    for (gint i = 0; i < count; ++i) {
        Ref app(atspi_accessible_get_child_at_index(desktop.get(), i, &error));
        if (error) {
            g_error_free(error);
            error = nullptr;
            continue;
        }
        if (!app) continue;
        const guint owner = atspi_accessible_get_process_id(app.get(), &error);
        if (error) {
            g_error_free(error);
            error = nullptr;
            continue;
        }
        // A matching application without the element does not end the search; a later one of the
        // same process is looked at too.
        if (pid_t(owner) != pid) continue;
        if (Ref found = find(app.get(), name, 0)) return found;
    }
    return nullptr;
}

} // namespace

AtspiTree::AtspiTree(pid_t pid) : pid_(pid) {}

bool AtspiTree::has(const std::string& name) const { return findInProcess(pid_, name) != nullptr; }

bool AtspiTree::press(const std::string& name) const {
    Ref element = findInProcess(pid_, name);
    if (!element) return false;
    AtspiAction* action = atspi_accessible_get_action_iface(element.get());
    if (!action) return false;
    GError* error = nullptr;
    const gboolean done = atspi_action_do_action(action, 0, &error);
    if (error) g_error_free(error);
    g_object_unref(action);
    return done;
}

bool AtspiTree::setText(const std::string& name, const std::string& text) const {
    Ref element = findInProcess(pid_, name);
    if (!element) return false;
    AtspiEditableText* editable = atspi_accessible_get_editable_text_iface(element.get());
    if (!editable) return false;
    GError* error = nullptr;
    const gboolean done = atspi_editable_text_set_text_contents(editable, text.c_str(), &error);
    if (error) g_error_free(error);
    g_object_unref(editable);
    return done;
}

std::optional<std::string> AtspiTree::text(const std::string& name) const {
    Ref element = findInProcess(pid_, name);
    if (!element) return std::nullopt;
    AtspiText* iface = atspi_accessible_get_text_iface(element.get());
    if (!iface) return std::nullopt;
    GError* error = nullptr;
    // The end offset -1 means up to the end of the text. An empty string is returned as such; only
    // missing contents give none.
    gchar* contents = atspi_text_get_text(iface, 0, -1, &error);
    if (error) g_error_free(error);
    g_object_unref(iface);
    if (!contents) return std::nullopt;
    std::string out = contents;
    g_free(contents);
    return out;
}

} // namespace quillotte::testing
