#include "Platform/Workspace/AtspiWorkspace.h"

#include "Platform/Accessibility/AtspiSupport.h"
#include "Platform/Accessibility/AtspiThread.h"

#include <atspi/atspi.h>

#include <unistd.h>

#include <chrono>
#include <string>

namespace quillotte::platform {

namespace {

using Ref = AtspiRef<AtspiAccessible>;

// The caller may be the main thread: an application that does not answer
// within this is passed over.
constexpr int messagingTimeoutMs = 1000;
// How long a caller waits for the fresh answer.
constexpr auto freshAnswerWait = std::chrono::milliseconds(500);

bool isActive(AtspiAccessible* window) {
    // The state may have changed since it was cached; the event that says
    // so may still be on its way.
    atspi_accessible_clear_cache(window);
    const AtspiRef<AtspiStateSet> states(atspi_accessible_get_state_set(window));
    return states && atspi_state_set_contains(states.get(), ATSPI_STATE_ACTIVE) &&
           !atspi_state_set_contains(states.get(), ATSPI_STATE_DEFUNCT);
}

// A window of its application, not an element inside one: a table's cell
// or a list's item can be ACTIVE too.
bool isTopLevel(AtspiAccessible* element) {
    AtspiError error;
    const Ref parent(atspi_accessible_get_parent(element, error.out()));
    if (error || !parent) return false;
    const Ref application(atspi_accessible_get_application(element, error.out()));
    return !error && application && parent.get() == application.get();
}

std::optional<std::int32_t> processOf(AtspiAccessible* element) {
    AtspiError error;
    const guint pid = atspi_accessible_get_process_id(element, error.out());
    if (error || pid == 0 || pid > 0x7fffffff) return std::nullopt;
    return static_cast<std::int32_t>(pid);
}

} // namespace

// On the accessibility thread: the window the last activation event named.
struct AtspiWorkspace::Watch {
    AtspiEventListener* listener = nullptr;
    AtspiAccessible* lastActivated = nullptr;

    void note(AtspiAccessible* window) {
        if (window) g_object_ref(window);
        if (lastActivated) g_object_unref(lastActivated);
        lastActivated = window;
    }

    void start() {
        listener = atspi_event_listener_new(
            +[](AtspiEvent* event, void* self) {
                // Toolkits send either or both; only noted here, while
                // libatspi dispatches the event.
                const bool activated = event->type && std::string(event->type).starts_with("window:activate");
                if (event->source && (activated || event->detail1 != 0)) static_cast<Watch*>(self)->note(event->source);
                g_boxed_free(ATSPI_TYPE_EVENT, event);
            },
            this, nullptr);
        atspi_event_listener_register(listener, "window:activate", nullptr);
        atspi_event_listener_register(listener, "object:state-changed:active", nullptr);
    }

    void stop() {
        if (listener) {
            atspi_event_listener_deregister(listener, "window:activate", nullptr);
            atspi_event_listener_deregister(listener, "object:state-changed:active", nullptr);
            g_object_unref(listener);
        }
        note(nullptr);
    }
};

std::unique_ptr<AtspiWorkspace> AtspiWorkspace::create(DesktopEntryIndex entries) {
    AtspiThread& thread = AtspiThread::shared();
    if (!thread.isReady()) return nullptr;
    auto watch = std::make_unique<Watch>();
    thread.call([&] { watch->start(); });
    return std::unique_ptr<AtspiWorkspace>(new AtspiWorkspace(std::move(entries), std::move(watch)));
}

AtspiWorkspace::AtspiWorkspace(DesktopEntryIndex entries, std::unique_ptr<Watch> watch)
    : entries_(std::move(entries)), watch_(std::move(watch)) {}

AtspiWorkspace::~AtspiWorkspace() {
    AtspiThread::shared().call([this] { watch_->stop(); });
}

struct AtspiWorkspace::Question {
    bool answered = false;
    std::optional<RunningApplication> answer;
};

std::optional<RunningApplication> AtspiWorkspace::frontmostApplication() {
    AtspiThread& thread = AtspiThread::shared();
    if (thread.isCurrent()) return answer();
    std::shared_ptr<Question> question;
    bool asks = false;
    {
        std::lock_guard lock(mutex_);
        question = waiting_;
        if (!question) {
            question = waiting_ = std::make_shared<Question>();
            asks = true;
        }
    }
    // Jobs run in post order, and the destructor's runs after this one: the
    // workspace outlives it.
    if (asks)
        thread.post([this, question] {
            {
                std::lock_guard lock(mutex_);
                if (waiting_ == question) waiting_.reset();
            }
            auto found = answer();
            {
                std::lock_guard lock(mutex_);
                question->answer = std::move(found);
                question->answered = true;
            }
            answered_.notify_all();
        });
    std::unique_lock lock(mutex_);
    if (answered_.wait_for(lock, freshAnswerWait, [&] { return question->answered; })) return question->answer;
    return latest_;
}

std::optional<RunningApplication> AtspiWorkspace::answer() {
    atspi_set_timeout(messagingTimeoutMs, messagingTimeoutMs);
    auto found = frontmostApplicationLocked();
    std::lock_guard lock(mutex_);
    latest_ = found;
    return found;
}

std::optional<RunningApplication> AtspiWorkspace::frontmostApplicationLocked() {
    if (AtspiAccessible* hint = watch_->lastActivated) {
        // Our own process first: its bridge is not asked even for a parent.
        const auto pid = processOf(hint);
        if (pid && *pid != static_cast<std::int32_t>(getpid()) && isTopLevel(hint))
            if (auto application = applicationOfActiveWindow(hint, pid)) return application;
    }
    const Ref desktop(atspi_get_desktop(0));
    if (!desktop) return std::nullopt;
    AtspiError error;
    const int applications = atspi_accessible_get_child_count(desktop.get(), error.out());
    for (int a = 0; !error && a < applications; ++a) {
        const Ref application(atspi_accessible_get_child_at_index(desktop.get(), a, nullptr));
        if (!application) continue;
        const auto pid = processOf(application.get());
        if (!pid || *pid == static_cast<std::int32_t>(getpid())) continue;
        // Windows come and go: the list of them may be old.
        atspi_accessible_clear_cache(application.get());
        AtspiError childError;
        const int windows = atspi_accessible_get_child_count(application.get(), childError.out());
        for (int w = 0; !childError && w < windows; ++w) {
            const Ref window(atspi_accessible_get_child_at_index(application.get(), w, nullptr));
            if (!window) continue;
            if (auto found = applicationOfActiveWindow(window.get(), pid)) {
                watch_->note(window.get());
                return found;
            }
        }
    }
    return std::nullopt;
}

std::optional<RunningApplication> AtspiWorkspace::applicationOfActiveWindow(AtspiAccessible* window,
                                                                            std::optional<std::int32_t> pid) {
    if (!pid || *pid == static_cast<std::int32_t>(getpid())) return std::nullopt;
    if (!isActive(window)) return std::nullopt;
    AtspiError error;
    const Ref application(atspi_accessible_get_application(window, error.out()));
    std::string name;
    if (application && !error)
        name = takeAtspiString(atspi_accessible_get_name(application.get(), error.out())).value_or(std::string());
    if (error) name.clear();
    return entries_.applicationOfWindowClass(name, name, pid);
}

} // namespace quillotte::platform
