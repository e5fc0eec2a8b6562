#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// A time zone of the tz database (through ICU, which carries its own copy), or
// a fixed offset from GMT. A plain value: copies share the immutable zone.
class TimeZone {
public:
    // A zone by its identifier ("Europe/Berlin", "UTC", "GMT+02:00"); none when
    // the identifier names no zone.
    static std::optional<TimeZone> named(std::string_view identifier);
    // A zone that is always `seconds` ahead of GMT (negative: behind). The
    // offset is taken in whole minutes.
    static TimeZone fixed(int seconds);
    static TimeZone utc();
    // The machine's zone; for the application to pass in, never read by the
    // insights logic itself.
    static TimeZone current();

    const std::string& identifier() const;
    // Seconds ahead of GMT at the given instant (seconds since the Unix epoch).
    int secondsFromGMT(double unixSeconds) const;

    friend bool operator==(const TimeZone& a, const TimeZone& b);

    struct Impl;
    const Impl& impl() const { return *impl_; }

private:
    explicit TimeZone(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<const Impl> impl_;
};

} // namespace quillotte
