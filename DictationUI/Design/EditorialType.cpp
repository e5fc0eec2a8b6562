/*
 * Works out the sizes, spacings and inks of the editorial text styles as plain functions of their
 * arguments, with no state and no drawing. The functions in EditorialType turn base sizes and
 * scales into points, and those in EditorialStyles put the results into a TextStyle. The named
 * serif styles pass through serif() and serifSize(), so they follow the desktop's text scale. The
 * system-face styles start from system(), apart from label(), which fills in its own, and quiet()
 * adds the contrast-dependent ink as a last step. Reading and footer text take their size from the
 * reading scale alone.
 */
#include "DictationUI/Design/EditorialType.h"

#include <algorithm>

namespace quillotte {

namespace EditorialType {

double quietInkOpacity(bool increaseContrast) { return increaseContrast ? 1.0 : quietInkBaseOpacity; }

double readingFontSize(double r) { return std::max(readingBaseSize * r, 11.0); }

double footerFontSize(double r) { return std::max(footnoteSize * r, 11.0); }

// Grows by half of what the reading scale adds: 1.5 gives 20 × 1.25 = 25, and 0.8 counts as 1 and
// gives 20. The desktop's text scale has no part here, unlike in serifSize().
double sectionTitleFontSize(double r) {
    return sectionTitleSize * (1 + (std::max(r, 1.0) - 1) * sectionTitleReadingShare);
}

double readingLineSpacing(double r) { return readingFontSize(r) * 0.5; }
TextStyle serifFont(double size, int weight) {
    TextStyle style;
    style.face = TextStyle::Face::serif;
    style.size = size;
    style.weight = weight;
    return style;
}

// Counts a character as half the font size wide: at scale 1 that is 65 × 14 × 0.5 = 455 points.
double readingMeasure(double r) { return 65 * readingFontSize(r) * 0.5; }

// The desktop has one text scale, not one per text style: every scaled style follows that one factor.
double serifSize(double base, double readingShare, const ViewEnvironment& environment) {
    const double scaled = base * environment.dynamicTypeScale;
    // The two scales multiply. A section title at desktop scale 1.25 and reading scale 1.5 is 20 ×
    // 1.25 = 25, then 25 × 1.25 = 31.25. A share of 0 makes the factor 1, so the reading scale
    // drops out.
    return scaled * (1 + (std::max(environment.readingScale, 1.0) - 1) * readingShare);
}

double labelFontSize(const ViewEnvironment& environment) {
    const double scaled = labelSize * environment.dynamicTypeScale;
    // At desktop scale 1, a reading scale of 1.5 gives 11 × 1.25 = 13.75 and one of 0.8 gives 11 ×
    // 0.9 = 9.9.
    return scaled * ((environment.readingScale - 1) * 0.5 + 1);
}

} // namespace EditorialType

namespace EditorialStyles {

namespace {
// Overwrites whatever ink the style had, so it must not be applied to a tinted one.
TextStyle quiet(TextStyle style, const ViewEnvironment& environment) {
    style.ink = TextStyle::Ink::quiet;
    style.inkOpacity = EditorialType::quietInkOpacity(environment.increaseContrast);
    return style;
}
} // namespace

TextStyle system(double size, int weight) {
    TextStyle style;
    style.size = size;
    style.weight = weight;
    return style;
}

TextStyle serif(double base, int weight, bool italic, double readingShare, const ViewEnvironment& environment) {
    TextStyle style;
    style.face = TextStyle::Face::serif;
    style.size = EditorialType::serifSize(base, readingShare, environment);
    style.weight = weight;
    style.italic = italic;
    style.tabularDigits = true;
    // No style sets a leading ratio: serif text always has line spacing 0.
    style.lineSpacing = 0;
    return style;
}

// The share of 0 here and in the styles below keeps them off the reading scale; only
// sectionTitle() passes a share of its own.
TextStyle figure(const ViewEnvironment& e) { return serif(EditorialType::figureSize, 500, false, 0, e); }
TextStyle statNumber(const ViewEnvironment& e) { return serif(EditorialType::statNumberSize, 500, false, 0, e); }
TextStyle pageTitle(const ViewEnvironment& e) { return serif(EditorialType::pageTitleSize, 500, false, 0, e); }
TextStyle headline(const ViewEnvironment& e) { return serif(EditorialType::headlineSize, 500, false, 0, e); }
TextStyle cardTitle(const ViewEnvironment& e) { return serif(EditorialType::cardTitleSize, 500, false, 0, e); }
TextStyle sectionTitle(const ViewEnvironment& e) {
    return serif(EditorialType::sectionTitleSize, 500, false, EditorialType::sectionTitleReadingShare, e);
}
TextStyle rowTitle(const ViewEnvironment& e) { return serif(EditorialType::rowTitleSize, 500, false, 0, e); }
TextStyle quote(const ViewEnvironment& e) { return serif(EditorialType::quoteSize, 400, true, 0, e); }
TextStyle sidebarSerif(const ViewEnvironment& e) { return serif(EditorialType::sidebarSerifSize, 400, false, 0, e); }

TextStyle label(const ViewEnvironment& environment, std::optional<Rgba> tint, int lines) {
    TextStyle style;
    style.size = EditorialType::labelFontSize(environment);
    style.weight = 600;
    style.smallCaps = true;
    style.tracking = EditorialType::labelTracking;
    style.lineLimit = lines;
    style.minimumScale = 0.8;
    // Returning here keeps quiet() from replacing the tint. A tinted label therefore stays at ink
    // opacity 1, with or without increased contrast.
    if (tint) {
        style.ink = TextStyle::Ink::tint;
        style.tint = tint;
        return style;
    }
    return quiet(style, environment);
}

// The size goes in unscaled, so the environment changes only the ink's opacity.
TextStyle quietText(double size, const ViewEnvironment& environment) { return quiet(system(size), environment); }
TextStyle footnote(const ViewEnvironment& e) { return quietText(EditorialType::footnoteSize, e); }
TextStyle caption(const ViewEnvironment& e) { return quietText(EditorialType::captionSize, e); }
TextStyle quietLine(const ViewEnvironment& e) {
    TextStyle style = quietText(EditorialType::quietLineSize, e);
    style.lineLimit = 1;
    return style;
}
TextStyle lede(const ViewEnvironment&) {
    TextStyle style = system(28);
    style.lineSpacing = 12;
    return style;
}
// Size, spacing and measure come from the same scale and keep their proportions: at 1.5 they are
// 21, 10.5 and 682.5 points. Without the limit, maximumWidth stays 0 and the lines fill their
// place.
TextStyle readingText(const ViewEnvironment& e, bool limitsLineLength) {
    TextStyle style = system(EditorialType::readingFontSize(e.readingScale));
    style.lineSpacing = EditorialType::readingLineSpacing(e.readingScale);
    if (limitsLineLength) style.maximumWidth = EditorialType::readingMeasure(e.readingScale);
    return style;
}
TextStyle footerText(const ViewEnvironment& e) {
    return quiet(system(EditorialType::footerFontSize(e.readingScale)), e);
}

} // namespace EditorialStyles

} // namespace quillotte
