#include "DictationUI/History/HistoryWindowView.h"
#include "DictationUI/History/HistorySplitView.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

HistoryWindowView::Pages plainPages() {
    return {[] { return new QWidget; }, [] { return new QWidget; }};
}

// A change of section fades the old page out over the new one, which fades
// in rising from 6 points below its place; under Reduce Motion it only fades.
TEST(HistoryWindowView, AChangeOfSectionFadesThePagesAndTheNewOneRises) {
    testing::ensureApplication();
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        HistoryWindowView view(plainPages());
        ViewEnvironment environment;
        environment.reduceMotion = reduced;
        view.setEnvironment(environment);
        view.resize(600, 400);
        view.show();
        QApplication::processEvents();

        view.setSection(HistoryWindowSection::insights);
        ASSERT_TRUE(view.isChangingForTesting());
        EXPECT_EQ(view.incomingPoseForTesting(), (DrawnPose{1, reduced ? 0.0 : 6.0, 0}));
        EXPECT_EQ(view.outgoingOpacityForTesting(), 1);
        view.seekChangeForTesting(0.1);
        const DrawnPose between = view.incomingPoseForTesting();
        EXPECT_GT(between.opacity, 0);
        EXPECT_LT(between.opacity, 1);
        EXPECT_NEAR(view.outgoingOpacityForTesting(), 1 - between.opacity, 1e-9);
        if (reduced)
            EXPECT_EQ(between.drop, 0);
        else
            EXPECT_NEAR(between.drop, 6 * (1 - between.opacity), 1e-9);

        view.finishChangeForTesting();
        EXPECT_FALSE(view.isChangingForTesting());
        EXPECT_EQ(view.incomingPoseForTesting(), DrawnPose{});
        EXPECT_EQ(view.page(HistoryWindowSection::insights)->graphicsEffect(), nullptr)
            << "at rest the page is drawn straight";
        EXPECT_EQ(view.findChild<QWidget*>("outgoingPage"), nullptr);
    }
}

// How far the button's symbol stands from the ground it is drawn on, in
// lightness: the symbol's pixels laid over the button's face as the window
// shows it.
int symbolContrast(const QImage& window, QWidget* root, const QAbstractButton& button) {
    const QPoint origin = button.mapTo(root, QPoint());
    const QColor ground = window.pixelColor(2 * (origin.x() + 3), 2 * (origin.y() + button.height() / 2));
    const QImage symbol = button.icon().pixmap(button.iconSize(), 2).toImage();
    int contrast = 0;
    for (int y = 0; y < symbol.height(); ++y)
        for (int x = 0; x < symbol.width(); ++x) {
            const QColor c = symbol.pixelColor(x, y);
            const double a = c.alphaF();
            const double lightness = a * c.lightness() + (1 - a) * ground.lightness();
            contrast = std::max(contrast, int(std::abs(lightness - ground.lightness())));
        }
    return contrast;
}

// The "Export or delete" menu and the section picker draw their symbols in
// the appearance's ink: dark on the light ground and light on the dark one,
// where a fixed dark tint could hardly be seen.
TEST(HistoryWindowView, ItsSymbolsStandOutInEitherAppearance) {
    testing::ensureApplication();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        HistoryWindowView view({[] { return new HistorySplitView({}); }, [] { return new QWidget; }});
        ViewEnvironment environment;
        environment.colorScheme = scheme;
        // The desktop's palette for the appearance, as the window's controls take it.
        view.setPalette(Painting::controlPalette(view.palette(), environment));
        view.setAutoFillBackground(true);
        propagateEnvironment(&view, environment);
        view.resize(900, 600);
        view.show();
        QApplication::processEvents();
        QImage window(view.size() * 2, QImage::Format_ARGB32_Premultiplied);
        window.setDevicePixelRatio(2);
        window.fill(Painting::resolve(ColorToken::windowBackground, environment));
        view.render(&window, QPoint(), QRegion(), QWidget::DrawChildren);
        if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR"))
            window.save(QString::fromUtf8(dir) +
                        (scheme == ColorScheme::dark ? "/history-window-dark.png" : "/history-window-light.png"));

        auto* menu = view.findChild<QToolButton*>("exportOrDelete");
        ASSERT_TRUE(menu);
        std::vector<QAbstractButton*> symbols{menu};
        for (const char* segment : {"history", "insights"}) {
            auto* button = view.findChild<QAbstractButton*>(segment);
            ASSERT_TRUE(button) << segment;
            symbols.push_back(button);
        }
        for (QAbstractButton* button : symbols) {
            SCOPED_TRACE(button->objectName().toStdString());
            EXPECT_GT(symbolContrast(window, &view, *button), 110);
        }
    }
}

} // namespace
} // namespace quillotte
