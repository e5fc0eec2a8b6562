#pragma once

#include "Platform/Log/Signposter.h"

#include <optional>
#include <string_view>
#include <utility>

namespace quillotte::platform {

// An interval that ends when this object goes away, unless ended before.
// Move-only; a moved-from object ends nothing.
class ScopedSignpostInterval {
public:
    ScopedSignpostInterval(Signposter signposter, std::string_view name)
        : signposter_(std::move(signposter)), interval_(signposter_.beginInterval(name)), open_(true) {}
    ~ScopedSignpostInterval() { end(); }

    ScopedSignpostInterval(ScopedSignpostInterval&& other) noexcept
        : signposter_(other.signposter_), interval_(other.interval_), open_(std::exchange(other.open_, false)) {}
    ScopedSignpostInterval& operator=(ScopedSignpostInterval&&) = delete;
    ScopedSignpostInterval(const ScopedSignpostInterval&) = delete;
    ScopedSignpostInterval& operator=(const ScopedSignpostInterval&) = delete;

    // Ends the interval now; later calls give none.
    std::optional<Duration> end() {
        if (!open_) return std::nullopt;
        open_ = false;
        return signposter_.endInterval(interval_);
    }

    bool isOpen() const { return open_; }

private:
    Signposter signposter_;
    // A plain value and a flag rather than an optional: GCC 12 warns falsely
    // (maybe-uninitialized) on an optional of a struct holding a string.
    SignpostInterval interval_;
    bool open_ = false;
};

} // namespace quillotte::platform
