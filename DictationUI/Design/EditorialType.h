#pragma once

#include "DictationUI/Design/DynamicColor.h"
#include "DictationUI/Design/ViewEnvironment.h"

#include <optional>

namespace quillotte {

// How one text of the editorial look is set: face, size, weight and the
// rest, decided without a display from the style and the environment. The
// widgets turn it into a font (Kit/EditorialFont) and draw the text verbatim.
struct TextStyle {
    enum class Face { system, serif, monospaced };
    enum class Ink { inherited, quiet, tint };

    Face face = Face::system;
    double size = 13;
    // CSS-like weights: 400 regular, 500 medium, 600 semibold, 700 bold.
    int weight = 400;
    bool italic = false;
    // Lower-case letters drawn as small capitals (the text is not re-cased).
    bool smallCaps = false;
    // Extra space after every character, in points.
    double tracking = 0;
    // Extra space between lines, in points.
    double lineSpacing = 0;
    // Every digit as wide as every other.
    bool tabularDigits = false;
    Ink ink = Ink::inherited;
    // The opacity of the primary colour for quiet ink.
    double inkOpacity = 1;
    std::optional<Rgba> tint;
    // 0: as many lines as the text needs.
    int lineLimit = 0;
    // A one-line text too wide for its place first shrinks down to this
    // share of its size, then truncates.
    double minimumScale = 1;
    // Where a text cut at its place loses its characters: at the end of its
    // last line, or, for a one-line text, in the middle (both ends stay).
    enum class Truncation { tail, middle };
    Truncation truncation = Truncation::tail;
    // The widest the text's lines may run, in points, however wide its place
    // (it keeps to the leading edge); 0: as wide as the place.
    double maximumWidth = 0;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// The type scale of the editorial look. Serif styles and the label follow the
// desktop's text size (a scaled metric) and, by their reading share, the
// application's reading scale; the small quiet styles are fixed sizes.
namespace EditorialType {

inline constexpr double figureSize = 44;
inline constexpr double statNumberSize = 34;
inline constexpr double pageTitleSize = 32;
inline constexpr double headlineSize = 26;
inline constexpr double cardTitleSize = 22;
inline constexpr double quoteSize = 22;
inline constexpr double sectionTitleSize = 20;
inline constexpr double rowTitleSize = 17;
inline constexpr double sidebarSerifSize = 15;
inline constexpr double readingBaseSize = 14;
inline constexpr double captionSize = 13;
inline constexpr double footnoteSize = 12;
inline constexpr double labelSize = 11;
inline constexpr double quietLineSize = 11;
inline constexpr double labelTracking = 1.1;
inline constexpr double sectionTitleReadingShare = 0.5;
inline constexpr double quietInkBaseOpacity = 0.75;

// 1.0 under increased contrast, otherwise 0.75.
double quietInkOpacity(bool increaseContrast);
// max(14 × r, 11).
double readingFontSize(double readingScale);
// max(12 × r, 11).
double footerFontSize(double readingScale);
// 20 × (1 + (max(r, 1) − 1) × 0.5).
double sectionTitleFontSize(double readingScale);
// max(14 × r, 11) × 0.5.
double readingLineSpacing(double readingScale);
// The system font at a fixed size and weight in its serif design.
TextStyle serifFont(double size, int weight);
// The reading measure, about 65 characters: 65 × max(14 × r, 11) × 0.5.
double readingMeasure(double readingScale);
// A serif size: the base scaled by the desktop's text size, then grown by the
// reading scale's share (a reading scale below 1 never shrinks it).
double serifSize(double base, double readingShare, const ViewEnvironment& environment);
// The label's size: 11 scaled by the desktop's text size, then by half the
// reading scale's change (no floor: below 1 it shrinks).
double labelFontSize(const ViewEnvironment& environment);

} // namespace EditorialType

// The named styles.
namespace EditorialStyles {

TextStyle serif(double base, int weight, bool italic, double readingShare, const ViewEnvironment& environment);
TextStyle figure(const ViewEnvironment& environment);
TextStyle statNumber(const ViewEnvironment& environment);
TextStyle pageTitle(const ViewEnvironment& environment);
TextStyle headline(const ViewEnvironment& environment);
TextStyle cardTitle(const ViewEnvironment& environment);
TextStyle sectionTitle(const ViewEnvironment& environment);
TextStyle rowTitle(const ViewEnvironment& environment);
TextStyle quote(const ViewEnvironment& environment);
TextStyle sidebarSerif(const ViewEnvironment& environment);
// Semibold small capitals, tracking 1.1, in `tint` or else quiet ink; up to
// `lines` lines (0: as many as it needs), shrinking to 80 % before the last
// line is cut.
TextStyle label(const ViewEnvironment& environment, std::optional<Rgba> tint = std::nullopt, int lines = 2);
// The system font at a fixed size in quiet ink.
TextStyle quietText(double size, const ViewEnvironment& environment);
TextStyle footnote(const ViewEnvironment& environment);
TextStyle caption(const ViewEnvironment& environment);
TextStyle quietLine(const ViewEnvironment& environment);
TextStyle lede(const ViewEnvironment& environment);
// Body-size reading text; with `limitsLineLength` its lines keep to the
// reading measure.
TextStyle readingText(const ViewEnvironment& environment, bool limitsLineLength = false);
TextStyle footerText(const ViewEnvironment& environment);
// The system font at a fixed size and weight, inherited ink.
TextStyle system(double size, int weight = 400);

} // namespace EditorialStyles

} // namespace quillotte
