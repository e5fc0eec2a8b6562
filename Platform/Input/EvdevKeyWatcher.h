#pragma once

#include "Platform/Input/EvdevKeyDecoder.h"
#include "Platform/Input/KeyboardAccess.h"
#include "Platform/Input/KeyWatcher.h"

#include <tl/expected.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct libevdev;

namespace quillotte::platform {

// Watches the keyboards through the kernel's evdev devices
// (/dev/input/event*), for sessions without X11 (Wayland). Reading them needs
// membership of the "input" group. Device clocks are set to CLOCK_MONOTONIC
// (evdev's default is wall time). Listen-only.
class EvdevKeyWatcher final : public KeyWatcher {
public:
    // Whether keyboards exist below `folder` and whether we may read them.
    static ListenAccess access(const std::filesystem::path& folder = "/dev/input");
    [[nodiscard]] static tl::expected<std::unique_ptr<EvdevKeyWatcher>, std::string> create(
        const std::filesystem::path& folder = "/dev/input");
    ~EvdevKeyWatcher() override;

    void runSlice(Duration slice, const Handler& handle) override;
    bool isEnabled() override;
    bool enable() override;
    void wake() override;
    bool canSwallow() const override { return false; }

private:
    struct Device {
        int fd = -1;
        libevdev* device = nullptr;
    };
    EvdevKeyWatcher(std::filesystem::path folder, std::vector<Device> devices, int wakeFd);
    void closeDevices();

    std::filesystem::path folder_;
    std::vector<Device> devices_;
    int wakeFd_;
    EvdevKeyDecoder decoder_;
    // Keys held when the devices were opened again, reported by the next slice.
    std::optional<std::set<unsigned>> pendingHeld_;
};

} // namespace quillotte::platform
