/*
 * Fills placeholders by scanning the format once and appending to a separate string, so inserted
 * values are out of the scan's reach.
 */
#include "DictationUI/Kit/Placeholders.h"

namespace quillotte::Placeholders {

std::string substitute(std::string_view format, std::span<const std::string> values) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A "%" in last place has nothing after it to name a value, so it is copied.
        if (c != '%' || i + 1 >= format.size()) {
            out += c;
            continue;
        }
        const char next = format[i + 1];
        if (next == '%') {
            out += '%';
            ++i;
        } else if (next >= '1' && next <= '9' && static_cast<std::size_t>(next - '1') < values.size()) {
            // Placeholders count from 1, so "%2" reads values[1]. Only one digit is taken: "%12"
            // is the first value followed by a 2.
            out += values[static_cast<std::size_t>(next - '1')];
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

std::string integers(std::string_view format, std::span<const std::int64_t> values) {
    std::string out;
    std::size_t used = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
        } else if (c == '%' && i + 1 < format.size() && format[i + 1] == 'd' && used < values.size()) {
            // used advances only when a value is taken: "%d of %d" with just 3 gives "3 of %d".
            out += std::to_string(values[used++]);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace quillotte::Placeholders
