#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace quillotte::JsonNumbers {

// Numbers read from JSON that came from outside (a file on disk, a network
// answer), where a plain `get<std::int64_t>()` would wrap 18446744073709551615
// to -1 and converting 1e300 is undefined behaviour. Each reader gives no value
// for another type and for a number outside [least, most]; `Json` is any
// nlohmann basic_json.

// A whole number: an integer, or a number written with a zero fraction
// ("2.0"); "2.5" gives none.
template <class Json>
std::optional<std::int64_t> integer(const Json& value, std::int64_t least = std::numeric_limits<std::int64_t>::min(),
                                    std::int64_t most = std::numeric_limits<std::int64_t>::max()) {
    std::int64_t n = 0;
    if (value.is_number_unsigned()) {
        const auto u = value.template get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        n = std::int64_t(u);
    } else if (value.is_number_integer()) {
        n = value.template get<std::int64_t>();
    } else if (value.is_number_float()) {
        const double d = value.template get<double>();
        // 2^63 is exact as a double; every double below it converts.
        if (!std::isfinite(d) || d != std::trunc(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            return std::nullopt;
        n = std::int64_t(d);
    } else {
        return std::nullopt;
    }
    if (n < least || n > most) return std::nullopt;
    return n;
}

// A finite number of any form, as a double.
template <class Json>
std::optional<double> finite(const Json& value, double least = std::numeric_limits<double>::lowest(),
                             double most = std::numeric_limits<double>::max()) {
    if (!value.is_number()) return std::nullopt;
    const double d = value.template get<double>();
    if (!std::isfinite(d) || d < least || d > most) return std::nullopt;
    return d;
}

} // namespace quillotte::JsonNumbers
