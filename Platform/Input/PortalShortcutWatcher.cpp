/*
 * Delivers the key events that the shared portal session queues in one inbox to the caller's
 * handler, on the caller's thread. The inbox joins the session in create, is emptied slice by
 * slice, and leaves the session in the destructor.
 */
#include "Platform/Input/PortalShortcutWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <deque>

namespace quillotte::platform {

namespace {
int sliceMilliseconds(Duration slice) {
    const Int128 ms = slice.count() / (attosecondsPerNanosecond * 1'000'000);
    return int(ms < 0 ? 0 : ms > 60'000 ? 60'000 : ms);
}
} // namespace

tl::expected<std::unique_ptr<PortalShortcutWatcher>, std::string>
PortalShortcutWatcher::create(std::shared_ptr<PortalShortcutSession> session, std::string shortcutId) {
    auto inbox = std::make_shared<PortalShortcutSession::Inbox>();
    inbox->shortcutId = std::move(shortcutId);
    inbox->wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (inbox->wakeFd < 0) return tl::unexpected(std::string("no eventfd"));
    session->add(inbox);
    return std::unique_ptr<PortalShortcutWatcher>(new PortalShortcutWatcher(std::move(session), std::move(inbox)));
}

PortalShortcutWatcher::~PortalShortcutWatcher() {
    // The inbox leaves the session first, since the number of a closed descriptor may soon belong
    // to another file.
    session_->remove(inbox_);
    ::close(inbox_->wakeFd);
}

void PortalShortcutWatcher::runSlice(Duration slice, const Handler& handle) {
    // Swapping empties the queue under a short lock; the handler then runs without it, so nobody
    // queuing an event waits for a slow handler.
    const auto take = [&] {
        std::deque<KeyEvent> events;
        std::lock_guard lock(inbox_->mutex);
        events.swap(inbox_->events);
        return events;
    };
    std::deque<KeyEvent> events = take();
    if (events.empty()) {
        pollfd wake{inbox_->wakeFd, POLLIN, 0};
        if (::poll(&wake, 1, sliceMilliseconds(slice)) > 0) {
            std::uint64_t count = 0;
            [[maybe_unused]] const auto read = ::read(inbox_->wakeFd, &count, sizeof count);
        }
        events = take();
    }
    for (const KeyEvent& event : events) handle(event);
}

} // namespace quillotte::platform
