/*
 * Turns the invitation's state into JSON text and back, and derives each next state as a changed
 * copy, so the state it is called on stays as it was. Encoding writes the date as seconds from
 * 2001; decoding reads the count and the flags through helpers that give none for a missing key or
 * a wrong type. One bad required member or date refuses the whole text, so no half-read state
 * comes out.
 */
#include "DictationCore/Settings/TeachInvitationState.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace quillotte {

namespace {

using json = nlohmann::ordered_json;

// Seconds from 1970-01-01 to 2001-01-01, both UTC.
constexpr double referenceDateOffset = 978307200.0;

// One minute into 2001 gives 60; earlier dates come out negative.
double secondsSinceReferenceDate(TeachInvitationState::Date date) {
    const auto sinceEpoch = std::chrono::duration<double>(date.time_since_epoch()).count();
    return sinceEpoch - referenceDateOffset;
}

std::optional<TeachInvitationState::Date> dateFromReferenceSeconds(double seconds) {
    if (!std::isfinite(seconds)) return std::nullopt;
    const double sinceEpoch = seconds + referenceDateOffset;
    using Clock = std::chrono::system_clock;
    const auto limit = std::chrono::duration<double>(Clock::duration::max()).count();
    // Casting a double beyond the clock's range to its integer ticks is undefined, so such dates
    // are refused first, on both sides of 1970.
    if (std::abs(sinceEpoch) >= limit) return std::nullopt;
    return Clock::time_point(
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(sinceEpoch)));
}

std::optional<std::int64_t> integerMember(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end()) return std::nullopt;
    if (found->is_number_integer()) {
        // Non-negative JSON integers parse as unsigned; 9223372036854775808 is one above the
        // signed maximum and would turn negative in the conversion below.
        if (found->is_number_unsigned() && found->get<std::uint64_t>() > std::uint64_t(INT64_MAX)) return std::nullopt;
        return found->get<std::int64_t>();
    }
    if (found->is_number_float()) {
        // A JSON number with a fraction part of zero still reads as an integer.
        const double d = found->get<double>();
        // 3.0 converts to 3 and compares equal; 2.5 equals no integer, so it falls through to
        // none.
        if (const auto i = integerFromDouble(d); i && static_cast<double>(*i) == d) return i;
    }
    return std::nullopt;
}

std::optional<bool> boolMember(const json& object, const char* key) {
    const auto found = object.find(key);
    if (found == object.end() || !found->is_boolean()) return std::nullopt;
    return found->get<bool>();
}

} // namespace

TeachInvitationState TeachInvitationState::shown(Date at) const {
    TeachInvitationState next = *this;
    next.timesShown += 1;
    next.lastShown = at;
    // A new showing clears an earlier dismissal, while wasTaken carries over.
    next.wasDismissed = false;
    return next;
}

TeachInvitationState TeachInvitationState::dismissed() const {
    TeachInvitationState next = *this;
    next.wasDismissed = true;
    return next;
}

TeachInvitationState TeachInvitationState::taken() const {
    TeachInvitationState next = *this;
    next.wasTaken = true;
    return next;
}

std::string TeachInvitationState::encodedJson() const {
    json object = json::object();
    // ordered_json keeps insertion order, so the order of these lines is the order of the keys in
    // the text.
    object["timesShown"] = timesShown;
    if (lastShown) object["lastShown"] = secondsSinceReferenceDate(*lastShown);
    object["wasDismissed"] = wasDismissed;
    object["wasTaken"] = wasTaken;
    return object.dump();
}

std::optional<TeachInvitationState> TeachInvitationState::decodeJson(std::string_view text) {
    const json object = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!object.is_object()) return std::nullopt; // also the discarded value of a parse failure
    TeachInvitationState state;
    const auto timesShown = integerMember(object, "timesShown");
    const auto wasDismissed = boolMember(object, "wasDismissed");
    const auto wasTaken = boolMember(object, "wasTaken");
    if (!timesShown || !wasDismissed || !wasTaken) return std::nullopt;
    state.timesShown = *timesShown;
    state.wasDismissed = *wasDismissed;
    state.wasTaken = *wasTaken;
    // A missing or null date leaves lastShown empty; any other non-number refuses the text.
    if (const auto found = object.find("lastShown"); found != object.end() && !found->is_null()) {
        if (!found->is_number()) return std::nullopt;
        const auto date = dateFromReferenceSeconds(found->get<double>());
        if (!date) return std::nullopt;
        state.lastShown = date;
    }
    return state;
}

} // namespace quillotte
