/*
 * Claims a well-known name on the session bus and turns the outcome into a Claim: the first start
 * keeps the bus loop and serves two methods, a later one calls one of them on the holder. An
 * incoming call runs from the vtable through SingleInstanceMethods::answer to reopened(), which
 * runs the handler. handler_ is shared between setting and calling it, so mutex_ guards it. What a
 * later start asks for has to be set before claim(), which picks the method to call.
 */
#include "Platform/Workspace/DBusSingleInstance.h"

#include "Platform/Log/Logger.h"
#include "Platform/Workspace/SdBusLoop.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

namespace quillotte::platform {

namespace {

const Logger& log() {
    static const Logger logger("app");
    return logger;
}

// A running copy answers at once; one that hangs is not waited for long.
constexpr std::uint64_t answerTimeoutMicroseconds = 5'000'000;

// "process 1234 (name)" of the name's owner, as the bus tells it.
std::string ownerOf(sd_bus* bus, const std::string& name) {
    sd_bus_creds* creds = nullptr;
    if (sd_bus_get_name_creds(bus, name.c_str(), SD_BUS_CREDS_PID | SD_BUS_CREDS_COMM, &creds) < 0)
        return "a process the bus does not name";
    pid_t pid = 0;
    const char* command = nullptr;
    std::string owner = "a process the bus does not name";
    if (sd_bus_creds_get_pid(creds, &pid) >= 0) {
        owner = "process " + std::to_string(pid);
        // The command string belongs to creds, so it is copied into owner before the unref. When
        // the bus tells the process but not the command, the result is just "process 1234".
        if (sd_bus_creds_get_comm(creds, &command) >= 0 && command) owner += std::string(" (") + command + ")";
    }
    sd_bus_creds_unref(creds);
    return owner;
}

} // namespace

// sd-bus hands this object's address to the callbacks, so it must not move or go away while the
// slot is registered.
struct DBusSingleInstance::Served {
    DBusSingleInstance* owner = nullptr;
    sd_bus_slot* slot = nullptr;
};

// The served methods, a friend of the instance.
struct SingleInstanceMethods {
    static int onReopen(sd_bus_message* message, void* user, sd_bus_error*) { return answer(message, user, false); }
    static int onShowSettings(sd_bus_message* message, void* user, sd_bus_error*) {
        return answer(message, user, true);
    }
    static int answer(sd_bus_message* message, void* user, bool showsSettings) {
        auto* served = static_cast<DBusSingleInstance::Served*>(user);
        SingleInstance::ReopenRequest request;
        request.showsSettings = showsSettings;
        sd_bus_creds* creds = nullptr;
        // When the bus gives no sender process, the request still goes through, with senderProcess
        // left unset here.
        if (sd_bus_query_sender_creds(message, SD_BUS_CREDS_PID, &creds) >= 0) {
            pid_t pid = 0;
            if (sd_bus_creds_get_pid(creds, &pid) >= 0) request.senderProcess = pid;
            sd_bus_creds_unref(creds);
        }
        // The handler runs before the reply is sent, so its running time counts against the
        // caller's five seconds; a handler that blocks longer makes the later start report
        // heldByStranger.
        served->owner->reopened(request);
        return sd_bus_reply_method_return(message, "");
    }
};

namespace {

// sd-bus refers to this table while the slot exists, hence the static lifetime. The method names
// must match the strings claim() sends.
const sd_bus_vtable applicationVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Reopen", "", "", SingleInstanceMethods::onReopen, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ShowSettings", "", "", SingleInstanceMethods::onShowSettings, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

} // namespace

DBusSingleInstance::DBusSingleInstance(std::string name, std::unique_ptr<SingleInstance> withoutBus)
    : name_(std::move(name)), withoutBus_(std::move(withoutBus)) {}

// By default served_ would be destroyed before loop_, being declared after it. Dropping the slot
// and then resetting loop_ here keeps the Served object alive until the loop is gone.
DBusSingleInstance::~DBusSingleInstance() {
    if (loop_) {
        {
            std::lock_guard lock(loop_->mutex());
            if (served_ && served_->slot) sd_bus_slot_unref(served_->slot);
        }
        loop_.reset();
    }
}

void DBusSingleInstance::setReopenHandler(ReopenHandler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void DBusSingleInstance::reopened(const ReopenRequest& request) {
    ReopenHandler handler;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock and called outside it, so a handler may itself call
        // setReopenHandler() without a deadlock.
        handler = handler_;
    }
    if (handler) handler(request);
}

SingleInstance::Claim DBusSingleInstance::claim() {
    if (loop_) return Claim::claimed;
    auto opened = SdBusLoop::open(SdBusLoop::Bus::session);
    if (!opened) {
        // Only a bus that cannot be opened leads to withoutBus_; failures on an open bus return
        // unavailable without asking it.
        if (withoutBus_) {
            log().notice("no session bus (%{public}s): the lock file decides", opened.error());
            return withoutBus_->claim();
        }
        log().notice("single instance not checked: %{public}s", opened.error());
        return Claim::unavailable;
    }
    std::unique_ptr<SdBusLoop> loop = std::move(*opened);
    auto served = std::make_unique<Served>();
    served->owner = this;
    sd_bus* bus = loop->bus();
    // The object first, so whoever finds the name also finds the method.
    int r = sd_bus_add_object_vtable(bus, &served->slot, objectPath, interfaceName, applicationVtable, served.get());
    if (r < 0) {
        log().error("single instance not checked: the object could not be served: %{public}s", std::strerror(-r));
        return Claim::unavailable;
    }
    // Flags of 0 neither queue nor replace, so a name another connection holds comes back as
    // -EEXIST.
    r = sd_bus_request_name(bus, name_.c_str(), 0);
    if (r == -EEXIST || r == -EALREADY) {
        if (r == -EALREADY) return Claim::claimed; // cannot happen on a new connection
        sd_bus_slot_unref(served->slot);
        const char* method = asksForSettings_ ? "ShowSettings" : "Reopen";
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* call = nullptr;
        sd_bus_message* reply = nullptr;
        r = sd_bus_message_new_method_call(bus, &call, name_.c_str(), objectPath, interfaceName, method);
        if (r >= 0) r = sd_bus_call(bus, call, answerTimeoutMicroseconds, &error, &reply);
        // Copied now, because sd_bus_error_free() releases error.message.
        const std::string why = error.message ? error.message : std::strerror(-r);
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
        sd_bus_message_unref(call);
        if (r >= 0) return Claim::otherInstance;
        problem_ = "another process owns the name " + name_ + " on the session bus: " + ownerOf(bus, name_) +
                   ", which does not answer as a running Quillotte (" + why +
                   "). End that process (or the Quillotte that hangs), then start Quillotte again.";
        log().error("%{public}s", problem_);
        return Claim::heldByStranger;
    }
    if (r < 0) {
        sd_bus_slot_unref(served->slot);
        log().error("single instance not checked: the name could not be claimed: %{public}s", std::strerror(-r));
        return Claim::unavailable;
    }
    // Moving the unique_ptr leaves the Served object at the same address, so calls arriving once
    // the loop runs still find it. loop_ is set only here, so claim() can be tried again after a
    // failure.
    loop->start();
    served_ = std::move(served);
    loop_ = std::move(loop);
    return Claim::claimed;
}

} // namespace quillotte::platform
