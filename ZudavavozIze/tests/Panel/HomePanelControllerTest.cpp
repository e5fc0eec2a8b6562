#include "ZudavavozIze/Panel/HomePanelController.h"

#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Motion/Animation.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "Platform/Panel/FakePanelWindowServices.h"
#include "ZudavavozIze/Panel/PanelBackdropView.h"
#include "ZudavavozIze/Panel/PanelScaleEffect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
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

// A field that counts the keys it receives.
class KeyRecorder final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int presses = 0;
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        ++presses;
        if (event->key() == Qt::Key_Escape) ++escapes;
        QLineEdit::keyPressEvent(event);
    }
};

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
    // The window system gives the window the focus, as it does after the
    // panel asks; false when the toolkit did not take it in.
    static bool giveFocus(QWidget* window) {
        window->activateWindow();
        for (int turn = 0; turn < 100 && QGuiApplication::focusWindow() != window->windowHandle(); ++turn)
            QCoreApplication::processEvents();
        return QGuiApplication::focusWindow() == window->windowHandle();
    }
    // A field on the panel's page, with the keyboard focus.
    KeyRecorder* fieldInPanel() {
        auto* field = new KeyRecorder(panel->view());
        field->setFocus();
        return field;
    }
    // A key pressed while the field has the focus, delivered as the toolkit
    // does (shortcuts first); whether the field received it.
    static bool type(KeyRecorder* field, Qt::Key key) {
        const int before = field->presses;
        QTest::keyClick(field, key);
        return field->presses > before;
    }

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
    ASSERT_TRUE(giveFocus(panel->contentWindow()));
    KeyRecorder* field = fieldInPanel();
    EXPECT_FALSE(type(field, Qt::Key_Escape));
    EXPECT_FALSE(panel->isShown());
}

// Keys typed while the panel has the focus reach its fields; Escape closes
// it and reaches nothing, not even a shortcut of the page, and the focus
// goes back to the window that had it.
TEST_F(HomePanelControllerTest, ItTakesTheFocusItsFieldsTakeKeysAndEscapeClosesIt) {
    const platform::NativeWindowId field = 0x500001;
    windows.focused = field;
    panel->show(std::nullopt);
    const auto content = platform::NativeWindowId(panel->contentWindow()->winId());
    EXPECT_EQ(windows.focused, content) << "the panel takes the focus";
    ASSERT_TRUE(giveFocus(panel->contentWindow()));
    KeyRecorder* search = fieldInPanel();
    int shortcuts = 0;
    auto* shortcut = new QShortcut(QKeySequence(Qt::Key_Escape), panel->contentWindow());
    QObject::connect(shortcut, &QShortcut::activated, [&] { ++shortcuts; });
    EXPECT_TRUE(type(search, Qt::Key_A));
    EXPECT_EQ(search->text(), QStringLiteral("a"));
    EXPECT_TRUE(panel->isShown());
    EXPECT_FALSE(type(search, Qt::Key_Escape));
    EXPECT_FALSE(panel->isShown());
    EXPECT_EQ(search->escapes, 0);
    EXPECT_EQ(shortcuts, 0);
    EXPECT_EQ(windows.focused, field) << "the focus goes back";
    delete shortcut;
}

// A dictation that begins with the panel up writes into the window the
// user was in: the panel hands the focus back and stays.
TEST_F(HomePanelControllerTest, ItYieldsTheFocusToTheWindowItCameFromAndStays) {
    const platform::NativeWindowId field = 0x500001;
    windows.focused = field;
    panel->show(std::nullopt);
    ASSERT_EQ(windows.focused, platform::NativeWindowId(panel->contentWindow()->winId()));
    panel->yieldFocus();
    EXPECT_EQ(windows.focused, field);
    EXPECT_TRUE(panel->isShown());
    windows.focused = 0x600001; // the user moved on
    panel->hide();
    EXPECT_EQ(windows.focused, platform::NativeWindowId(0x600001)) << "nothing to give back";
}

// Escape belongs to the window that has the focus: an open list of the
// panel, or a dialog over it, closes on it and the panel stays.
TEST_F(HomePanelControllerTest, EscapeElsewhereIsNotThePanels) {
    panel->show(std::nullopt);
    QWidget dialog(panel->contentWindow(), Qt::Dialog);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setGeometry(20, 20, 120, 80);
    auto* inDialog = new KeyRecorder(&dialog);
    dialog.show();
    ASSERT_TRUE(giveFocus(&dialog));
    EXPECT_TRUE(type(inDialog, Qt::Key_Escape));
    EXPECT_EQ(inDialog->escapes, 1);
    EXPECT_TRUE(panel->isShown());
    dialog.hide();

    ASSERT_TRUE(giveFocus(panel->contentWindow()));
    KeyRecorder* search = fieldInPanel();
    QWidget list(search, Qt::Popup);
    list.setGeometry(20, 20, 60, 60);
    list.show();
    ASSERT_EQ(QApplication::activePopupWidget(), &list);
    QTest::keyClick(&list, Qt::Key_Escape);
    EXPECT_TRUE(panel->isShown()) << "the list closes first";
    EXPECT_FALSE(list.isVisible());
}

// Seen from the panel's own page when the focus leaves its content window:
// the focus in another window of this application closes it, in one that
// belongs to the panel or under a modal window it does not.
TEST_F(HomePanelControllerTest, TheFocusMovingToAnotherWindowClosesIt) {
    panel->show(std::nullopt);
    ASSERT_TRUE(giveFocus(panel->contentWindow()));
    QWidget dialog(panel->contentWindow(), Qt::Dialog);
    dialog.setGeometry(20, 20, 120, 80);
    dialog.show();
    ASSERT_TRUE(giveFocus(&dialog));
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->isShown()) << "a window of the panel";
    dialog.hide();

    ASSERT_TRUE(giveFocus(panel->contentWindow()));
    QWidget modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.setGeometry(100, 100, 200, 100);
    modal.show();
    ASSERT_TRUE(giveFocus(&modal));
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->isShown()) << "a modal window holds it";
    modal.hide();

    ASSERT_TRUE(giveFocus(panel->contentWindow()));
    QWidget other;
    other.setGeometry(100, 300, 200, 100);
    other.show();
    ASSERT_TRUE(giveFocus(&other));
    QCoreApplication::processEvents();
    EXPECT_FALSE(panel->isShown());
}

// Both windows bear the application's name; their roles tell them from the
// main window. The backdrop keeps a shadow where a compositor draws one,
// and a blur behind it unless transparency is reduced.
TEST_F(HomePanelControllerTest, ItsWindowsAreNamedLikeTheApplicationAndToldApartByRole) {
    panel->show(std::nullopt);
    const auto backdrop = platform::NativeWindowId(panel->backdropWindow()->winId());
    const auto content = platform::NativeWindowId(panel->contentWindow()->winId());
    EXPECT_EQ(panel->backdropWindow()->windowTitle(), QStringLiteral("Quillotte"));
    EXPECT_EQ(panel->contentWindow()->windowTitle(), QStringLiteral("Quillotte"));
    using Prepared = std::pair<platform::NativeWindowId, std::string>;
    EXPECT_EQ(windows.preparedWindows, (std::vector<Prepared>{{backdrop, "panel-backdrop"}, {content, "panel"}}));
    EXPECT_FALSE(panel->backdropWindow()->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    EXPECT_TRUE(panel->contentWindow()->windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    EXPECT_TRUE(windows.blurBehind.at(backdrop));
}

// The content window is clear, so the backdrop's fill shows through where
// the pages draw no ground, and carries its title, visible, in its toolbar.
// Without a compositor no transparency is drawn: the content keeps a ground.
TEST_F(HomePanelControllerTest, TheContentWindowIsClearAndShowsItsTitle) {
    panel->show(std::nullopt);
    QWidget* content = panel->contentWindow();
    EXPECT_TRUE(content->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(panel->view()->autoFillBackground());
    QWidget* toolbar = panel->view()->findChild<QWidget*>(QStringLiteral("toolbar"));
    ASSERT_TRUE(toolbar);
    QImage picture(content->size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    content->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    const QPoint emptyToolbar = toolbar->mapTo(content, QPoint(toolbar->width() - 4, toolbar->height() / 2));
    EXPECT_EQ(qAlpha(picture.pixel(emptyToolbar)), 0) << "the backdrop shows through the toolbar";

    QLabel* title = panel->view()->toolbarTitle();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), QStringLiteral("Quillotte"));
    EXPECT_TRUE(title->isVisible());
    EXPECT_EQ(title->window(), content);
    MainWindowSelection other;
    MainWindowView window(other, MainWindowPresenter::window, pages());
    EXPECT_FALSE(window.toolbarTitle()) << "the main window's title is its title bar's";
}

TEST_F(HomePanelControllerTest, WithoutACompositorTheContentKeepsItsGround) {
    windows.compositing = false;
    panel->show(std::nullopt);
    EXPECT_FALSE(panel->contentWindow()->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(panel->view()->autoFillBackground());
}

// On a Wayland session there are no window services to tell of presses
// elsewhere or of another application's window becoming active; this
// application losing the keyboard to another one closes the panel there,
// and this one becoming active again does not.
TEST_F(HomePanelControllerTest, WithoutWindowServicesAnotherApplicationTakingTheKeyboardClosesIt) {
    HomePanelController::Services services;
    services.reducesMotion = [] { return true; };
    services.reloadHome = [this] { ++reloads; };
    HomePanelController wayland(selection, pages(), services);
    wayland.show(std::nullopt);
    ASSERT_TRUE(wayland.isShown());
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(wayland.isShown()) << "this application becoming active";
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(wayland.isShown());
    EXPECT_FALSE(wayland.contentWindow()->isVisible());

    // The window services, where they run, tell of it themselves.
    panel->show(std::nullopt);
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_TRUE(panel->isShown());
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
    windows.activate(platform::NativeWindowId(0x400001));
    EXPECT_FALSE(panel->isShown()) << "another application coming forward closes it all the same";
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

// A hide while the panel is still coming in fades and shrinks it from where
// the show had brought it, never first to full opacity and scale.
TEST_F(HomePanelControllerTest, AHideThatCutsAShowShortGoesOnFromWhereItStands) {
    reducesMotion = false;
    panel->show(std::nullopt);
    panel->advanceAnimationsForTesting(0.06); // a quarter of the way in
    const double content = panel->contentWindow()->windowOpacity();
    const double backdrop = panel->backdropWindow()->windowOpacity();
    ASSERT_TRUE(panel->scaleEffect());
    const double scale = panel->scaleEffect()->scale();
    ASSERT_GT(content, 0.1);
    ASSERT_LT(content, 0.9);
    ASSERT_LT(scale, 0.99);

    panel->hide();
    // A window's opacity is kept in steps of 1/255.
    EXPECT_NEAR(panel->contentWindow()->windowOpacity(), content, 1.0 / 255);
    EXPECT_NEAR(panel->backdropWindow()->windowOpacity(), backdrop, 1.0 / 255);
    ASSERT_TRUE(panel->scaleEffect());
    EXPECT_DOUBLE_EQ(panel->scaleEffect()->scale(), scale);
    double lastContent = content, lastScale = scale;
    for (int step = 0; step < 3; ++step) {
        panel->advanceAnimationsForTesting(0.045);
        EXPECT_LE(panel->contentWindow()->windowOpacity(), lastContent + 1.0 / 255) << "never up on the way out";
        EXPECT_LE(panel->scaleEffect()->scale(), lastScale);
        lastContent = panel->contentWindow()->windowOpacity();
        lastScale = panel->scaleEffect()->scale();
    }
    EXPECT_GE(lastScale, HomePanelController::smallGrowth);
    panel->finishAnimationsForTesting();
    EXPECT_FALSE(panel->contentWindow()->isVisible());
    EXPECT_FALSE(panel->isAnimating());
    EXPECT_EQ(panel->contentWindow()->windowOpacity(), 1) << "ready for the next show";
}

// The content fades in on the platform's ease-out over 0.24 s, the backdrop
// before it linearly over 0.08 s, and the outline grows with the content;
// on the way out all three go together on the ease-in over 0.18 s.
TEST_F(HomePanelControllerTest, TheFadesFollowThePlatformsCurves) {
    reducesMotion = false;
    panel->show(std::nullopt);
    panel->advanceAnimationsForTesting(0.04);
    // A window's opacity is kept in steps of 1/255.
    EXPECT_NEAR(panel->backdropWindow()->windowOpacity(), 0.5, 1.0 / 255);
    panel->advanceAnimationsForTesting(0.08);
    const double in = Animation::easeOut(0.24).progress(0.12);
    EXPECT_NEAR(panel->contentWindow()->windowOpacity(), in, 1.0 / 255);
    EXPECT_NEAR(panel->backdropWindow()->windowOpacity(), 1, 1.0 / 255);
    EXPECT_NEAR(panel->backdropView()->growth(), 0.94 + 0.06 * in, 1e-9);
    panel->finishAnimationsForTesting();

    panel->hide();
    panel->advanceAnimationsForTesting(0.09);
    const double out = Animation::easeIn(0.18).progress(0.09);
    EXPECT_NEAR(panel->contentWindow()->windowOpacity(), 1 - out, 1.0 / 255);
    EXPECT_NEAR(panel->backdropWindow()->windowOpacity(), 1 - out, 1.0 / 255);
    EXPECT_NEAR(panel->backdropView()->growth(), 1 - 0.06 * out, 1e-9);
}

// The placement alone sizes the content window, whatever its pages would
// rather have.
TEST_F(HomePanelControllerTest, TheContentNeverSizesItsWindow) {
    MainWindowView::Factories large = pages();
    large.page = [](MainWindowItem) {
        auto* page = new QWidget;
        page->setMinimumSize(1400, 1000);
        return page;
    };
    HomePanelController::Services services;
    services.windows = &windows;
    services.reducesMotion = [] { return true; };
    HomePanelController wide(selection, large, services);
    wide.bodyMetrics = [] { return PanelBody{1080, 680, 52}; };
    wide.anchorRect = [this] { return icon; };
    wide.show(std::nullopt);
    QApplication::processEvents();
    EXPECT_EQ(wide.contentWindow()->size(), QSize(1080, 732));
    EXPECT_EQ(wide.contentWindow()->geometry(), wide.computePlacement().content);
    wide.hide();
}

TEST_F(HomePanelControllerTest, UnderReduceMotionAndTransparency) {
    reducesTransparency = true;
    panel->show(std::nullopt);
    EXPECT_FALSE(panel->isAnimating());
    EXPECT_FALSE(panel->presentation().isAnimated.get());
    EXPECT_EQ(panel->contentWindow()->windowOpacity(), 1);
    EXPECT_TRUE(panel->backdropView()->isOpaqueFill());
    const auto backdrop = platform::NativeWindowId(panel->backdropWindow()->winId());
    EXPECT_FALSE(windows.blurBehind.at(backdrop)) << "no blur behind an opaque fill";
    reducesTransparency = false;
    panel->applyTransparencyPreference();
    EXPECT_FALSE(panel->backdropView()->isOpaqueFill());
    EXPECT_TRUE(windows.blurBehind.at(backdrop));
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
