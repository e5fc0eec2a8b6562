#include "ZudavavozIze/Panel/HomePanelController.h"

#include "DictationUI/Kit/Painting.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "Platform/Panel/FakePanelWindowServices.h"
#include "ZudavavozIze/Panel/PanelBackdropView.h"
#include "ZudavavozIze/Panel/PanelScaleEffect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cmath>
#include <cstdlib>

namespace quillotte {
namespace {

using testing::ensureApplication;

MainWindowView::Factories pages() {
    MainWindowView::Factories f;
    f.page = [](MainWindowItem) { return new QWidget; };
    f.settingsBox = [](std::function<void()>) { return new QWidget; };
    return f;
}

class HomePanelControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        windows.screenList = {{{0, 0, 1280, 800}, {0, 0, 1280, 800}}};
        HomePanelController::Services services;
        services.windows = &windows;
        services.reducesMotion = [this] { return reducesMotion; };
        services.reducesTransparency = [this] { return reducesTransparency; };
        services.refreshPermissions = [this] { ++refreshes; };
        services.reloadHome = [this] { ++reloads; };
        services.frozenOpening = [this] { return frozenOpening; };
        panel = std::make_unique<HomePanelController>(selection, pages(), services);
        panel->bodyMetrics = [] { return PanelBody{1080, 680, 52}; };
        panel->anchorRect = [this] { return icon; };
        panel->onVisibilityChange = [this](bool shown) { visibility.push_back(shown); };
    }
    // A point of the desktop outside the panel and the icon.
    void pressOutside() { windows.press(2, 2); }

    platform::FakePanelWindowServices windows;
    MainWindowSelection selection;
    std::unique_ptr<HomePanelController> panel;
    std::optional<QRect> icon = QRect(1250, 776, 24, 24); // a tray at the bottom right
    bool reducesMotion = true;
    bool reducesTransparency = false;
    std::optional<double> frozenOpening;
    int refreshes = 0, reloads = 0;
    std::vector<bool> visibility;
};

TEST_F(HomePanelControllerTest, ASecondShowOnlyChangesThePage) {
    panel->show(std::nullopt);
    panel->show(MainWindowItem::history);
    EXPECT_EQ(selection.item.get(), MainWindowItem::history) << "the main window follows the shared selection";
    EXPECT_EQ(visibility, (std::vector<bool>{true}));
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(windows.watchesStarted, 1);
    EXPECT_TRUE(panel->contentWindow()->isVisible());
    EXPECT_TRUE(panel->backdropWindow()->isVisible());
    EXPECT_EQ(windows.preparedWindows.size(), 2u);
}

// Its content is drawn dark, as its outline is, whatever the desktop's
// appearance: given before the windows are made and after.
TEST_F(HomePanelControllerTest, ItIsDarkOnALightDesktop) {
    ViewEnvironment light;
    light.colorScheme = ColorScheme::light;
    ViewEnvironment dark = light;
    dark.colorScheme = ColorScheme::dark;
    const QColor darkGround = Painting::resolve(ColorToken::windowBackground, dark);
    ASSERT_NE(darkGround, Painting::resolve(ColorToken::windowBackground, light));
    panel->setEnvironment(light);
    panel->show(std::nullopt);
    EXPECT_EQ(panel->view()->palette().color(QPalette::Window), darkGround);
    // The platform's own buttons and check boxes in it are dark too.
    const QPalette controls = panel->view()->palette();
    EXPECT_LT(controls.color(QPalette::Button).lightness(), 100);
    EXPECT_LT(controls.color(QPalette::Base).lightness(), 100);
    EXPECT_GT(controls.color(QPalette::ButtonText).lightness(), 200);
    panel->hide();
    panel->setEnvironment(light);
    EXPECT_EQ(panel->view()->palette().color(QPalette::Window), darkGround);
}

TEST_F(HomePanelControllerTest, HidingAHiddenPanelDoesNothing) {
    panel->hide();
    panel->show(std::nullopt);
    panel->hide();
    panel->hide();
    EXPECT_EQ(visibility, (std::vector<bool>{true, false}));
    EXPECT_FALSE(windows.isWatching()) << "nothing is watched while the panel is hidden";
    EXPECT_FALSE(panel->contentWindow()->isVisible());
}

TEST_F(HomePanelControllerTest, APressOutsideClosesItAndOneInsideOrOnTheIconDoesNot) {
    panel->show(std::nullopt);
    const QRect content = panel->contentWindow()->geometry();
    windows.press(content.center().x(), content.center().y());
    EXPECT_TRUE(panel->isShown());
    const QRect backdrop = panel->backdropWindow()->geometry();
    windows.press(backdrop.center().x(), backdrop.bottom() - 2);
    EXPECT_TRUE(panel->isShown()) << "the arrow's strip is the panel's";
    windows.press(icon->center().x(), icon->center().y());
    EXPECT_TRUE(panel->isShown()) << "the icon's own click toggles it";
    pressOutside();
    EXPECT_FALSE(panel->isShown());
    pressOutside();
    EXPECT_EQ(visibility, (std::vector<bool>{true, false}));
}

TEST_F(HomePanelControllerTest, EscapeAndAnotherActiveWindowCloseIt) {
    panel->show(std::nullopt);
    windows.activate(platform::NativeWindowId(panel->contentWindow()->winId()));
    windows.activate(std::nullopt);
    EXPECT_TRUE(panel->isShown()) << "the panel's own window, or none, keeps it";
    windows.activate(platform::NativeWindowId(0x400001));
    EXPECT_FALSE(panel->isShown());
    panel->show(std::nullopt);
    windows.pressEscape();
    EXPECT_FALSE(panel->isShown());
}

TEST_F(HomePanelControllerTest, AModalWindowHoldsThePanelOpen) {
    panel->show(std::nullopt);
    QWidget modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.setGeometry(100, 100, 200, 100);
    modal.show();
    ASSERT_TRUE(QApplication::activeModalWidget());
    windows.press(150, 150);
    windows.activate(platform::NativeWindowId(modal.winId()));
    EXPECT_TRUE(panel->isShown());
    modal.hide();
}

TEST_F(HomePanelControllerTest, AWindowOpenedFromThePanelBelongsToIt) {
    panel->show(std::nullopt);
    // A dialog of the content window, and one standing over that dialog,
    // both outside the panel's frame.
    QWidget dialog(panel->contentWindow(), Qt::Dialog);
    dialog.setGeometry(20, 20, 120, 80);
    dialog.show();
    QWidget inner;
    inner.setGeometry(20, 120, 120, 80);
    inner.winId();
    inner.windowHandle()->setTransientParent(dialog.windowHandle());
    inner.show();
    ASSERT_FALSE(panel->contentWindow()->geometry().intersects(dialog.geometry()));
    ASSERT_FALSE(panel->backdropWindow()->geometry().intersects(inner.geometry()));
    windows.press(60, 60);
    windows.press(60, 160);
    windows.activate(platform::NativeWindowId(dialog.winId()));
    windows.activate(platform::NativeWindowId(inner.winId()));
    EXPECT_TRUE(panel->isShown());

    QWidget other;
    other.setGeometry(20, 220, 120, 80);
    other.show();
    windows.press(60, 260);
    EXPECT_FALSE(panel->isShown()) << "a window of this application outside the panel closes it";
    panel->show(std::nullopt);
    windows.activate(platform::NativeWindowId(other.winId()));
    EXPECT_FALSE(panel->isShown());
}

TEST_F(HomePanelControllerTest, ItStandsOverABottomTrayAndHangsUnderATopOne) {
    panel->show(std::nullopt);
    const QRect over = panel->contentWindow()->geometry();
    EXPECT_EQ(over, QRect(192, 32, 1080, 732));
    EXPECT_LE(panel->backdropWindow()->geometry().bottom() + 1, icon->top() - 2) << "the arrow ends over the icon";
    EXPECT_TRUE(panel->backdropView()->isArrowOnBottom());
    EXPECT_EQ(panel->backdropView()->arrowX(), 1057) << "kept 23 points from the end";
    panel->hide();

    icon = QRect(600, 0, 24, 24);
    panel->show(std::nullopt);
    const QRect under = panel->contentWindow()->geometry();
    EXPECT_EQ(under.top(), 24 + 2 + 10);
    EXPECT_EQ(panel->backdropWindow()->geometry().top(), 24 + 2);
    EXPECT_FALSE(panel->backdropView()->isArrowOnBottom());
    EXPECT_GE(under.left(), 8);
    EXPECT_LE(under.right() + 1, 1280 - 8);

    panel->hide();
    icon.reset();
    panel->show(std::nullopt);
    EXPECT_EQ(panel->contentWindow()->geometry().right() + 1, 1280 - 8) << "no icon: the top right corner";
    EXPECT_NEAR(panel->presentation().arrowUnitX.get(), 1057.0 / 1080, 1e-9);
}

TEST_F(HomePanelControllerTest, TheAnimationsAndWhatTheyLeaveAlone) {
    reducesMotion = false;
    panel->show(std::nullopt);
    EXPECT_TRUE(panel->isAnimating());
    EXPECT_TRUE(panel->presentation().isShown.get());
    EXPECT_TRUE(panel->presentation().isAnimated.get());
    EXPECT_EQ(panel->contentWindow()->windowOpacity(), 0);
    panel->finishAnimationsForTesting();
    EXPECT_FALSE(panel->isAnimating());
    EXPECT_EQ(panel->contentWindow()->windowOpacity(), 1);
    EXPECT_EQ(panel->backdropView()->growth(), 1);

    panel->hide();
    EXPECT_TRUE(panel->contentWindow()->isVisible()) << "fading out";
    EXPECT_FALSE(panel->presentation().isShown.get());
    panel->show(std::nullopt); // shown again while the hide fades
    panel->finishAnimationsForTesting();
    EXPECT_TRUE(panel->contentWindow()->isVisible()) << "the hide's end leaves a shown panel on screen";

    panel->hide();
    panel->finishAnimationsForTesting();
    EXPECT_FALSE(panel->contentWindow()->isVisible());
    EXPECT_EQ(panel->contentWindow()->windowOpacity(), 1) << "ready for the next show";
}

TEST_F(HomePanelControllerTest, UnderReduceMotionAndTransparency) {
    reducesTransparency = true;
    panel->show(std::nullopt);
    EXPECT_FALSE(panel->isAnimating());
    EXPECT_FALSE(panel->presentation().isAnimated.get());
    EXPECT_EQ(panel->contentWindow()->windowOpacity(), 1);
    EXPECT_TRUE(panel->backdropView()->isOpaqueFill());
    reducesTransparency = false;
    panel->applyTransparencyPreference();
    EXPECT_FALSE(panel->backdropView()->isOpaqueFill());
    panel->hide();
    EXPECT_FALSE(panel->contentWindow()->isVisible()) << "gone at once";
}

TEST_F(HomePanelControllerTest, AFrozenOpeningIsDrawnStillAtItsPose) {
    reducesMotion = false;
    frozenOpening = 1.0 / 6; // the backdrop is half faded in, the content less
    panel->show(std::nullopt);
    const double eased = 1 - std::pow(5.0 / 6, 3);
    EXPECT_FALSE(panel->isAnimating());
    EXPECT_TRUE(panel->presentation().isShown.get());
    EXPECT_FALSE(panel->presentation().isAnimated.get());
    // A window's opacity is kept in steps of 1/255.
    EXPECT_NEAR(panel->backdropWindow()->windowOpacity(), 0.5, 1.0 / 255);
    EXPECT_NEAR(panel->contentWindow()->windowOpacity(), eased, 1.0 / 255);
    EXPECT_NEAR(panel->backdropView()->growth(), 0.94 + 0.06 * eased, 1e-9);
    ASSERT_TRUE(panel->scaleEffect());
    EXPECT_NEAR(panel->scaleEffect()->scale(), 0.94 + 0.06 * eased, 1e-9);
    EXPECT_TRUE(panel->contentWindow()->isVisible());
    ASSERT_TRUE(panel->layout());
    EXPECT_EQ(panel->contentWindow()->geometry(), panel->computePlacement().content);
}

// The content grows out of the arrow's tip as it fades in and shrinks back
// into it as it fades out; once settled it is drawn as it is.
TEST_F(HomePanelControllerTest, TheContentScalesFromTheArrowWhileItComesAndGoes) {
    reducesMotion = false;
    panel->show(std::nullopt);
    ASSERT_TRUE(panel->scaleEffect());
    EXPECT_EQ(panel->scaleEffect()->scale(), HomePanelController::smallGrowth);
    EXPECT_NEAR(panel->scaleEffect()->anchorUnitX(), 1057.0 / 1080, 1e-9) << "at the arrow's tip";
    panel->finishAnimationsForTesting();
    EXPECT_FALSE(panel->scaleEffect()) << "settled: no effect left on the content";

    panel->hide();
    ASSERT_TRUE(panel->scaleEffect());
    EXPECT_EQ(panel->scaleEffect()->scale(), 1);
    panel->finishAnimationsForTesting();
    EXPECT_FALSE(panel->scaleEffect());
    EXPECT_FALSE(panel->contentWindow()->isVisible());
}

// Without a compositing manager a window's opacity is not drawn: the panel
// shows and goes at once, with nothing left fading on screen.
TEST_F(HomePanelControllerTest, WithoutACompositorItShowsAndGoesAtOnce) {
    reducesMotion = false;
    windows.compositing = false;
    panel->show(std::nullopt);
    EXPECT_FALSE(panel->isAnimating());
    EXPECT_FALSE(panel->presentation().isAnimated.get());
    EXPECT_TRUE(panel->presentation().isShown.get());
    EXPECT_EQ(panel->contentWindow()->windowOpacity(), 1);
    EXPECT_EQ(panel->backdropView()->growth(), 1);
    EXPECT_FALSE(panel->scaleEffect());
    panel->hide();
    EXPECT_FALSE(panel->contentWindow()->isVisible()) << "gone at once";
    EXPECT_FALSE(panel->backdropWindow()->isVisible());
}

// A shown panel follows its icon when the tray moves it, except while it
// comes in (its end places it again); a hidden one waits for its next show.
TEST_F(HomePanelControllerTest, ItFollowsTheIconWhenTheTrayMovesIt) {
    icon = QRect(600, 0, 24, 24);
    panel->anchorWindow = [] { return std::optional<platform::NativeWindowId>(0x600011); };
    panel->show(std::nullopt);
    EXPECT_EQ(windows.watchedAnchor(), platform::NativeWindowId(0x600011)) << "the icon's window is watched";
    const QRect before = panel->contentWindow()->geometry();
    windows.moveAnchor();
    EXPECT_EQ(panel->contentWindow()->geometry(), before) << "nothing moved";
    icon = QRect(700, 0, 24, 24);
    windows.moveAnchor();
    EXPECT_EQ(panel->contentWindow()->geometry().left(), before.left() + 100);
    EXPECT_EQ(panel->backdropView()->arrowX(), panel->layout()->arrowX);
    panel->hide();

    reducesMotion = false;
    panel->show(std::nullopt);
    const QRect coming = panel->contentWindow()->geometry();
    icon = QRect(650, 0, 24, 24);
    panel->anchorMayHaveMoved();
    EXPECT_EQ(panel->contentWindow()->geometry(), coming) << "not while it comes in";
    panel->finishAnimationsForTesting();
    EXPECT_EQ(panel->contentWindow()->geometry().left(), coming.left() - 50) << "its end places it";
    panel->hide();
    panel->finishAnimationsForTesting();
    icon = QRect(600, 0, 24, 24);
    panel->anchorMayHaveMoved();
    EXPECT_FALSE(panel->contentWindow()->isVisible());
}

// The body's height is the content's plus its toolbar's, as laid out.
TEST_F(HomePanelControllerTest, ItIsPlacedAgainWhenTheScreensChange) {
    panel->show(std::nullopt);
    const QRect before = panel->contentWindow()->geometry();
    // A second screen to the right takes the tray.
    windows.screenList = {{{0, 0, 1280, 800}, {0, 0, 1280, 800}}, {{1280, 0, 1600, 900}, {1280, 0, 1600, 900}}};
    icon = QRect(2850, 876, 24, 24);
    Q_EMIT qGuiApp->screenRemoved(QGuiApplication::primaryScreen());
    EXPECT_NE(panel->contentWindow()->geometry(), before);
    EXPECT_EQ(panel->contentWindow()->geometry(), panel->computePlacement().content);
    EXPECT_GE(panel->contentWindow()->geometry().x(), 1280) << "on the screen of the icon";
}

TEST_F(HomePanelControllerTest, ItFollowsTheHeightOfItsToolbar) {
    panel->show(std::nullopt);
    EXPECT_EQ(panel->contentWindow()->geometry().height(), 680 + 52);
    QWidget* toolbar = panel->view()->findChild<QWidget*>(QStringLiteral("toolbar"));
    ASSERT_TRUE(toolbar);
    toolbar->setFixedHeight(60);
    EXPECT_EQ(panel->usedChromeHeight(), 60);
    EXPECT_EQ(panel->contentWindow()->geometry().height(), 680 + 60);
    EXPECT_LE(panel->backdropWindow()->geometry().bottom() + 1, icon->top() - 2) << "still over the icon";
}

} // namespace
} // namespace quillotte
