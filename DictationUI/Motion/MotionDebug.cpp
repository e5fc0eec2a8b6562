/*
 * Reads the process's own argument list once, looks up two flags in it and turns their values into
 * a sequence and a frozen progress. The parsing functions take any list and ignore the switch;
 * isFrozen and isRunning add the check that it is on.
 */
#include "DictationUI/Motion/MotionDebug.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string_view>

namespace quillotte::MotionDebug {

namespace {
bool& enabledFlag() {
    static bool enabled = false;
    return enabled;
}

std::optional<std::string> valueOf(const std::vector<std::string>& arguments, const std::string& flag) {
    auto it = std::find(arguments.begin(), arguments.end(), flag);
    // A flag that comes last has no value and counts as absent.
    if (it == arguments.end() || std::next(it) == arguments.end()) return std::nullopt;
    return *std::next(it);
}
} // namespace

bool isEnabled() { return enabledFlag(); }
void setEnabled(bool enabled) { enabledFlag() = enabled; }

const std::vector<std::string>& launchArguments() {
    static const std::vector<std::string> arguments = [] {
        std::vector<std::string> list;
        std::ifstream in("/proc/self/cmdline", std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::size_t start = 0;
        while (start < all.size()) {
            // Arguments are separated by NUL bytes. Stepping one past each keeps empty arguments
            // in the list, while the final NUL adds no extra entry.
            std::size_t end = all.find('\0', start);
            if (end == std::string::npos) end = all.size();
            list.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return list;
    }();
    return arguments;
}

std::optional<Sequence> sequenceIn(const std::vector<std::string>& arguments) {
    std::optional<std::string> value = valueOf(arguments, "-motionSequence");
    if (!value) return std::nullopt;
    return fromRawValue<Sequence>(*value);
}

std::optional<double> freezeIn(const std::vector<std::string>& arguments) {
    std::optional<std::string> value = valueOf(arguments, "-motionFreeze");
    if (!value) return std::nullopt;
    // A plain decimal with a full stop whatever the locale: no blanks, no hex,
    // no infinity; a leading plus sign is allowed.
    std::string_view text = *value;
    const bool plus = text.starts_with('+');
    if (plus) text.remove_prefix(1);
    // from_chars reads a minus sign itself, so without this check "+-0.5" would be accepted as
    // -0.5.
    if (plus && text.starts_with('-')) return std::nullopt;
    double number = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::general);
    // The whole text has to be consumed, which rejects "0.5x" and "0x1"; from_chars also accepts
    // "inf" and "nan", hence the finiteness test. A number out of range is clamped instead, so
    // "1.7" gives 1.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(number)) return std::nullopt;
    return std::clamp(number, 0.0, 1.0);
}

bool isFrozen() { return isEnabled() && freezeIn(launchArguments()).has_value(); }

std::optional<double> isRunning(Sequence sequence) {
    // An empty optional differs from every sequence, so a missing or unknown name also ends here.
    if (!isEnabled() || sequenceIn(launchArguments()) != sequence) return std::nullopt;
    return freezeIn(launchArguments());
}

std::optional<Sequence> sequenceFromArguments() { return sequenceIn(launchArguments()); }

} // namespace quillotte::MotionDebug
