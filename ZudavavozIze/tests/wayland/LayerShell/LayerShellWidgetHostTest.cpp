// A widget on a layer-shell surface is drawn again when it changed, not at
// every frame the compositor draws: a still pill costs the main thread
// nothing while other surfaces animate.
#include "ZudavavozIze/LayerShell/LayerShellWidgetHost.h"

#include "Platform/Wayland/WaylandConnection.h"
#include "Platform/Wayland/WaylandLayerSurface.h"
#include "Platform/tests/desktop/helpers/support/EventPump.h"
#include "ZudavavozIze/tests/desktop/support/WaylandFocusedField.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>
#include <vector>

namespace quillotte {
namespace {

using testing::pumpUntil;

TEST(LayerShellWidgetHost, DrawsAgainOnlyWhenTheWidgetChanged) {
    const char* session = std::getenv("QUILLOTTE_DESKTOP_SESSION");
    if (!session || std::string_view(session) != "wayland") GTEST_SKIP() << "needs scripts/with-desktop.sh --wayland";
    QUILLOTTE_SKIP_QT_WAYLAND_UNDER_SANITIZER();
    // Its QApplication runs on Qt's Wayland platform, as the program's does.
    testing::WaylandFocusedField focused;
    ASSERT_TRUE(focused.start());
    const auto& connection = focused.wayland;
    ASSERT_TRUE(connection && connection->layerShell()) << "the compositor offers no layer shell";

    QWidget widget;
    auto surface = LayerShellWidgetHost::makeSurface(connection, "quillotte-test");
    ASSERT_TRUE(surface);
    LayerShellWidgetHost host(widget, std::move(surface), [] { return QRegion(); });
    host.setPlacement(QSize(60, 30), 40);
    host.show();
    ASSERT_TRUE(pumpUntil([&] { return host.drawsForTesting() >= 1; }));

    // Another surface that changes at every frame keeps the compositor
    // drawing (and answering frames) meanwhile.
    constexpr int width = 40, height = 20;
    std::vector<std::uint8_t> pixels(std::size_t(width) * height * 4, 0x80);
    auto ticker = LayerShellWidgetHost::makeSurface(connection, "quillotte-test-ticker");
    ASSERT_TRUE(ticker);
    int tickerFrames = 0;
    ticker->setOnFrame([&] {
        ++tickerFrames;
        pixels[0] = std::uint8_t(tickerFrames);
        ticker->present(pixels.data(), width, height, width * 4);
    });
    ticker->setPlacement(width, height, 100);
    ticker->present(pixels.data(), width, height, width * 4);
    const int drawn = host.drawsForTesting();
    ASSERT_TRUE(pumpUntil([&] { return tickerFrames >= 20; })) << "the compositor drew " << tickerFrames << " frames";
    EXPECT_LE(host.drawsForTesting() - drawn, 1) << "the still widget was drawn at the compositor's frames";

    // A change is drawn.
    const int beforeChange = host.drawsForTesting();
    widget.update();
    EXPECT_TRUE(pumpUntil([&] { return host.drawsForTesting() > beforeChange; })) << "the change was never drawn";

    ticker->setOnFrame({});
    ticker.reset();
    host.hide();
}

} // namespace
} // namespace quillotte
