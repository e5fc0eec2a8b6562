/*
 * Renders a printf-style format into two strings at once, one with private values hidden and one
 * showing them. renderLogMessage walks the format, copies literal text to both, parses each
 * placeholder and takes arguments through one running index: width, precision, then value.
 * formatValue turns a value into text, using the C library for numbers and formatText for strings.
 * A placeholder that cannot be rendered leaves a marker and the walk goes on.
 */
#include "Platform/Log/LogFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <locale.h>

namespace quillotte::platform {

void logFormatDoesNotFitItsArguments() {}

namespace {

constexpr std::string_view badFormat = "<bad format>";
// Width and precision from a run-time argument are clamped so a stray value
// cannot make a line of gigabytes.
constexpr int widthLimit = 1024;

// printf follows LC_NUMERIC, which a desktop toolkit sets from the user's
// locale; log numbers must not change with it.
locale_t cLocale() {
    // Created on first use and kept for the life of the process, so that each number does not
    // build a locale anew.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

template <class T>
std::string printfNumber(const std::string& directive, T value) {
    // uselocale changes the calling thread only, and the thread's earlier locale must be put back
    // before returning.
    const locale_t previous = uselocale(cLocale());
    std::string out;
    // The first pass measures and the second writes. The buffer has one extra byte for the
    // terminator, trimmed afterwards. A length of 0 is possible: precision 0 with the integer 0
    // prints nothing.
    const int needed = std::snprintf(nullptr, 0, directive.c_str(), value);
    if (needed > 0) {
        out.resize(static_cast<std::size_t>(needed) + 1);
        std::snprintf(out.data(), out.size(), directive.c_str(), value);
        out.resize(static_cast<std::size_t>(needed));
    }
    uselocale(previous);
    return out;
}

// Rebuilds the directive from its parsed parts, so the length modifier matches the type really
// passed and not the one written in the format. A negative width or precision means none.
// Left-justified, width 8, precision 3, "ll" and 'd' give "%-8.3lld".
std::string numberDirective(const LogPlaceholder& p, int width, int precision, std::string_view length, char conversion) {
    std::string directive = "%";
    if (p.flags & LogPlaceholder::leftJustify) directive += '-';
    if (p.flags & LogPlaceholder::plusSign) directive += '+';
    if (p.flags & LogPlaceholder::spaceSign) directive += ' ';
    if (p.flags & LogPlaceholder::alternate) directive += '#';
    if (p.flags & LogPlaceholder::zeroPad) directive += '0';
    if (width >= 0) directive += std::to_string(width);
    if (precision >= 0) directive += '.' + std::to_string(precision);
    directive += length;
    directive += conversion;
    return directive;
}

std::size_t codePointCount(std::string_view text) {
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Precision limits bytes, while width counts code points: a two-byte "é" with width 3 gets two
// spaces.
std::string formatText(std::string_view text, int width, int precision, bool leftJustify) {
    if (precision >= 0 && static_cast<std::size_t>(precision) < text.size()) {
        // For "aé" (three bytes) with precision 2, text[2] is a continuation byte, so the cut
        // moves back to 1 and leaves "a".
        std::size_t cut = static_cast<std::size_t>(precision);
        // Never split a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut);
    }
    std::string out(text);
    const std::size_t length = codePointCount(text);
    if (width > 0 && length < static_cast<std::size_t>(width)) {
        const std::string padding(static_cast<std::size_t>(width) - length, ' ');
        out = leftJustify ? out + padding : padding + out;
    }
    return out;
}

// Expects an argument whose kind p.accepts() has approved; the last branch of each choice below
// relies on that.
std::string formatValue(const LogPlaceholder& p, const LogArgument& a, int width, int precision) {
    using K = LogArgumentKind;
    // The words ignore flags, width and precision. With a text or floating conversion the `bool`
    // annotation has no effect.
    if (p.isBool && p.isIntegerConversion()) {
        const bool truth = a.kind == K::boolean ? a.booleanValue
                           : a.kind == K::signedInteger ? a.signedValue != 0
                                                        : a.unsignedValue != 0;
        if (p.upperBool) return truth ? "YES" : "NO";
        return truth ? "true" : "false";
    }
    if (p.isTextConversion())
        return formatText(a.textValue, width, precision, (p.flags & LogPlaceholder::leftJustify) != 0);
    if (p.isFloatingConversion()) {
        const double value = a.kind == K::floating        ? a.floatingValue
                             : a.kind == K::signedInteger ? static_cast<double>(a.signedValue)
                                                          : static_cast<double>(a.unsignedValue);
        return printfNumber(numberDirective(p, width, precision, "", p.conversion), value);
    }
    // Integer conversions. A signed conversion of an unsigned value prints it
    // unsigned rather than wrapping it negative.
    const bool isSignedConversion = p.conversion == 'd' || p.conversion == 'i';
    if (a.kind == K::unsignedInteger) {
        const char conversion = isSignedConversion ? 'u' : p.conversion;
        return printfNumber(numberDirective(p, width, precision, "ll", conversion),
                            static_cast<unsigned long long>(a.unsignedValue));
    }
    const long long value = a.kind == K::boolean ? (a.booleanValue ? 1 : 0) : static_cast<long long>(a.signedValue);
    if (isSignedConversion) return printfNumber(numberDirective(p, width, precision, "ll", p.conversion), value);
    // A signed value under u, o, x or X is reinterpreted as 64 unsigned bits: -1 with 'x' prints
    // sixteen f digits.
    return printfNumber(numberDirective(p, width, precision, "ll", p.conversion), static_cast<unsigned long long>(value));
}

} // namespace

std::string logMaskHash(std::string_view value) {
    // FNV-1a, 64 bits: stable across runs so one device reads the same in every line.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : value) {
        // Without the cast, a byte above 0x7F could sign-extend and disturb the upper bits of the
        // hash.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return fmt::format("<mask.hash: '{:016x}'>", hash);
}

RenderedLogMessage renderLogMessage(std::string_view format, std::span<const LogArgument> arguments) {
    RenderedLogMessage out;
    out.message.reserve(format.size() + 16);
    out.revealed.reserve(format.size() + 16);
    const auto appendBoth = [&](std::string_view text) {
        out.message += text;
        out.revealed += text;
    };

    std::size_t next = 0;
    const auto takeInteger = [&](int& into) {
        if (next >= arguments.size()) return false;
        // A width or precision of the wrong kind is still consumed, so the
        // placeholders after it keep their own arguments.
        const LogArgument& a = arguments[next++];
        if (a.kind == LogArgumentKind::signedInteger) {
            into = static_cast<int>(std::clamp<std::int64_t>(a.signedValue, -widthLimit, widthLimit));
        } else if (a.kind == LogArgumentKind::unsignedInteger) {
            into = static_cast<int>(std::min<std::uint64_t>(a.unsignedValue, widthLimit));
        } else {
            return false;
        }
        return true;
    };

    // Steps past the value belonging to a placeholder whose width or precision failed, so later
    // placeholders keep their own arguments. It stops at the end of the list.
    const auto skipValue = [&] { next = std::min(next + 1, arguments.size()); };

    std::size_t literalStart = 0;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] != '%') {
            ++i;
            continue;
        }
        appendBoth(format.substr(literalStart, i - literalStart));
        if (i + 1 < format.size() && format[i + 1] == '%') {
            appendBoth("%");
            i += 2;
            literalStart = i;
            continue;
        }
        LogPlaceholder p = parseLogPlaceholder(format, i);
        // The end lies past the '%' even when parsing fails, so the loop moves forward each time.
        i = p.end;
        literalStart = i;
        // An unparsable placeholder uses up no argument; the next one takes the argument that was
        // in line.
        if (!p.valid) {
            appendBoth(badFormat);
            continue;
        }
        int width = std::min(p.width, widthLimit);
        int precision = std::min(p.precision, widthLimit);
        if (p.widthFromArgument) {
            if (!takeInteger(width)) {
                skipValue();
                appendBoth(badFormat);
                continue;
            }
            // As in printf, a negative width means left-justify: -8 becomes width 8 with the '-'
            // flag. The earlier clamp keeps the negation in range.
            if (width < 0) {
                p.flags |= LogPlaceholder::leftJustify;
                width = -width;
            }
        }
        if (p.precisionFromArgument) {
            if (!takeInteger(precision)) {
                skipValue();
                appendBoth(badFormat);
                continue;
            }
            if (precision < 0) precision = -1;
        }
        if (next >= arguments.size()) {
            appendBoth(badFormat);
            continue;
        }
        // The index moves on before the kind is checked, so a rejected argument still counts as
        // used.
        const LogArgument& argument = arguments[next++];
        if (!p.accepts(argument.kind)) {
            appendBoth(badFormat);
            continue;
        }
        const std::string value = formatValue(p, argument, width, precision);
        out.revealed += value;
        // `public` wins over `mask.hash` when both are given. The hash covers the formatted text,
        // so another width or precision can change it for the same argument.
        if (p.isPublic) out.message += value;
        else if (p.maskHash) out.message += logMaskHash(value);
        else out.message += "<private>";
    }
    appendBoth(format.substr(literalStart));
    // One marker stands for however many arguments are left: "%d" with 1 and 2 reveals "1 <bad
    // format>".
    if (next < arguments.size()) {
        appendBoth(" ");
        appendBoth(badFormat);
    }
    return out;
}

} // namespace quillotte::platform
