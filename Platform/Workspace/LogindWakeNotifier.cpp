/*
 * Turns logind's PrepareForSleep signal into a call of the wake handler. create() opens the system
 * bus, adds the match and then starts the loop's thread, which delivers the signal to
 * onPrepareForSleep. A message that says sleep has ended, and whose sender checks out, goes on to
 * woke(), which runs the handler on that same thread. The loop's mutex guards the bus and its
 * slot, the notifier's own mutex guards the handler.
 */
#include "Platform/Workspace/LogindWakeNotifier.h"

#include "Platform/Workspace/SdBusLoop.h"

#include <systemd/sd-bus.h>

#include <cstring>

namespace quillotte::platform {

namespace {
constexpr const char* logindName = "org.freedesktop.login1";
constexpr const char* logindPath = "/org/freedesktop/login1";
constexpr const char* managerInterface = "org.freedesktop.login1.Manager";
} // namespace

// Handed to the bus as user data, so it sits on the heap at a fixed address and must outlive the
// slot.
struct LogindWakeNotifier::Watch {
    LogindWakeNotifier* owner = nullptr;
    sd_bus_slot* slot = nullptr;
};

namespace {

// Whether the message came from the current owner of logind's name.
bool fromLogind(sd_bus_message* message) {
    const char* sender = sd_bus_message_get_sender(message);
    if (!sender) return false;
    sd_bus* bus = sd_bus_message_get_bus(message);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    bool matches = false;
    // A signal carries its sender's unique connection name, not the well-known one, so the name's
    // owner is looked up and the two are compared. A failed call leaves matches false and the
    // signal is dropped.
    if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "GetNameOwner", &error, &reply, "s", logindName) >= 0) {
        const char* owner = nullptr;
        if (sd_bus_message_read(reply, "s", &owner) >= 0 && owner) matches = std::strcmp(owner, sender) == 0;
    }
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    return matches;
}

} // namespace

// The bus callback, a friend of the notifier.
struct LogindWakeSignal {
    static int onPrepareForSleep(sd_bus_message* message, void* user, sd_bus_error*) {
        int sleeping = 1;
        if (sd_bus_message_read(message, "b", &sleeping) < 0) return 0;
        if (sleeping) return 0;
        if (!fromLogind(message)) return 0;
        static_cast<LogindWakeNotifier::Watch*>(user)->owner->woke();
        return 0;
    }
};

LogindWakeNotifier::LogindWakeNotifier() = default;

tl::expected<std::unique_ptr<LogindWakeNotifier>, std::string> LogindWakeNotifier::create() {
    auto opened = SdBusLoop::open(SdBusLoop::Bus::system);
    if (!opened) return tl::unexpected(opened.error());
    std::unique_ptr<LogindWakeNotifier> notifier(new LogindWakeNotifier());
    notifier->watch_ = std::make_unique<Watch>();
    notifier->watch_->owner = notifier.get();
    const int r = sd_bus_match_signal((*opened)->bus(), &notifier->watch_->slot, logindName, logindPath,
                                      managerInterface, "PrepareForSleep", LogindWakeSignal::onPrepareForSleep, notifier->watch_.get());
    // loop_ is still empty here, so the notifier's destructor does nothing and opened closes the
    // bus.
    if (r < 0) return tl::unexpected(std::string("could not watch logind: ") + std::strerror(-r));
    notifier->loop_ = std::move(*opened);
    notifier->loop_->start();
    return notifier;
}

LogindWakeNotifier::~LogindWakeNotifier() {
    if (loop_) {
        {
            // Dropping the slot touches the bus, so it needs the loop's mutex. The lock must end
            // before loop_.reset(), which joins a thread that may be waiting for that same mutex.
            std::lock_guard lock(loop_->mutex());
            if (watch_ && watch_->slot) sd_bus_slot_unref(watch_->slot);
        }
        loop_.reset();
    }
}

void LogindWakeNotifier::setWakeHandler(std::function<void()> handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void LogindWakeNotifier::woke() {
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        // Copied so that the handler runs without mutex_ held and may itself call
        // setWakeHandler(), which would otherwise deadlock. A handler replaced at this moment can
        // still run once more.
        handler = handler_;
    }
    if (handler) handler();
}

} // namespace quillotte::platform
