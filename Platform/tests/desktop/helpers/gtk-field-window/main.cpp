// The GTK 3 twin of the Qt field window, for the accessibility tests of
// toolkits that count text offsets in code points:
//   quillotte-test-gtk-field-window [--text T] [--cursor N] [--select START LENGTH]
//                                   [--password] [--multiline] [--edit-menu] [--pin-caret]
//                                   [--slow-keys MS] [--app-name NAME]
// --pin-caret makes a field whose caret goes back to the start whenever it
// moves (one that will not take the caret). --slow-keys makes the window
// spend MS milliseconds on every key press, as a busy application does: it
// reads the events after them (and the key map) that much later. --app-name
// gives the application the name the accessibility bus shows for it (its
// program name; empty for none). Positions are in UTF-16 units, as for the Qt window; the window converts
// them to GTK's code points. Prints "ready <window id>" once the field is
// shown with its text, caret and focus. A "state <n>" line on standard
// input is answered with the field's own view,
// "state <n> <start> <end> <caret> <text>", offsets in UTF-16 units and the
// text's UTF-8 bytes in hex; an "active <n>" line with "active <n> 1" while
// the window is the active one (it has the keyboard focus), else
// "active <n> 0" (the asker's number <n> tells a late answer from the one
// it waits for). Runs until it is terminated or its standard input closes.
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Field {
    GtkWidget* window = nullptr;
    GtkWidget* entry = nullptr; // a GtkEntry, or
    GtkTextBuffer* buffer = nullptr; // the GtkTextView's buffer
    std::string pendingInput;
};

long utf16UnitsOf(const char* text, long codePoints) {
    long units = 0;
    const char* p = text;
    for (long i = 0; i < codePoints && *p; ++i, p = g_utf8_next_char(p)) units += g_utf8_get_char(p) > 0xFFFF ? 2 : 1;
    return units;
}

long codePointsOf(const char* text, long utf16Units) {
    long units = 0, index = 0;
    for (const char* p = text; *p && units < utf16Units; p = g_utf8_next_char(p), ++index)
        units += g_utf8_get_char(p) > 0xFFFF ? 2 : 1;
    return index;
}

std::string hex(const char* text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        out += digits[*p >> 4];
        out += digits[*p & 15];
    }
    return out.empty() ? "-" : out;
}

void printState(const Field& field, const std::string& question) {
    gchar* text = nullptr;
    long start = 0, end = 0, caret = 0;
    if (field.entry) {
        text = g_strdup(gtk_entry_get_text(GTK_ENTRY(field.entry)));
        gint s = 0, e = 0;
        caret = gtk_editable_get_position(GTK_EDITABLE(field.entry));
        if (gtk_editable_get_selection_bounds(GTK_EDITABLE(field.entry), &s, &e)) {
            start = s;
            end = e;
        } else {
            start = end = caret;
        }
    } else {
        GtkTextIter first, last, s, e, insert;
        gtk_text_buffer_get_bounds(field.buffer, &first, &last);
        text = gtk_text_buffer_get_text(field.buffer, &first, &last, TRUE);
        gtk_text_buffer_get_iter_at_mark(field.buffer, &insert, gtk_text_buffer_get_insert(field.buffer));
        caret = gtk_text_iter_get_offset(&insert);
        gtk_text_buffer_get_selection_bounds(field.buffer, &s, &e);
        start = gtk_text_iter_get_offset(&s);
        end = gtk_text_iter_get_offset(&e);
    }
    std::printf("state %s %ld %ld %ld %s\n", question.c_str(), utf16UnitsOf(text, start), utf16UnitsOf(text, end),
                utf16UnitsOf(text, caret), hex(text).c_str());
    std::fflush(stdout);
    g_free(text);
}

gboolean onInput(gint fd, GIOCondition, gpointer data) {
    auto* field = static_cast<Field*>(data);
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }
    field->pendingInput.append(buffer, static_cast<size_t>(n));
    for (size_t newline; (newline = field->pendingInput.find('\n')) != std::string::npos;) {
        const std::string line = field->pendingInput.substr(0, newline);
        field->pendingInput.erase(0, newline + 1);
        if (line.rfind("state ", 0) == 0) printState(*field, line.substr(6));
        if (line.rfind("active ", 0) == 0) {
            std::printf("active %s %d\n", line.c_str() + 7, gtk_window_is_active(GTK_WINDOW(field->window)) ? 1 : 0);
            std::fflush(stdout);
        }
    }
    return G_SOURCE_CONTINUE;
}

void copySelection(GtkMenuItem*, gpointer data) {
    auto* field = static_cast<Field*>(data);
    if (field->entry) {
        gtk_editable_copy_clipboard(GTK_EDITABLE(field->entry));
    } else {
        gtk_text_buffer_copy_clipboard(field->buffer, gtk_clipboard_get(GDK_SELECTION_CLIPBOARD));
    }
}

// The caret goes back to the start as soon as anything moves it.
void pinCaret(GObject*, GParamSpec*, gpointer data) {
    auto* field = static_cast<Field*>(data);
    static bool pinning = false;
    if (pinning) return;
    pinning = true;
    if (field->entry) {
        if (gtk_editable_get_position(GTK_EDITABLE(field->entry)) != 0)
            gtk_editable_set_position(GTK_EDITABLE(field->entry), 0);
    } else {
        GtkTextIter start;
        gtk_text_buffer_get_start_iter(field->buffer, &start);
        gtk_text_buffer_place_cursor(field->buffer, &start);
    }
    pinning = false;
}

gboolean announce(gpointer data) {
    auto* window = static_cast<GtkWidget*>(data);
    // A window on a Wayland compositor has no X window id: 0 stands for it.
    GdkWindow* shown = gtk_widget_get_window(window);
    const unsigned long id = GDK_IS_X11_WINDOW(shown) ? gdk_x11_window_get_xid(shown) : 0;
    std::printf("ready %lu\n", id);
    std::fflush(stdout);
    return G_SOURCE_REMOVE;
}

gboolean slowKey(GtkWidget*, GdkEventKey*, gpointer milliseconds) {
    g_usleep(static_cast<gulong>(GPOINTER_TO_UINT(milliseconds)) * 1000);
    return FALSE;
}

} // namespace

int main(int argc, char** argv) {
    // The desktop's own backend: X11, or Wayland in the Wayland desktop.
    const char* session = std::getenv("QUILLOTTE_DESKTOP_SESSION");
    gdk_set_allowed_backends(session && std::strcmp(session, "wayland") == 0 ? "wayland" : "x11");
    // Before GTK takes the program's own name for it.
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--app-name")) g_set_prgname(argv[i + 1]);
    gtk_init(&argc, &argv);
    const char* text = "";
    long cursor = -1, selectStart = -1, selectLength = 0;
    bool password = false, multiline = false, editMenu = false, pin = false;
    unsigned slowKeys = 0;
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (!std::strcmp(a, "--text") && i + 1 < argc) text = argv[++i];
        else if (!std::strcmp(a, "--cursor") && i + 1 < argc) cursor = std::atol(argv[++i]);
        else if (!std::strcmp(a, "--select") && i + 2 < argc) {
            selectStart = std::atol(argv[++i]);
            selectLength = std::atol(argv[++i]);
        } else if (!std::strcmp(a, "--password")) password = true;
        else if (!std::strcmp(a, "--multiline")) multiline = true;
        else if (!std::strcmp(a, "--edit-menu")) editMenu = true;
        else if (!std::strcmp(a, "--pin-caret")) pin = true;
        else if (!std::strcmp(a, "--slow-keys") && i + 1 < argc) slowKeys = static_cast<unsigned>(std::atol(argv[++i]));
        else if (!std::strcmp(a, "--app-name") && i + 1 < argc)
            ++i;
    }
    // Focusing an entry would otherwise select all of it.
    g_object_set(gtk_settings_get_default(), "gtk-entry-select-on-focus", FALSE, nullptr);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "Quillotte test field");
    gtk_window_set_default_size(GTK_WINDOW(window), 400, 120);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    if (slowKeys > 0) g_signal_connect(window, "key-press-event", G_CALLBACK(slowKey), GUINT_TO_POINTER(slowKeys));
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window), box);

    Field field;
    field.window = window;
    GtkWidget* widget = nullptr;
    if (multiline) {
        widget = gtk_text_view_new();
        field.buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(widget));
        gtk_text_buffer_set_text(field.buffer, text, -1);
    } else {
        widget = gtk_entry_new();
        field.entry = widget;
        if (password) gtk_entry_set_visibility(GTK_ENTRY(widget), FALSE);
        gtk_entry_set_text(GTK_ENTRY(widget), text);
    }
    if (editMenu) {
        GtkWidget* bar = gtk_menu_bar_new();
        GtkWidget* edit = gtk_menu_item_new_with_mnemonic("_Edit");
        GtkWidget* menu = gtk_menu_new();
        GtkWidget* copy = gtk_menu_item_new_with_mnemonic("_Copy");
        g_signal_connect(copy, "activate", G_CALLBACK(copySelection), &field);
        gtk_menu_shell_append(GTK_MENU_SHELL(menu), copy);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(edit), menu);
        gtk_menu_shell_append(GTK_MENU_SHELL(bar), edit);
        gtk_box_pack_start(GTK_BOX(box), bar, FALSE, FALSE, 0);
    }
    gtk_box_pack_start(GTK_BOX(box), widget, TRUE, TRUE, 0);
    gtk_widget_show_all(window);
    gtk_widget_grab_focus(widget);

    const long length = g_utf8_strlen(text, -1);
    const long start = selectStart >= 0 ? codePointsOf(text, selectStart) : cursor >= 0 ? codePointsOf(text, cursor) : length;
    const long end = selectStart >= 0 ? codePointsOf(text, selectStart + selectLength) : start;
    if (field.entry) {
        if (start == end) gtk_editable_set_position(GTK_EDITABLE(field.entry), static_cast<gint>(start));
        else gtk_editable_select_region(GTK_EDITABLE(field.entry), static_cast<gint>(start), static_cast<gint>(end));
    } else {
        GtkTextIter s, e;
        gtk_text_buffer_get_iter_at_offset(field.buffer, &s, static_cast<gint>(start));
        gtk_text_buffer_get_iter_at_offset(field.buffer, &e, static_cast<gint>(end));
        // The caret (insert mark) at the end, as Qt puts it.
        gtk_text_buffer_select_range(field.buffer, &e, &s);
    }

    if (pin) {
        if (field.entry) g_signal_connect(field.entry, "notify::cursor-position", G_CALLBACK(pinCaret), &field);
        else g_signal_connect(field.buffer, "notify::cursor-position", G_CALLBACK(pinCaret), &field);
    }

    g_unix_fd_add(STDIN_FILENO, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), onInput, &field);
    g_idle_add(announce, window);
    gtk_main();
    return 0;
}
