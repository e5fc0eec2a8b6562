/*
 * Turns a text role and the reading scale into concrete sizes, weights and text styles. Each role
 * has a base size; scaledSize multiplies it by a scale raised to at least 1, font adds the weight,
 * face and digit style, and style adds line spacing and, when asked, the quiet ink. The functions
 * keep no state beyond the fonts at scale 1, which are made at first use and then shared.
 */
#include "DictationUI/Personalization/PersonalizationTypography.h"

#include <algorithm>

namespace quillotte::PersonalizationTypography {

namespace {
// The order must match the enumerators of Role and allRoles: rawValue uses the enumerator as an
// index here, and roleFromRawValue carries an index from here over to allRoles. Moving one name
// alone would break the round trip.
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
    // Reached only by a value outside the enumerators, since the switch returns for every role.
    return interfaceSize;
}

std::optional<int> weight(Role role) {
    if (role == Role::interfaceEmphasis || role == Role::readingEmphasis || role == Role::statistic) return 600;
    return std::nullopt;
}

bool isMonospaced(Role role) { return role == Role::span; }

// Reading text at scale 1.5 is 14 × 1.5 = 21 points with 10.5 between lines; at 0.8 it stays at 14
// and 7.
double scaledSize(Role role, double readingScale) { return size(role) * atLeastOne(readingScale); }
double lineSpacing(Role role, double readingScale) { return scaledSize(role, readingScale) * 0.5; }
double readingWidth(double readingScale) { return readingMeasure * atLeastOne(readingScale); }
// A scale of 1.5 gives 18, while 0.9 gives 10.8 and is lifted to 11.
double smallTextSize(double readingScale) { return std::max(12 * readingScale, 11.0); }

TextStyle font(Role role, double readingScale) {
    // A role without a weight keeps the system font's own, regular for the
    // bundled Noto Sans that stands for the system font.
    TextStyle result = EditorialStyles::system(scaledSize(role, readingScale), weight(role).value_or(400));
    if (isMonospaced(role)) result.face = TextStyle::Face::monospaced;
    result.tabularDigits = role == Role::statistic;
    return result;
}

// This and the fonts below are built on the first call and returned by reference for the rest of
// the program. They do not follow the reading scale; text that must grow with it takes style or
// font.
const TextStyle& interfaceFont() {
    static const TextStyle made = font(Role::interface, 1);
    return made;
}
const TextStyle& interfaceEmphasisFont() {
    static const TextStyle made = font(Role::interfaceEmphasis, 1);
    return made;
}
const TextStyle& readingFont() {
    static const TextStyle made = font(Role::reading, 1);
    return made;
}
const TextStyle& readingEmphasisFont() {
    static const TextStyle made = font(Role::readingEmphasis, 1);
    return made;
}
const TextStyle& captionFont() {
    static const TextStyle made = font(Role::caption, 1);
    return made;
}
const TextStyle& statisticFont() {
    static const TextStyle made = font(Role::statistic, 1);
    return made;
}
const TextStyle& spanFont() {
    static const TextStyle made = font(Role::span, 1);
    return made;
}

TextStyle style(Role role, const ViewEnvironment& environment, bool quiet) {
    TextStyle result = font(role, environment.readingScale);
    result.lineSpacing = lineSpacing(role, environment.readingScale);
    if (quiet) {
        result.ink = TextStyle::Ink::quiet;
        result.inkOpacity = EditorialType::quietInkOpacity(environment.increaseContrast);
    }
    return result;
}

TextStyle sectionHeader(const ViewEnvironment& environment) { return EditorialStyles::label(environment); }
TextStyle sectionFooter(const ViewEnvironment& environment) { return EditorialStyles::footerText(environment); }

} // namespace quillotte::PersonalizationTypography
