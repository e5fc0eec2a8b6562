#include "Platform/tests/desktop/helpers/support/BusNameHolder.h"

#include <systemd/sd-bus.h>

#include <atomic>
#include <thread>

namespace quillotte::testing {

// The connection is served on a thread of its own, so that a call to the
// name gets the bus's own refusal (no such object) at once, as a real
// stranger's would, rather than waiting for its time limit.
struct BusNameHolder::Impl {
    sd_bus* bus = nullptr;
    std::atomic<bool> stopping{false};
    std::thread serving;

    ~Impl() {
        stopping = true;
        if (serving.joinable()) serving.join();
        if (bus) sd_bus_flush_close_unref(bus);
    }
};

BusNameHolder::BusNameHolder(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}
BusNameHolder::~BusNameHolder() = default;

std::unique_ptr<BusNameHolder> BusNameHolder::hold(const std::string& name) {
    auto impl = std::make_unique<Impl>();
    if (sd_bus_open_user(&impl->bus) < 0) return nullptr;
    if (sd_bus_request_name(impl->bus, name.c_str(), 0) < 0) return nullptr;
    Impl* served = impl.get();
    impl->serving = std::thread([served] {
        while (!served->stopping) {
            const int r = sd_bus_process(served->bus, nullptr);
            if (r < 0) return;
            if (r == 0) sd_bus_wait(served->bus, 100'000);
        }
    });
    return std::unique_ptr<BusNameHolder>(new BusNameHolder(std::move(impl)));
}

} // namespace quillotte::testing
