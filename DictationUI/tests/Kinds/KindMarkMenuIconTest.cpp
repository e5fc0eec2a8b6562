/*
 * Checks that the icon built for a kind mark in a menu is inked in the tint that suits the menu's
 * own palette. The test gives a QMenu a light and then a dark palette, reads the scheme derived
 * from it, and compares the icon's strongest pixel with both variants of the brand colour.
 */
#include "DictationUI/Kinds/KindMarkMenuIcon.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QMenu>
#include <QPalette>

namespace quillotte {
namespace {

// The colour of the most opaque pixel of the icon: the mark's ink.
QColor inkOf(const QIcon& icon) {
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    // Starting at alpha 0 with a strict comparison, a fully transparent icon gives this
    // transparent colour back, and the first of equally opaque pixels wins.
    QColor best(0, 0, 0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QColor c = image.pixelColor(x, y); c.alpha() > best.alpha()) best = c;
    return best;
}

int distance(const QColor& a, Rgba b) {
    const QColor c = QColor::fromRgbF(float(b.red), float(b.green), float(b.blue));
    return std::abs(a.red() - c.red()) + std::abs(a.green() - c.green()) + std::abs(a.blue() - c.blue());
}

TEST(KindMarkMenuIcon, TheMarkTakesTheTintOfTheMenusOwnScheme) {
    testing::ensureApplication();
    const DynamicColor brand = EditorialColors::color(ColorToken::brandGraphic);
    // With equal variants the strict less-than below could not hold in either scheme.
    ASSERT_NE(brand.light, brand.dark);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark menu" : "light menu");
        QMenu menu;
        QPalette palette = menu.palette();
        palette.setColor(QPalette::Window, dark ? QColor(40, 40, 44) : QColor(246, 245, 244));
        palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
        menu.setPalette(palette);
        EXPECT_EQ(menuColorScheme(menu), dark ? ColorScheme::dark : ColorScheme::light);
        const QIcon icon = kindMarkMenuIcon(KindMarkKind::category(AppCategory::email), menu);
        ASSERT_FALSE(icon.isNull());
        const QColor ink = inkOf(icon);
        // Asking which variant is nearer, not for an exact match, tolerates rounding in the
        // rendered pixel.
        EXPECT_LT(distance(ink, dark ? brand.dark : brand.light), distance(ink, dark ? brand.light : brand.dark));
    }
}

} // namespace
} // namespace quillotte
