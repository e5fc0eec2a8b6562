#include "Platform/Accessibility/AtspiThread.h"

#include "Platform/Accessibility/FocusedTextField.h"

#include <atspi/atspi.h>
#include <dbus/dbus.h>
#include <glib-unix.h>
#include <glib.h>

#include <dlfcn.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <future>
#include <string>
#include <thread>

namespace {
// The accessibility thread's main context, once it has one.
std::atomic<GMainContext*> accessibilityContext{nullptr};

// Whether libatspi has a bus to find the accessibility bus on. Without one
// libatspi hands a null connection to libdbus and never comes back, so its
// set-up is not even started.
bool aBusAnswers() {
    if (const char* direct = std::getenv("AT_SPI_BUS_ADDRESS"); direct && *direct) return true;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* session = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    dbus_error_free(&error);
    if (!session) return false;
    dbus_connection_close(session);
    dbus_connection_unref(session);
    return true;
}
} // namespace

// libatspi hooks each application's own (peer-to-peer) connection into the
// process's default main context, which Qt's main thread iterates: that
// thread would then handle libatspi's messages (events, cache updates) while
// the accessibility thread uses libatspi. Every connection libatspi sets up
// goes to the accessibility thread's context instead. libatspi calls this
// through its symbol table, so the definition here takes the place of its
// own, which does the work.
extern "C" void atspi_dbus_connection_setup_with_g_main(DBusConnection* connection, GMainContext* context) {
    using Setup = void (*)(DBusConnection*, GMainContext*);
    static const Setup libraryOwn =
        reinterpret_cast<Setup>(dlsym(RTLD_NEXT, "atspi_dbus_connection_setup_with_g_main"));
    GMainContext* ours = accessibilityContext.load();
    if (libraryOwn) libraryOwn(connection, ours ? ours : context);
}

namespace quillotte::platform {

struct AtspiThread::Impl {
    AtspiThread* owner = nullptr;
    std::thread thread;
    std::thread::id threadId;
    int wakeFd = -1;

    std::mutex mutex;
    std::deque<Job> jobs;

    // Set once the thread has started libatspi (or failed to).
    std::promise<bool> started;
    std::shared_future<bool> ready = started.get_future().share();

    // The thread's own: the focused element of another process, as the focus
    // events told it, and a search's finding.
    AtspiAccessible* focused = nullptr;
    AtspiAccessible* desktop = nullptr;
    // Its role, readable from any thread under `mutex`.
    std::optional<FieldRole> focusedRole;

    void run() {
        pthread_setname_np(pthread_self(), "accessibility");
        GMainContext* context = g_main_context_new();
        g_main_context_push_thread_default(context);
        accessibilityContext.store(context);
        bool ok = false;
        if (aBusAnswers()) {
            atspi_set_main_context(context);
            const int status = atspi_init();
            ok = status == 0 || status == 1;
            if (ok) hearOnlyWhatIsListenedTo();
        }
        if (ok) listen();

        // One source serves every job, and a source is never dispatched
        // inside its own dispatch: jobs never nest.
        GSource* source = g_unix_fd_source_new(wakeFd, G_IO_IN);
        g_source_set_callback(source, G_SOURCE_FUNC(+[](gint, GIOCondition, gpointer self) -> gboolean {
                                  static_cast<Impl*>(self)->drain();
                                  return G_SOURCE_CONTINUE;
                              }),
                              this, nullptr);
        g_source_attach(source, context);
        started.set_value(ok);
        GMainLoop* loop = g_main_loop_new(context, FALSE);
        ExecutorScope scope(owner);
        g_main_loop_run(loop);
    }

    void drain() {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto n = ::read(wakeFd, &count, sizeof count);
        for (;;) {
            Job job;
            {
                std::lock_guard lock(mutex);
                if (jobs.empty()) return;
                job = std::move(jobs.front());
                jobs.pop_front();
            }
            job();
        }
    }

    // libatspi asks the bus for every application's child, property and
    // state changes, to keep its cache fresh, and keeps a proxy of each
    // element such a change names for as long as its application runs:
    // every element an application shows and takes away again (this one's
    // pages are rebuilt after each dictation) stayed behind, hundreds a
    // dictation, without end. The cache is dropped before each search
    // anyway; only the events listened to below are asked for.
    static void hearOnlyWhatIsListenedTo() {
        DBusConnection* bus = atspi_get_a11y_bus();
        if (!bus) return;
        for (const char* member : {"ChildrenChanged", "PropertyChange", "StateChanged"}) {
            const std::string rule =
                std::string("type='signal',interface='org.a11y.atspi.Event.Object',member='") + member + "'";
            dbus_bus_remove_match(bus, rule.c_str(), nullptr);
        }
    }

    void listen() {
        AtspiEventListener* focus = atspi_event_listener_new(
            +[](AtspiEvent* event, void* self) {
                static_cast<Impl*>(self)->onFocusEvent(event);
                g_boxed_free(ATSPI_TYPE_EVENT, event);
            },
            this, nullptr);
        atspi_event_listener_register(focus, "object:state-changed:focused", nullptr);
        // Only a window of the focused element's own application can take
        // its focus away: another application's windows (this one's pill
        // and pages among them) come and go while the focus stays, and a
        // focus forgotten then is searched for again on the way to the text.
        AtspiEventListener* windows = atspi_event_listener_new(
            +[](AtspiEvent* event, void* self) {
                auto* impl = static_cast<Impl*>(self);
                if (impl->mayHoldTheFocus(event->source)) impl->forgetFocus();
                g_boxed_free(ATSPI_TYPE_EVENT, event);
            },
            this, nullptr);
        atspi_event_listener_register(windows, "window:deactivate", nullptr);
        atspi_event_listener_register(windows, "window:destroy", nullptr);
        // An application that ends (or is killed) sends no focus event: the
        // registry takes it off the desktop. Only the registry's removals
        // are asked for, not those of every element of every application.
        desktop = atspi_get_desktop(0);
        AtspiEventListener* leaving = atspi_event_listener_new(
            +[](AtspiEvent* event, void* self) {
                auto* impl = static_cast<Impl*>(self);
                if (event->source && event->source == impl->desktop) {
                    // The application that left, where the event names it.
                    AtspiAccessible* gone = G_VALUE_HOLDS(&event->any_data, ATSPI_TYPE_ACCESSIBLE)
                                                ? static_cast<AtspiAccessible*>(g_value_get_object(&event->any_data))
                                                : nullptr;
                    if (impl->mayHoldTheFocus(gone)) impl->forgetFocus();
                }
                g_boxed_free(ATSPI_TYPE_EVENT, event);
            },
            this, nullptr);
        atspi_event_listener_register_with_app(leaving, "object:children-changed:remove", nullptr, desktop, nullptr);
    }

    // Whether the element may be (or hold) the focused element: it is of the
    // same application, or either application is not known. Asks no one.
    bool mayHoldTheFocus(AtspiAccessible* element) const {
        if (!focused) return false;
        const AtspiApplication* focusedApp = focused->parent.app;
        const AtspiApplication* elementApp = element ? element->parent.app : nullptr;
        if (!focusedApp || !elementApp || !focusedApp->bus_name || !elementApp->bus_name) return true;
        return std::strcmp(focusedApp->bus_name, elementApp->bus_name) == 0;
    }

    // Called while libatspi dispatches the event: only notes it; whose
    // element it is is asked in a job of its own.
    void onFocusEvent(AtspiEvent* event) {
        if (!event->source) return;
        if (event->detail1 == 0) {
            if (event->source == focused) forgetFocus();
            return;
        }
        auto* source = static_cast<AtspiAccessible*>(g_object_ref(event->source));
        owner->post([this, source] {
            settleFocus(source);
            g_object_unref(source);
        });
    }

    void settleFocus(AtspiAccessible* element) {
        // A focus that moved on since the event is not taken.
        AtspiStateSet* states = atspi_accessible_get_state_set(element);
        const bool still = states && atspi_state_set_contains(states, ATSPI_STATE_FOCUSED) &&
                           !atspi_state_set_contains(states, ATSPI_STATE_DEFUNCT);
        if (states) g_object_unref(states);
        if (!still) return;
        GError* error = nullptr;
        const guint pid = atspi_accessible_get_process_id(element, &error);
        if (error) {
            g_error_free(error);
            return;
        }
        // Our own windows are never a target.
        if (pid == static_cast<guint>(getpid())) return;
        setFocus(element);
    }

    void setFocus(AtspiAccessible* element) {
        if (element) g_object_ref(element);
        if (focused) g_object_unref(focused);
        focused = element;
        const std::optional<FieldRole> role = element ? std::optional(AtspiThread::roleOf(element)) : std::nullopt;
        std::lock_guard lock(mutex);
        focusedRole = role;
    }

    void forgetFocus() {
        if (focused) g_object_unref(focused);
        focused = nullptr;
        std::lock_guard lock(mutex);
        focusedRole.reset();
    }
};

AtspiThread& AtspiThread::shared() {
    // Never destroyed: the loop runs until the process ends.
    static AtspiThread* thread = new AtspiThread();
    return *thread;
}

AtspiThread::AtspiThread() : d(std::make_unique<Impl>()) {
    d->owner = this;
    d->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    d->thread = std::thread([impl = d.get()] { impl->run(); });
    d->threadId = d->thread.get_id();
    d->thread.detach();
}

AtspiThread::~AtspiThread() = default;

void AtspiThread::post(Job job) {
    {
        std::lock_guard lock(d->mutex);
        d->jobs.push_back(std::move(job));
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto n = ::write(d->wakeFd, &one, sizeof one);
}

bool AtspiThread::isCurrent() const { return std::this_thread::get_id() == d->threadId; }

bool AtspiThread::isReady() { return d->ready.get(); }

std::optional<FieldRole> AtspiThread::knownFocusedRole() {
    std::lock_guard lock(d->mutex);
    return d->focusedRole;
}

AtspiAccessible* AtspiThread::focusedElement() {
    if (!d->focused) return nullptr;
    AtspiStateSet* states = atspi_accessible_get_state_set(d->focused);
    const bool still = states && atspi_state_set_contains(states, ATSPI_STATE_FOCUSED) &&
                       !atspi_state_set_contains(states, ATSPI_STATE_DEFUNCT);
    if (states) g_object_unref(states);
    if (!still) {
        d->forgetFocus();
        return nullptr;
    }
    return static_cast<AtspiAccessible*>(g_object_ref(d->focused));
}

void AtspiThread::noteFocusedElement(AtspiAccessible* element) { d->setFocus(element); }

FieldRole AtspiThread::roleOf(AtspiAccessible* element) {
    GError* error = nullptr;
    const AtspiRole role = atspi_accessible_get_role(element, &error);
    if (error) {
        g_error_free(error);
        return FieldRole::other;
    }
    if (role == ATSPI_ROLE_PASSWORD_TEXT) return FieldRole::password;
    if (role != ATSPI_ROLE_ENTRY && role != ATSPI_ROLE_TEXT) return FieldRole::other;
    AtspiStateSet* states = atspi_accessible_get_state_set(element);
    const bool editable = states && atspi_state_set_contains(states, ATSPI_STATE_EDITABLE);
    const bool multiLine = states && atspi_state_set_contains(states, ATSPI_STATE_MULTI_LINE);
    if (states) g_object_unref(states);
    if (!editable) return FieldRole::other;
    if (role == ATSPI_ROLE_TEXT && multiLine) return FieldRole::textArea;
    return FieldRole::textField;
}

} // namespace quillotte::platform
