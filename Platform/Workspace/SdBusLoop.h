#pragma once

#include <tl/expected.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sd_bus;

namespace quillotte::platform {

// One D-Bus connection (libsystemd's sd-bus) served by a thread of its own,
// so nothing on the bus waits for the application's main loop. sd-bus is not
// thread-safe: the thread holds `mutex()` while it dispatches, so message
// handlers run with it held, and anyone else touching the bus takes it too.
// Handlers must only hand work over (post to an executor), never block.
//
// The bus address follows the usual variables (DBUS_SESSION_BUS_ADDRESS,
// DBUS_SYSTEM_BUS_ADDRESS). The thread sleeps on the connection and an
// eventfd until either has something; the destructor wakes and joins it.
class SdBusLoop {
public:
    enum class Bus { session, system };

    // Fails with a short reason for the log (no bus at the address).
    [[nodiscard]] static tl::expected<std::unique_ptr<SdBusLoop>, std::string> open(Bus bus);
    ~SdBusLoop();
    SdBusLoop(const SdBusLoop&) = delete;
    SdBusLoop& operator=(const SdBusLoop&) = delete;

    sd_bus* bus() const { return bus_; }
    std::mutex& mutex() { return mutex_; }

    // Starts dispatching; call once, after matches and objects are set up.
    void start();
    // False once the connection broke (the bus went away).
    bool isConnected() const { return !lost_.load(); }

private:
    SdBusLoop(sd_bus* bus, int wakeFd) : bus_(bus), wakeFd_(wakeFd) {}
    void run();

    sd_bus* bus_;
    int wakeFd_;
    std::mutex mutex_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> lost_{false};
    std::thread thread_;
};

} // namespace quillotte::platform
