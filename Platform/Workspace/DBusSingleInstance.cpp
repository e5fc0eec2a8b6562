#include "Platform/Workspace/DBusSingleInstance.h"

#include "Platform/Log/Logger.h"
#include "Platform/Workspace/SdBusLoop.h"

#include <systemd/sd-bus.h>

#include <cerrno>
#include <cstring>

namespace quillotte::platform {

namespace {

const Logger& log() {
    static const Logger logger("app");
    return logger;
}

} // namespace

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
        if (sd_bus_query_sender_creds(message, SD_BUS_CREDS_PID, &creds) >= 0) {
            pid_t pid = 0;
            if (sd_bus_creds_get_pid(creds, &pid) >= 0) request.senderProcess = pid;
            sd_bus_creds_unref(creds);
        }
        served->owner->reopened(request);
        return sd_bus_reply_method_return(message, "");
    }
};

namespace {

const sd_bus_vtable applicationVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Reopen", "", "", SingleInstanceMethods::onReopen, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ShowSettings", "", "", SingleInstanceMethods::onShowSettings, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

} // namespace

DBusSingleInstance::DBusSingleInstance(std::string name, std::unique_ptr<SingleInstance> withoutBus)
    : name_(std::move(name)), withoutBus_(std::move(withoutBus)) {}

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
        handler = handler_;
    }
    if (handler) handler(request);
}

SingleInstance::Claim DBusSingleInstance::claim() {
    if (loop_) return Claim::claimed;
    auto opened = SdBusLoop::open(SdBusLoop::Bus::session);
    if (!opened) {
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
    r = sd_bus_request_name(bus, name_.c_str(), 0);
    if (r == -EEXIST || r == -EALREADY) {
        if (r == -EALREADY) return Claim::claimed; // cannot happen on a new connection
        sd_bus_slot_unref(served->slot);
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        const char* method = asksForSettings_ ? "ShowSettings" : "Reopen";
        r = sd_bus_call_method(bus, name_.c_str(), objectPath, interfaceName, method, &error, &reply, "");
        if (r < 0)
            log().error("the running copy did not answer: %{public}s",
                        error.message ? error.message : std::strerror(-r));
        sd_bus_error_free(&error);
        sd_bus_message_unref(reply);
        return Claim::otherInstance;
    }
    if (r < 0) {
        sd_bus_slot_unref(served->slot);
        log().error("single instance not checked: the name could not be claimed: %{public}s", std::strerror(-r));
        return Claim::unavailable;
    }
    loop->start();
    served_ = std::move(served);
    loop_ = std::move(loop);
    return Claim::claimed;
}

} // namespace quillotte::platform
