#pragma once

#include "DictationUI/Design/EditorialType.h"

#include <array>
#include <optional>
#include <string_view>

namespace quillotte {

// The text roles of the dictionary, corrections and snippets panes: fixed
// sizes grown (never shrunk) by the reading scale, line spacing half the
// size. Pure.
namespace PersonalizationTypography {

enum class Role { interface, interfaceEmphasis, reading, readingEmphasis, caption, statistic, span };

inline constexpr std::array<Role, 7> allRoles{
    Role::interface, Role::interfaceEmphasis, Role::reading, Role::readingEmphasis,
    Role::caption,   Role::statistic,         Role::span};
inline constexpr double interfaceSize = 13;
inline constexpr double readingSize = 14;
inline constexpr double captionSize = 11;
inline constexpr double interfaceLineSpacing = 6.5;
inline constexpr double readingLineSpacing = 7;
inline constexpr double statisticSize = 14;
inline constexpr double readingMeasure = 480;

std::string_view rawValue(Role role);
std::optional<Role> roleFromRawValue(std::string_view raw);
double size(Role role);
// Semibold (600) for the emphasis roles and the statistic; none otherwise
// (the system font keeps its own weight).
std::optional<int> weight(Role role);
bool isMonospaced(Role role);
double scaledSize(Role role, double readingScale);
double lineSpacing(Role role, double readingScale);
double readingWidth(double readingScale);
// max(12 × scale, 11): the scale is not raised to 1 first.
double smallTextSize(double readingScale);

// The system font of the role at the scale: its scaled size, its weight
// and design where it has one, monospaced digits for the statistic.
TextStyle font(Role role, double readingScale);
// The roles' fonts at scale 1, made once.
const TextStyle& interfaceFont();
const TextStyle& interfaceEmphasisFont();
const TextStyle& readingFont();
const TextStyle& readingEmphasisFont();
const TextStyle& captionFont();
const TextStyle& statisticFont();
const TextStyle& spanFont();

// The style of a text in a role (its font and line spacing), in quiet ink
// when asked.
TextStyle style(Role role, const ViewEnvironment& environment, bool quiet = false);
TextStyle sectionHeader(const ViewEnvironment& environment);
TextStyle sectionFooter(const ViewEnvironment& environment);

} // namespace PersonalizationTypography

} // namespace quillotte
