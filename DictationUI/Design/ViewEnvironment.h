#pragma once

#include "DictationCore/Settings/TextSizePreference.h"
#include "DictationCore/Text/Normalization.h"

#include <string>

namespace quillotte {

// Light or dark: the appearance the views are drawn in.
enum class ColorScheme { light, dark };

// What the desktop asks of every view: the text size, the appearance, the
// locale, and the accessibility display settings. One value passed down from
// the window that hosts the views; a change re-styles them at once.
struct ViewEnvironment {
    // Scales text sizes: 1.0, 1.25 or 1.5 by the text-size setting.
    double readingScale = 1.0;
    // The desktop's own text scaling, which the scaled text styles follow
    // (the serif scale, the labels); 1 is the default size.
    double dynamicTypeScale = 1.0;
    bool reduceMotion = false;
    bool reduceTransparency = false;
    bool increaseContrast = false;
    // The desktop asks for bolder text (where it has such a setting).
    bool boldText = false;
    ColorScheme colorScheme = ColorScheme::light;
    // Device pixels per point.
    double displayScale = 1.0;
    // Whether the user shows the guide character (the "guide.shown" setting).
    bool guideIsShown = true;
    // The locale numbers and dates are written in (an ICU or POSIX name);
    // empty: the process's default.
    std::string locale;

    // The text sizes at which rows stack their parts instead of setting them
    // side by side.
    static constexpr double accessibilityTypeScale = 1.6;
    bool isAccessibilityTextSize() const { return dynamicTypeScale >= accessibilityTypeScale; }

    friend bool operator==(const ViewEnvironment& a, const ViewEnvironment& b) {
        return a.readingScale == b.readingScale && a.dynamicTypeScale == b.dynamicTypeScale &&
               a.reduceMotion == b.reduceMotion && a.reduceTransparency == b.reduceTransparency &&
               a.increaseContrast == b.increaseContrast && a.boldText == b.boldText && a.colorScheme == b.colorScheme &&
               a.displayScale == b.displayScale && a.guideIsShown == b.guideIsShown &&
               canonicallyEqual(a.locale, b.locale);
    }
};

// The reading scale of the application's own text at the size the user chose.
constexpr double readingScaleOf(TextSizePreference size) {
    switch (size) {
    case TextSizePreference::system:
        return 1.0;
    case TextSizePreference::large:
        return 1.25;
    case TextSizePreference::extraLarge:
        return 1.5;
    }
    return 1.0;
}

} // namespace quillotte
