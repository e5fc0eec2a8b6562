#include "DictationUI/History/HistorySearchRow.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QIcon>
#include <QImage>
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

} // namespace
} // namespace quillotte
