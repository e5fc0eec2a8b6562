// The editorial views on a real X server: a page built from them (and the
// guide) is shown in a window of the test desktop, grabbed back from the
// screen and checked there; with QUILLOTTE_SCREENSHOT_DIR set, the grabs are
// kept as the screenshots in docs/.

#include "DictationUI/Charts/GoalRingView.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Share/StreakShareCard.h"
#include "DictationUI/tests/support/EditorialGallery.h"
#include "DictationUI/tests/support/SampleHistory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <algorithm>
#include <functional>
#include <vector>
#include <memory>

namespace quillotte {
namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "quillotte-ui-desktop-tests";
    static char* argv[] = {name, nullptr};
    // The test desktop's X server, never the offscreen platform.
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        Fonts::load();
        return a;
    }();
    return *app;
}

bool pumpUntil(const std::function<bool()>& condition, int milliseconds = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The window as the X server shows it, once it is up and has drawn.
QImage showAndGrab(QWidget& window, const QSize& size) {
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.resize(size);
    window.move(0, 0);
    window.show();
    EXPECT_TRUE(pumpUntil([&] { return window.windowHandle() && window.windowHandle()->isExposed(); }));
    // A frame painted after the exposure is what the screen holds.
    window.repaint();
    QImage grab;
    EXPECT_TRUE(pumpUntil([&] {
        grab = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, size.width(), size.height()).toImage();
        // Grabbed once the window's own ground stands at its corner.
        return !grab.isNull() && grab.pixelColor(2, 2) == window.palette().color(QPalette::Window);
    }));
    return grab;
}

void keep(const QImage& image, const char* name) {
    if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR")) image.save(QString::fromUtf8(dir) + "/" + name);
}

std::vector<GuideView*> guidesIn(QWidget& root) {
    std::vector<GuideView*> guides;
    for (QWidget* w : root.findChildren<QWidget*>())
        if (auto* guide = dynamic_cast<GuideView*>(w)) guides.push_back(guide);
    return guides;
}

void stillGuides(QWidget& root) {
    // Before the first blink of the callers' seed, so every screenshot has open eyes.
    for (GuideView* guide : guidesIn(root)) guide->setWallClockForTesting([] { return 1.0; });
}

// The guides have landed from the hop or jump their expression starts with.
bool guidesSettled(QWidget& root) {
    const auto guides = guidesIn(root);
    return std::all_of(guides.begin(), guides.end(), [](const GuideView* g) { return g->isSettled(); });
}

class EditorialGalleryDesktop : public ::testing::TestWithParam<ColorScheme> {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server: run inside scripts/with-desktop.sh";
        application();
    }
};

TEST_P(EditorialGalleryDesktop, APageOfTheViewsReachesTheScreen) {
    const auto history = testing::SampleHistory::make();
    ViewEnvironment env;
    env.colorScheme = GetParam();
    env.locale = "en_US";
    testing::EditorialGallery gallery(history, env);
    stillGuides(gallery);
    const QSize size(1240, 760);
    gallery.resize(size);
    gallery.show();
    ASSERT_TRUE(pumpUntil([&] { return gallery.windowHandle() && gallery.windowHandle()->isExposed(); }));
    gallery.finishAnimations();
    ASSERT_TRUE(pumpUntil([&] { return guidesSettled(gallery); }));
    const QImage screen = showAndGrab(gallery, size);
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen.size(), size);

    // The goal ring's arc at three o'clock, in the brand graphic colour, on the screen.
    auto* ring = static_cast<GoalRing*>(gallery.ring());
    ASSERT_GT(history.facts.streak.todayFraction(), 0.3);
    const QRectF frame = ring->ring()->frame();
    const QPoint arc = ring->mapTo(&gallery, QPoint(static_cast<int>(frame.center().x()),
                                                    static_cast<int>(frame.top() + 1)));
    const QColor expected = Painting::resolve(ColorToken::brandGraphic, env);
    const QColor seen = screen.pixelColor(arc);
    EXPECT_NEAR(seen.red(), expected.red(), 24) << arc.x() << "," << arc.y();
    EXPECT_NEAR(seen.green(), expected.green(), 24);
    EXPECT_NEAR(seen.blue(), expected.blue(), 24);
    // The page's ground is the appearance's.
    const QColor ground = screen.pixelColor(size.width() - 4, size.height() - 4);
    if (GetParam() == ColorScheme::dark) EXPECT_LT(ground.lightness(), 60);
    else EXPECT_GT(ground.lightness(), 200);
    keep(screen, GetParam() == ColorScheme::dark ? "editorial-dark.png" : "editorial-light.png");
    gallery.hide();
}

INSTANTIATE_TEST_SUITE_P(Appearance, EditorialGalleryDesktop, ::testing::Values(ColorScheme::light, ColorScheme::dark),
                         [](const auto& info) { return info.param == ColorScheme::dark ? "dark" : "light"; });

TEST(GuideDesktop, EveryExpressionOnScreen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server: run inside scripts/with-desktop.sh";
    application();
    ViewEnvironment env;
    env.locale = "en_US";
    std::unique_ptr<QWidget> sheet(testing::makeGuideSheet(env));
    stillGuides(*sheet);
    const QSize size = sheet->sizeHint();
    sheet->resize(size);
    sheet->show();
    ASSERT_TRUE(pumpUntil([&] { return guidesSettled(*sheet); }));
    const QImage screen = showAndGrab(*sheet, size);
    ASSERT_FALSE(screen.isNull());
    // Five figures side by side: each 120-point square holds the guide's outline colour.
    int figures = 0;
    for (QWidget* w : sheet->findChildren<QWidget*>()) {
        auto* guide = dynamic_cast<GuideView*>(w);
        if (!guide || guide->width() != 120) continue;
        const QRect square(guide->mapTo(sheet.get(), QPoint(0, 0)), guide->size());
        int dark = 0;
        for (int y = square.top(); y <= square.bottom(); y += 2)
            for (int x = square.left(); x <= square.right(); x += 2) dark += screen.pixelColor(x, y).lightness() < 80;
        figures += dark > 40;
    }
    EXPECT_EQ(figures, 5);
    keep(screen, "guide-expressions.png");
    if (const auto card = ShareCardRenderer::render(ShareCardContent::streak(12))) keep(*card, "share-card-streak.png");
}

} // namespace
} // namespace quillotte
