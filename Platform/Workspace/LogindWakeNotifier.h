#pragma once

#include "Platform/Workspace/WakeNotifier.h"

#include <tl/expected.hpp>

#include <memory>
#include <mutex>
#include <string>

namespace quillotte::platform {

class SdBusLoop;
struct LogindWakeSignal;

// Wake from sleep as systemd-logind announces it on the system bus: the
// signal PrepareForSleep(false) of org.freedesktop.login1.Manager on
// /org/freedesktop/login1. Only a signal sent by the owner of the name
// org.freedesktop.login1 counts; the bus applies that rule, and the handler
// checks it again against the name's current owner.
class LogindWakeNotifier final : public WakeNotifier {
public:
    // Fails with a short reason when there is no system bus.
    [[nodiscard]] static tl::expected<std::unique_ptr<LogindWakeNotifier>, std::string> create();
    ~LogindWakeNotifier() override;

    void setWakeHandler(std::function<void()> handler) override;

private:
    friend struct LogindWakeSignal;
    struct Watch;
    LogindWakeNotifier();
    void woke();

    std::mutex mutex_;
    std::function<void()> handler_;
    std::unique_ptr<SdBusLoop> loop_;
    std::unique_ptr<Watch> watch_;
};

} // namespace quillotte::platform
