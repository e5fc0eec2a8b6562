#include "DictationUI/History/HistorySearchRow.h"
#include "DictationUI/Design/EditorialType.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QIcon>
#include <QImage>
#include <QLineEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace quillotte {
namespace {

// The lightest pixel the mark covers well: the mark's own colour.
int markLightness(const QToolButton& button) {
    const QImage image = button.icon().pixmap(QSize(13, 13)).toImage().convertToFormat(QImage::Format_ARGB32);
    int lightness = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() > 64) lightness = std::max(lightness, c.lightness());
        }
    return lightness;
}

// The clear mark follows the appearance: dark on the light ground, light on
// the dark one, where a fixed dark mark could not be seen.
TEST(HistorySearchRow, TheClearMarkFollowsTheAppearance) {
    testing::ensureApplication();
    HistorySearchRow row(nullptr);
    ViewEnvironment light;
    light.colorScheme = ColorScheme::light;
    row.setEnvironment(light);
    const int onLight = markLightness(*row.clearButton());
    ViewEnvironment dark;
    dark.colorScheme = ColorScheme::dark;
    row.setEnvironment(dark);
    const int onDark = markLightness(*row.clearButton());
    ASSERT_GE(onLight, 0) << "no mark was drawn";
    EXPECT_LT(onLight, 100);
    EXPECT_GT(onDark, 150);
}

// The glass and the clear mark stand beside 12- and 13-point text at the
// symbols' size for it; the placeholder is in the quiet ink, opaque when the
// contrast is raised.
TEST(HistorySearchRow, TheSymbolsAndThePlaceholderTakeTheTextsMeasure) {
    testing::ensureApplication();
    HistorySearchRow row(nullptr);
    ViewEnvironment plain;
    row.setEnvironment(plain);
    row.setQuery("cafe");
    row.resize(320, 60);
    row.show();
    const auto* glass = row.findChild<QWidget*>("searchGlass");
    ASSERT_NE(glass, nullptr);
    EXPECT_EQ(glass->size(), SymbolImage::sizeFor(12).toSize());
    EXPECT_EQ(row.clearButton()->iconSize(), SymbolImage::sizeFor(13).toSize());
    EXPECT_GE(row.clearButton()->iconSize().width(), 16);
    // The drawn mark fills the size it is given, not 13 pixels of it.
    const QImage image = row.clearButton()->icon().pixmap(row.clearButton()->iconSize()).toImage();
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 64) left = std::min(left, x), right = std::max(right, x);
    EXPECT_GE(right - left + 1, 14);

    const QColor quiet = row.field()->palette().color(QPalette::PlaceholderText);
    EXPECT_EQ(quiet, Painting::primary(plain, EditorialType::quietInkOpacity(false)));
    EXPECT_LT(quiet.alpha(), 255);
    ViewEnvironment contrast;
    contrast.increaseContrast = true;
    row.setEnvironment(contrast);
    EXPECT_EQ(row.field()->palette().color(QPalette::PlaceholderText).alpha(), 255);
}

} // namespace
} // namespace quillotte
