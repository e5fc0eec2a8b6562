#include "Platform/Input/EvdevKeyWatcher.h"

#include <libevdev/libevdev.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace quillotte::platform {

namespace {

std::vector<std::filesystem::path> eventDevices(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> paths;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        if (it->path().filename().string().rfind("event", 0) == 0) paths.push_back(it->path());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool isKeyboard(libevdev* device) {
    return libevdev_has_event_type(device, EV_KEY) && libevdev_has_event_code(device, EV_KEY, KEY_A) &&
           libevdev_has_event_code(device, EV_KEY, KEY_LEFTSHIFT);
}

MonotonicTime uptimeNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return MonotonicTime{static_cast<std::int64_t>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec};
}

} // namespace

ListenAccess EvdevKeyWatcher::access(const std::filesystem::path& folder) {
    const auto paths = eventDevices(folder);
    if (paths.empty()) return {ListenAccess::Status::unavailable, "no keyboard device in " + folder.string()};
    for (const auto& path : paths) {
        if (::access(path.c_str(), R_OK) == 0) return {ListenAccess::Status::granted, ""};
    }
    return {ListenAccess::Status::denied,
            "the keyboard devices in " + folder.string() + " are not readable: add yourself to the \"input\" group"};
}

tl::expected<std::unique_ptr<EvdevKeyWatcher>, std::string> EvdevKeyWatcher::create(const std::filesystem::path& folder) {
    std::vector<Device> devices;
    for (const auto& path : eventDevices(folder)) {
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        libevdev* device = nullptr;
        if (libevdev_new_from_fd(fd, &device) != 0) {
            close(fd);
            continue;
        }
        if (!isKeyboard(device) || libevdev_set_clock_id(device, CLOCK_MONOTONIC) != 0) {
            libevdev_free(device);
            close(fd);
            continue;
        }
        devices.push_back({fd, device});
    }
    if (devices.empty()) return tl::unexpected("no readable keyboard device in " + folder.string());
    const int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0) {
        for (auto& d : devices) {
            libevdev_free(d.device);
            close(d.fd);
        }
        return tl::unexpected(std::string("no eventfd"));
    }
    return std::unique_ptr<EvdevKeyWatcher>(new EvdevKeyWatcher(folder, std::move(devices), wakeFd));
}

EvdevKeyWatcher::EvdevKeyWatcher(std::filesystem::path folder, std::vector<Device> devices, int wakeFd)
    : folder_(std::move(folder)), devices_(std::move(devices)), wakeFd_(wakeFd) {}

EvdevKeyWatcher::~EvdevKeyWatcher() {
    closeDevices();
    close(wakeFd_);
}

void EvdevKeyWatcher::closeDevices() {
    for (auto& d : devices_) {
        libevdev_free(d.device);
        close(d.fd);
    }
    devices_.clear();
}

void EvdevKeyWatcher::runSlice(Duration slice, const Handler& handle) {
    if (pendingHeld_) {
        for (const KeyEvent& e : decoder_.resynchronise(*pendingHeld_, uptimeNow())) handle(e);
        pendingHeld_.reset();
    }
    std::vector<pollfd> fds;
    for (const auto& d : devices_) fds.push_back({d.fd, POLLIN, 0});
    fds.push_back({wakeFd_, POLLIN, 0});
    const auto timeoutMs = std::clamp<std::int64_t>(wholeNanoseconds(slice) / 1'000'000, 0, 1'000'000);
    if (poll(fds.data(), fds.size(), static_cast<int>(timeoutMs)) <= 0) return;
    if (fds.back().revents & POLLIN) {
        std::uint64_t count = 0;
        [[maybe_unused]] auto n = read(wakeFd_, &count, sizeof count);
    }
    for (std::size_t i = 0; i < devices_.size(); ++i) {
        if (fds[i].revents & (POLLERR | POLLHUP | POLLNVAL)) {
            // Unplugged: the watch is no longer whole; enable() opens the
            // devices afresh.
            closeDevices();
            return;
        }
        if (!(fds[i].revents & POLLIN)) continue;
        libevdev* device = devices_[i].device;
        unsigned flag = LIBEVDEV_READ_FLAG_NORMAL;
        while (true) {
            input_event ev{};
            const int rc = libevdev_next_event(device, flag, &ev);
            if (rc == LIBEVDEV_READ_STATUS_SYNC) {
                // Events were dropped: read the device's state and report the
                // difference.
                flag = LIBEVDEV_READ_FLAG_SYNC;
                continue;
            }
            if (rc == -EAGAIN && flag == LIBEVDEV_READ_FLAG_SYNC) {
                std::set<unsigned> held;
                for (unsigned code = 0; code <= KEY_MAX; ++code) {
                    if (libevdev_get_event_value(device, EV_KEY, code) == 1) held.insert(code);
                }
                for (const KeyEvent& e : decoder_.resynchronise(held, uptimeNow())) handle(e);
                flag = LIBEVDEV_READ_FLAG_NORMAL;
                continue;
            }
            if (rc != LIBEVDEV_READ_STATUS_SUCCESS) break;
            if (flag == LIBEVDEV_READ_FLAG_SYNC) continue; // replayed state, taken in as a whole above
            const EvdevRecord record{ev.type, ev.code, ev.value, static_cast<std::int64_t>(ev.input_event_sec),
                                     static_cast<std::int64_t>(ev.input_event_usec)};
            for (const KeyEvent& e : decoder_.decode(record)) handle(e);
        }
    }
}

bool EvdevKeyWatcher::isEnabled() { return !devices_.empty(); }

bool EvdevKeyWatcher::enable() {
    if (!devices_.empty()) return true;
    auto fresh = create(folder_);
    if (!fresh) return false;
    devices_ = std::move((*fresh)->devices_);
    std::set<unsigned> held;
    for (const auto& d : devices_) {
        for (unsigned code = 0; code <= KEY_MAX; ++code) {
            if (libevdev_get_event_value(d.device, EV_KEY, code) == 1) held.insert(code);
        }
    }
    pendingHeld_ = std::move(held);
    return true;
}

void EvdevKeyWatcher::wake() {
    const std::uint64_t one = 1;
    [[maybe_unused]] auto n = write(wakeFd_, &one, sizeof one);
}

} // namespace quillotte::platform
