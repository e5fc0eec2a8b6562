// The underline's colour: the application's own brand colour, as the
// colours file it ships names it; the fallback only without one.
#include "ZudavavozIze/Underline/QtUnderlineWindow.h"

#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "Platform/Panel/FakeOverlayWindowSystem.h"

#include <QApplication>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillotte {
namespace {

using testing::ensureApplication;

TEST(QtUnderlineWindow, TheLineIsTheShippedBrandColourAndTheFallbackOnlyWithoutOne) {
    ensureApplication();
    // The file as it ships, read here apart from the resource the window reads.
    QFile file(QUILLOTTE_SOURCE_DIR "/App/Resources/Colors/EditorialColors.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto colours = EditorialColors::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())));
    ASSERT_TRUE(colours.has_value()) << colours.error();
    ASSERT_TRUE(colours->contains("BrandGraphic"));
    const Rgba shipped = colours->at("BrandGraphic").light;

    QtUnderlineWindow window;
    const QColor drawn = window.colour();
    EXPECT_EQ(drawn.rgba(), QColor::fromRgbF(float(shipped.red), float(shipped.green), float(shipped.blue)).rgba());
    EXPECT_NE(drawn.rgba(), QtUnderlineWindow::fallbackColour().rgba());
    EXPECT_EQ(QtUnderlineWindow::lineColour(std::nullopt).rgba(), QColor(219, 96, 0).rgba());
}

// On every workspace, as the pill and the guide card are.
TEST(QtUnderlineWindow, IsKeptOnEveryWorkspace) {
    ensureApplication();
    auto windowSystem = std::make_shared<platform::FakeOverlayWindowSystem>();
    QtUnderlineWindow window(QtUnderlineWindow::fallbackColour(), windowSystem);
    ASSERT_EQ(windowSystem->keptOnEveryWorkspace.size(), 1u);
    EXPECT_EQ(windowSystem->keptOnEveryWorkspace.front(), window.nativeWindow());
}

} // namespace
} // namespace quillotte
