#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace quillotte::platform {

// Printf-style log formats with privacy annotations:
//
//   "inserted %{public}ld characters through Accessibility"
//   "hotkey event %{public}s, paused %{bool}d"
//   "uid %{private,mask.hash}s"      "seconds=%{public}.*f"
//
// A dynamic argument is shown only when its placeholder says `public`; any
// other prints as "<private>" (with `mask.hash`, as a stable hash of the value)
// in what reaches the log. Literal text always shows. `bool` prints an integer
// or Boolean as "true"/"false" (`BOOL`: "YES"/"NO").
//
// Conversions: d i (integers, Booleans), u o x X (the same, unsigned), f F e E
// g G a A (floating point and integers), s @ (text). Length modifiers (l, ll,
// z, ...) are accepted and ignored: arguments carry their own type. `*` width
// and `.*` precision take an integer argument. Numbers never follow the
// process's locale.
//
// A format written as a literal is checked against its arguments at compile
// time. A format made at run time (`runtimeLogFormat`) is checked while it is
// rendered: a placeholder that does not parse, lacks an argument or gets one of
// the wrong kind prints as "<bad format>", and surplus arguments add one
// " <bad format>" at the end. Rendering never fails.

enum class LogArgumentKind { signedInteger, unsignedInteger, floating, boolean, text };

// One argument as the renderer sees it. Text is viewed, not copied: an
// argument lives only for the call that logs it.
struct LogArgument {
    LogArgumentKind kind = LogArgumentKind::signedInteger;
    std::int64_t signedValue = 0;
    std::uint64_t unsignedValue = 0;
    double floatingValue = 0;
    bool booleanValue = false;
    std::string_view textValue;
};

namespace detail {

template <class T>
inline constexpr bool isCharacterType =
    std::is_same_v<T, char> || std::is_same_v<T, signed char> || std::is_same_v<T, unsigned char> ||
    std::is_same_v<T, wchar_t> || std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> ||
    std::is_same_v<T, char32_t>;

template <class T>
using LogDecayed = std::remove_cv_t<std::decay_t<T>>;

template <class T>
inline constexpr bool isLogCString = std::is_same_v<LogDecayed<T>, const char*> || std::is_same_v<LogDecayed<T>, char*>;

} // namespace detail

// The types a log message takes: Booleans, integers (not characters),
// floating point, and text (std::string, std::string_view, C strings).
template <class T>
concept Loggable = std::is_same_v<detail::LogDecayed<T>, bool> ||
                   (std::is_integral_v<detail::LogDecayed<T>> && !detail::isCharacterType<detail::LogDecayed<T>>) ||
                   std::is_floating_point_v<detail::LogDecayed<T>> || detail::isLogCString<T> ||
                   std::is_convertible_v<const detail::LogDecayed<T>&, std::string_view>;

template <Loggable T>
constexpr LogArgumentKind logArgumentKindOf() {
    using D = detail::LogDecayed<T>;
    if constexpr (std::is_same_v<D, bool>) return LogArgumentKind::boolean;
    else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) return LogArgumentKind::signedInteger;
    else if constexpr (std::is_integral_v<D>) return LogArgumentKind::unsignedInteger;
    else if constexpr (std::is_floating_point_v<D>) return LogArgumentKind::floating;
    else return LogArgumentKind::text;
}

template <Loggable T>
LogArgument makeLogArgument(const T& value) {
    using D = detail::LogDecayed<T>;
    LogArgument a;
    a.kind = logArgumentKindOf<T>();
    if constexpr (std::is_same_v<D, bool>) {
        a.booleanValue = value;
    } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
        a.signedValue = static_cast<std::int64_t>(value);
    } else if constexpr (std::is_integral_v<D>) {
        a.unsignedValue = static_cast<std::uint64_t>(value);
    } else if constexpr (std::is_floating_point_v<D>) {
        a.floatingValue = static_cast<double>(value);
    } else if constexpr (detail::isLogCString<T>) {
        const char* text = value;
        a.textValue = text ? std::string_view(text) : std::string_view("(null)");
    } else {
        a.textValue = std::string_view(value);
    }
    return a;
}

// One placeholder of a format, as parsed.
struct LogPlaceholder {
    enum Flag : unsigned { leftJustify = 1, plusSign = 2, spaceSign = 4, alternate = 8, zeroPad = 16 };

    std::size_t end = 0; // one past the placeholder's last byte
    bool valid = false;
    bool isPublic = false;
    bool isBool = false;
    bool upperBool = false;
    bool maskHash = false;
    unsigned flags = 0;
    int width = -1;     // -1: none
    int precision = -1; // -1: none
    bool widthFromArgument = false;
    bool precisionFromArgument = false;
    char conversion = 0;

    constexpr bool isIntegerConversion() const {
        return std::string_view("diouxX").find(conversion) != std::string_view::npos;
    }
    constexpr bool isFloatingConversion() const {
        return std::string_view("fFeEgGaA").find(conversion) != std::string_view::npos;
    }
    constexpr bool isTextConversion() const { return conversion == 's' || conversion == '@'; }

    constexpr bool accepts(LogArgumentKind kind) const {
        using K = LogArgumentKind;
        if (isIntegerConversion())
            return kind == K::signedInteger || kind == K::unsignedInteger || kind == K::boolean;
        if (isFloatingConversion())
            return kind == K::floating || kind == K::signedInteger || kind == K::unsignedInteger;
        if (isTextConversion()) return kind == K::text;
        return false;
    }
};

// Parses the placeholder whose '%' is at `at` (the next byte is not '%').
constexpr LogPlaceholder parseLogPlaceholder(std::string_view format, std::size_t at) {
    LogPlaceholder p;
    std::size_t i = at + 1;
    const auto fail = [&](std::size_t stop) {
        p.valid = false;
        p.end = stop;
        return p;
    };
    constexpr int limit = 100000;

    if (i < format.size() && format[i] == '{') {
        const std::size_t close = format.find('}', i);
        if (close == std::string_view::npos) return fail(i + 1);
        std::string_view annotations = format.substr(i + 1, close - i - 1);
        while (!annotations.empty()) {
            const std::size_t comma = annotations.find(',');
            std::string_view word = annotations.substr(0, comma);
            while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
            while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
            if (word == "public") p.isPublic = true;
            else if (word == "bool") p.isBool = true;
            else if (word == "BOOL") p.isBool = p.upperBool = true;
            else if (word == "mask.hash") p.maskHash = true;
            // "private" is the default; other annotations only name a type.
            if (comma == std::string_view::npos) break;
            annotations.remove_prefix(comma + 1);
        }
        i = close + 1;
    }
    for (; i < format.size(); ++i) {
        const char c = format[i];
        if (c == '-') p.flags |= LogPlaceholder::leftJustify;
        else if (c == '+') p.flags |= LogPlaceholder::plusSign;
        else if (c == ' ') p.flags |= LogPlaceholder::spaceSign;
        else if (c == '#') p.flags |= LogPlaceholder::alternate;
        else if (c == '0') p.flags |= LogPlaceholder::zeroPad;
        else if (c == '\'') continue; // digit grouping follows the locale; never used
        else break;
    }
    if (i < format.size() && format[i] == '*') {
        p.widthFromArgument = true;
        ++i;
    } else {
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            p.width = (p.width < 0 ? 0 : p.width) * 10 + (format[i] - '0');
            if (p.width > limit) p.width = limit;
            ++i;
        }
    }
    if (i < format.size() && format[i] == '.') {
        ++i;
        if (i < format.size() && format[i] == '*') {
            p.precisionFromArgument = true;
            ++i;
        } else {
            p.precision = 0;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
                p.precision = p.precision * 10 + (format[i] - '0');
                if (p.precision > limit) p.precision = limit;
                ++i;
            }
        }
    }
    for (int n = 0; n < 2 && i < format.size() && std::string_view("hljztLq").find(format[i]) != std::string_view::npos; ++n)
        ++i;
    if (i >= format.size()) return fail(i);
    const char conversion = format[i];
    if (std::string_view("diouxXfFeEgGaAs@").find(conversion) == std::string_view::npos) return fail(i + 1);
    p.conversion = conversion;
    p.end = i + 1;
    p.valid = true;
    return p;
}

// True when every placeholder of the format parses and the arguments fit
// them exactly, in number and kind.
constexpr bool logFormatFits(std::string_view format, std::span<const LogArgumentKind> kinds) {
    std::size_t next = 0;
    const auto takeInteger = [&]() {
        if (next >= kinds.size()) return false;
        const LogArgumentKind k = kinds[next++];
        return k == LogArgumentKind::signedInteger || k == LogArgumentKind::unsignedInteger;
    };
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == '%') {
            i += 2;
            continue;
        }
        const LogPlaceholder p = parseLogPlaceholder(format, i);
        if (!p.valid) return false;
        if (p.widthFromArgument && !takeInteger()) return false;
        if (p.precisionFromArgument && !takeInteger()) return false;
        if (next >= kinds.size() || !p.accepts(kinds[next++])) return false;
        i = p.end;
    }
    return next == kinds.size();
}

// Called only when a literal format does not fit its arguments: being no
// constant expression, it turns the mismatch into a compile error.
void logFormatDoesNotFitItsArguments();

// A format made at run time; checked while it is rendered.
struct RuntimeLogFormat {
    std::string_view text;
};
inline RuntimeLogFormat runtimeLogFormat(std::string_view text) { return RuntimeLogFormat{text}; }

// A format checked at compile time against the argument types `Args`.
template <class... Args>
class LogFormat {
public:
    template <class S>
        requires std::is_convertible_v<const S&, std::string_view>
    consteval LogFormat(const S& text) // NOLINT(google-explicit-constructor): literals convert
        : text_(text) {
        constexpr std::array<LogArgumentKind, sizeof...(Args)> kinds{logArgumentKindOf<Args>()...};
        if (!logFormatFits(text_, kinds)) logFormatDoesNotFitItsArguments();
    }
    LogFormat(RuntimeLogFormat runtime) // NOLINT(google-explicit-constructor)
        : text_(runtime.text) {}

    constexpr std::string_view text() const { return text_; }

private:
    std::string_view text_;
};

struct RenderedLogMessage {
    std::string message;  // as the log shows it: private arguments hidden
    std::string revealed; // every argument shown
};

RenderedLogMessage renderLogMessage(std::string_view format, std::span<const LogArgument> arguments);

// The stable hash that `mask.hash` shows in place of a private value.
std::string logMaskHash(std::string_view value);

} // namespace quillotte::platform
