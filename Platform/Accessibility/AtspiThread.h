#pragma once

#include "DictationCore/Concurrency/Executor.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>

struct _AtspiAccessible;

namespace quillotte::platform {

enum class FieldRole;

// The one thread that talks to libatspi, which is not thread-safe. It runs a
// GLib main loop on a private context, which libatspi uses for all of its
// D-Bus traffic (atspi_set_main_context): no other loop, Qt's on the main
// thread least of all, dispatches it, and the events that keep libatspi's
// cache fresh arrive. Jobs run one at a time in post order, never one inside
// another (a call that waits for an application's reply does not run the
// next job).
//
// It also follows the keyboard focus through focus events, so that the
// focused element is known without walking every application's tree.
//
// Every AtspiAccessible and AT-SPI interface object is made, used and let go
// on this thread only.
class AtspiThread final : public SerialExecutor {
public:
    // The process's one accessibility thread, started on first use; it runs
    // until the process ends.
    static AtspiThread& shared();

    void post(Job job) override;
    bool isCurrent() const override;

    // Runs `work` on the thread and waits for its result; at once when
    // called on the thread. Blocks the caller: never from the main executor.
    template <class F>
    std::invoke_result_t<F&> call(F work);

    // libatspi started: a session bus and the accessibility bus answered.
    bool isReady();

    // --- The focus, as the focus events tell it ---
    // Any thread, never blocks: the role of the element that has the
    // keyboard focus, or none while it is not known.
    std::optional<FieldRole> knownFocusedRole();
    // On the thread: the element with the keyboard focus (of another
    // process), with a reference for the caller; null while it is not known.
    _AtspiAccessible* focusedElement();
    // On the thread: a search found the focused element (null: none).
    void noteFocusedElement(_AtspiAccessible* element);
    // On the thread: the role of a field as its toolkit reports it.
    static FieldRole roleOf(_AtspiAccessible* element);

    AtspiThread(const AtspiThread&) = delete;
    AtspiThread& operator=(const AtspiThread&) = delete;

    struct Impl;

private:
    AtspiThread();
    ~AtspiThread() override;
    std::unique_ptr<Impl> d;
};

template <class F>
std::invoke_result_t<F&> AtspiThread::call(F work) {
    using R = std::invoke_result_t<F&>;
    if (isCurrent()) return work();
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::conditional_t<std::is_void_v<R>, bool, std::optional<R>> result{};
    post([&] {
        if constexpr (std::is_void_v<R>) {
            work();
        } else {
            result.emplace(work());
        }
        std::lock_guard lock(mutex);
        finished = true;
        done.notify_one();
    });
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished; });
    if constexpr (!std::is_void_v<R>) return std::move(*result);
}

} // namespace quillotte::platform
