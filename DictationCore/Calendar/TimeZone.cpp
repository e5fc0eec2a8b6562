/*
 * Wraps ICU zones in immutable shared values. Each factory fills a fresh Impl and then hands it
 * over as const, so copies can share it without locking. Offsets and comparison are left to the
 * ICU zone, and the stored identifier serves only as its name.
 */
#include "DictationCore/Calendar/TimeZone.h"

#include "DictationCore/Calendar/TimeZoneImpl.h"

#include <unicode/simpletz.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <fmt/format.h>

namespace quillotte {

namespace {

std::string utf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

} // namespace

std::optional<TimeZone> TimeZone::named(std::string_view identifier) {
    const auto id = icu::UnicodeString::fromUTF8(icu::StringPiece(identifier.data(), static_cast<int32_t>(identifier.size())));
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(id));
    if (!zone) return std::nullopt;
    icu::UnicodeString got;
    zone->getID(got);
    // ICU answers an unrecognised identifier with its "unknown" zone instead of null, so the
    // returned ID has to be checked.
    if (got == icu::UnicodeString(UCAL_UNKNOWN_ZONE_ID)) return std::nullopt;
    auto impl = std::make_shared<Impl>();
    impl->identifier = utf8(got);
    impl->zone = std::move(zone);
    return TimeZone(std::move(impl));
}

TimeZone TimeZone::fixed(int seconds) {
    // Truncates toward zero, so the name and the offset agree: 5430 gives 90 minutes and
    // "GMT+0130", while -59 gives plain "GMT".
    const int minutes = seconds / 60;
    const int magnitude = std::abs(minutes);
    const std::string id = minutes == 0 ? std::string("GMT")
                                        : fmt::format("GMT{}{:02}{:02}", minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
    auto impl = std::make_shared<Impl>();
    impl->identifier = id;
    impl->zone = std::make_unique<icu::SimpleTimeZone>(minutes * 60 * 1000, icu::UnicodeString::fromUTF8(id));
    return TimeZone(std::move(impl));
}

TimeZone TimeZone::utc() {
    static const TimeZone zone = *named("UTC");
    return zone;
}

// Takes a snapshot: a later change of the default zone does not reach values already returned.
TimeZone TimeZone::current() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createDefault());
    icu::UnicodeString id;
    zone->getID(id);
    auto impl = std::make_shared<Impl>();
    impl->identifier = utf8(id);
    impl->zone = std::move(zone);
    return TimeZone(std::move(impl));
}

const std::string& TimeZone::identifier() const { return impl_->identifier; }

int TimeZone::secondsFromGMT(double unixSeconds) const {
    int32_t raw = 0;
    int32_t dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    // The false marks the time as UTC, not local. Raw and daylight parts come back separately in
    // milliseconds, so both are added.
    impl_->zone->getOffset(unixSeconds * 1000.0, false, raw, dst, status);
    if (U_FAILURE(status)) return 0;
    return (raw + dst) / 1000;
}

bool operator==(const TimeZone& a, const TimeZone& b) {
    return a.impl_ == b.impl_ || *a.impl_->zone == *b.impl_->zone;
}

} // namespace quillotte
