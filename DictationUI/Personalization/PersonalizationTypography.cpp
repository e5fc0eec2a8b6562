#include "DictationUI/Personalization/PersonalizationTypography.h"

#include <algorithm>

namespace quillotte::PersonalizationTypography {

namespace {
constexpr std::array<std::string_view, 7> rawValues{"interface", "interfaceEmphasis", "reading", "readingEmphasis",
                                                    "caption",   "statistic",         "span"};
double atLeastOne(double scale) { return std::max(scale, 1.0); }
} // namespace

std::string_view rawValue(Role role) { return rawValues[static_cast<std::size_t>(role)]; }

std::optional<Role> roleFromRawValue(std::string_view raw) {
    for (std::size_t i = 0; i < rawValues.size(); ++i)
        if (rawValues[i] == raw) return allRoles[i];
    return std::nullopt;
}

double size(Role role) {
    switch (role) {
    case Role::interface:
    case Role::interfaceEmphasis:
    case Role::span:
        return interfaceSize;
    case Role::reading:
    case Role::readingEmphasis:
        return readingSize;
    case Role::statistic:
        return statisticSize;
    case Role::caption:
        return captionSize;
    }
    return interfaceSize;
}

int weight(Role role) {
    return role == Role::interfaceEmphasis || role == Role::readingEmphasis || role == Role::statistic ? 600 : 400;
}

bool isMonospaced(Role role) { return role == Role::span; }

double scaledSize(Role role, double readingScale) { return size(role) * atLeastOne(readingScale); }
double lineSpacing(Role role, double readingScale) { return scaledSize(role, readingScale) * 0.5; }
double readingWidth(double readingScale) { return readingMeasure * atLeastOne(readingScale); }
double smallTextSize(double readingScale) { return std::max(12 * readingScale, 11.0); }

TextStyle style(Role role, const ViewEnvironment& environment, bool quiet) {
    TextStyle result = EditorialStyles::system(scaledSize(role, environment.readingScale), weight(role));
    result.lineSpacing = lineSpacing(role, environment.readingScale);
    result.tabularDigits = role == Role::statistic;
    if (isMonospaced(role)) result.face = TextStyle::Face::monospaced;
    if (quiet) {
        result.ink = TextStyle::Ink::quiet;
        result.inkOpacity = EditorialType::quietInkOpacity(environment.increaseContrast);
    }
    return result;
}

TextStyle sectionHeader(const ViewEnvironment& environment) { return EditorialStyles::label(environment); }
TextStyle sectionFooter(const ViewEnvironment& environment) { return EditorialStyles::footerText(environment); }

} // namespace quillotte::PersonalizationTypography
