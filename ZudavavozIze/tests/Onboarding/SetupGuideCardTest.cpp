/*
 * Tests the small card that stands beside the settings window during set-up, from pure geometry up
 * to the Qt panel. SetupGuidePlacement picks the window and computes the card's frame, and
 * SetupGuideCardController asks a locator for the window on a timer and moves a panel after it.
 * The controller runs here with a fake locator, a fake panel and a manual clock, so a changed
 * window is noticed only once a test advances the time. Fades do not end by themselves either: a
 * test calls endFade() for that. The last tests use the desktop locator and the Qt panel with fake
 * window services.
 */
#include "DictationUI/Onboarding/SetupGuideCardView.h"
#include "ZudavavozIze/Onboarding/DesktopSettingsWindowLocator.h"
#include "ZudavavozIze/Onboarding/QtSetupGuideCardPanel.h"
#include "ZudavavozIze/Onboarding/SetupGuideCardController.h"
#include "ZudavavozIze/Onboarding/SetupGuidePlacement.h"

#include "DictationUI/tests/support/QtTestApplication.h"
#include "Platform/Panel/FakeDesktopWindowList.h"
#include "Platform/Panel/FakeOverlayWindowSystem.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <QApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillotte {
namespace {

namespace P = SetupGuidePlacement;
using Side = P::Side;
// The placement counts y upwards from the bottom edge, so the top edge of a window is at y plus
// height, which RectF calls bottom().
const RectF screen{0, 0, 1440, 900};

// The card stands beside windows only where the session says where they are.
TEST(SetupGuidePlacement, TheCardIsShownOnlyWhereWindowsPlacesAreKnown) {
    EXPECT_TRUE(P::showsCardOn(platform::DesktopSessionType::x11));
    EXPECT_FALSE(P::showsCardOn(platform::DesktopSessionType::wayland)) << "no tiled window beside the set-up";
    EXPECT_FALSE(P::showsCardOn(platform::DesktopSessionType::none));
}

TEST(SetupGuidePlacement, TheLargestOrdinarySettingsWindowWinsAndTheFrontMostOfEqualOnes) {
    const std::vector<std::string> owners{"gnome-control-center", "Quillotte settings help"};
    const std::vector<P::ListedWindow> windows{
        {"gnome-control-center", 0, RectF{0, 0, 300, 900}},     // too narrow
        {"gnome-control-center", 3, RectF{0, 0, 1000, 800}},    // another layer
        {std::nullopt, 0, RectF{0, 0, 1000, 800}},              // no owner
        {"gnome-control-center", std::nullopt, RectF{0, 0, 1000, 800}},
        {"gnome-control-center", 0, RectF{10, 10, 600, 400}},
        {"Quillotte settings help", 0, RectF{20, 20, 400, 600}}, // the same area, listed later
        {"xterm", 0, RectF{0, 0, 1200, 800}},
        {"gnome-control-center", 0, std::nullopt},
    };
    // The narrow window has 270000 square points, more than the winner's 240000, so it is its
    // width that rules it out. The two windows of 240000 tie, and the one listed first wins.
    EXPECT_EQ(P::settingsWindowBounds(windows, owners), (RectF{10, 10, 600, 400}));
    EXPECT_EQ(P::settingsWindowBounds({}, owners), std::nullopt);
    // Turned over against the primary screen's top edge.
    EXPECT_EQ(P::settingsWindowFrame(RectF{10, 10, 600, 400}, 900.0), (RectF{10, 490, 600, 400}));
    // Above, y becomes 900 - (10 + 400) = 490. Without the height of the primary screen there is
    // no edge to turn over against, so there is no frame.
    EXPECT_EQ(P::settingsWindowFrame(RectF{10, 10, 600, 400}, std::nullopt), std::nullopt);
}

TEST(SetupGuidePlacement, TheCardTakesTheSideWithRoomAndKeepsOffTheEdges) {
    // clang-format off
    const struct { const char* name; RectF window; Side side; double x; } rows[] = {
        {"roomRight",         {100, 300, 600, 500},  Side::right, 718},
        {"roomLeftOnly",      {500, 300, 800, 500},  Side::left,  214},
        {"neitherMoreLeft",   {400, 300, 900, 500},  Side::left,  114},
        {"neitherTieIsRight", {200, 300, 1040, 500}, Side::right, 1150},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The card is 268 by 74 and stands 18 from the window. On the right x is 100 + 600 + 18 =
        // 718, on the left 500 - 18 - 268 = 214. In the tie 200 is free on both sides; 1240 + 18 =
        // 1258 would run off the screen, so x is held at 1440 - 268 - 22 = 1150.
        const P::CardFrame card = P::cardFrame(P::cardSize, row.window, screen);
        EXPECT_EQ(card.side, row.side);
        EXPECT_DOUBLE_EQ(card.frame.x, row.x);
        // The centre 55 % of the window's height below its top edge.
        EXPECT_DOUBLE_EQ(card.frame.y, row.window.bottom() - 0.55 * row.window.height - 37);
    }
    // A screen too small for the card puts it at the lower limits.
    const P::CardFrame tiny = P::cardFrame(P::cardSize, {0, 0, 200, 100}, {0, 0, 250, 90});
    // The upper limit, 250 - 268 - 22, is below zero here, so the lower limit of 22 has to win on
    // both axes.
    EXPECT_EQ(tiny.frame, (RectF{22, 22, 268, 74}));
    // The panel is larger than the card by a margin of 22 on each side: 268 + 44 = 312 and 74 + 44
    // = 118.
    EXPECT_EQ(P::panelFrame(tiny.frame), (RectF{0, 0, 312, 118}));
}

using testing::ensureApplication;

class FakeLocator final : public SettingsWindowLocating {
public:
    std::optional<Located> locate() override {
        ++looks;
        return located;
    }
    // What the next look finds; empty stands for no settings window on the desktop.
    std::optional<Located> located;
    int looks = 0;
};

class FakePanel final : public SetupGuideCardPanel {
public:
    // Kept apart from the panel, because the controller creates and owns the panel while the tests
    // need to read what was done to it. The state has to outlive that panel.
    struct State {
        bool visible = false;
        double alpha = 0;
        std::optional<RectF> frame;
        Side side = Side::right;
        int contentBuilds = 0;
        // The duration of the last setFrame(): 0 is a move at once, and -1 means that the frame
        // was not set yet.
        double lastMove = -1;
        std::function<void()> fadeDone;
        bool fading = false;
        bool pointsAtHelpPage = false;
        std::vector<ViewEnvironment> environments;
    };
    explicit FakePanel(State* state) : s(state) {}
    bool isVisible() const override { return s->visible; }
    void setContent(Side side) override {
        s->side = side;
        ++s->contentBuilds;
    }
    void setPointsAtHelpPage(bool pointsAtHelpPage) override { s->pointsAtHelpPage = pointsAtHelpPage; }
    void setFrame(const RectF& frame, double seconds) override {
        s->frame = frame;
        s->lastMove = seconds;
    }
    void orderFront(double alpha) override {
        s->visible = true;
        s->alpha = alpha;
    }
    // Takes the final opacity at once but keeps the callback, so a test can look at the time
    // between the start of a fade and its end.
    void fadeTo(double alpha, double, std::function<void()> done) override {
        s->alpha = alpha;
        s->fading = true;
        s->fadeDone = std::move(done);
    }
    // Drops the callback as well. A cancelled fade-out would otherwise still take the panel off
    // the screen after it was shown again.
    void cancelFade() override {
        s->fading = false;
        s->fadeDone = nullptr;
        s->alpha = 1;
    }
    bool isFading() const override { return s->fading; }
    void orderOut() override { s->visible = false; }
    void setEnvironment(const ViewEnvironment& e) override { s->environments.push_back(e); }
    State* s;
};

class GuideCard : public ::testing::Test {
protected:
    GuideCard() {
        // The panel comes from a factory, so the controller can put off making it until there is a
        // window to stand beside.
        card = SetupGuideCardController::make({&scheduler.main(), &scheduler.continuousClock(), locator,
                                               [this] { return std::make_unique<FakePanel>(&panel); }, environment});
    }
    // A card still following at the end lets its timer go, so that no task
    // is left waiting on the scheduler's clock.
    ~GuideCard() override {
        card->hide();
        scheduler.runUntilIdle();
    }
    void endFade() {
        panel.fading = false;
        // The callback is taken out before it runs, so a new fade started inside it keeps its own
        // callback, and a second endFade() does nothing.
        if (auto done = std::exchange(panel.fadeDone, nullptr)) done();
    }
    ManualScheduler scheduler;
    std::shared_ptr<FakeLocator> locator = std::make_shared<FakeLocator>();
    // Declared before the controller and so destroyed after it, since the fake panel writes
    // through a pointer to it.
    FakePanel::State panel;
    std::shared_ptr<ViewEnvironmentSource> environment = std::make_shared<ViewEnvironmentSource>();
    std::shared_ptr<SetupGuideCardController> card;
    void setReduceMotion(bool on) {
        ViewEnvironment e = environment->current();
        e.reduceMotion = on;
        environment->set(e);
    }
};

TEST_F(GuideCard, NoSettingsWindowWithinEightSecondsMeansNoCard) {
    card->show();
    EXPECT_EQ(card->timerInterval(), SetupGuideCardController::restingInterval);
    // One millisecond before the limit the search is still on; the next step lands exactly on
    // eight seconds.
    scheduler.advance(milliseconds(7999));
    EXPECT_TRUE(card->isShowing());
    scheduler.advance(milliseconds(1));
    EXPECT_FALSE(card->isShowing());
    EXPECT_FALSE(card->hasTimer());
    // No window was found, so no panel was made.
    EXPECT_EQ(card->panel(), nullptr);
}

TEST_F(GuideCard, TheCardFollowsTheWindowFastWhileItMovesAndGoesWithIt) {
    locator->located = SettingsWindowLocating::Located{{100, 300, 600, 500}, screen};
    card->show();
    ASSERT_TRUE(panel.visible);
    EXPECT_EQ(panel.lastMove, 0) << "placed at once before it shows";
    EXPECT_EQ(*panel.frame, P::panelFrame(P::cardFrame(P::cardSize, {100, 300, 600, 500}, screen).frame));
    endFade();
    EXPECT_EQ(panel.alpha, 1);
    // Dragged: 30 looks a second with moves of 1/30 s.
    locator->located->window.x = 120;
    // One resting look, which notices the 20 points of movement and switches to the short
    // interval.
    scheduler.advance(milliseconds(250));
    EXPECT_TRUE(card->isChasing());
    EXPECT_EQ(card->timerInterval(), SetupGuideCardController::chasingInterval);
    // Just over one chasing interval of 33.3 ms, so one fast look falls into it.
    scheduler.advance(milliseconds(40));
    EXPECT_NEAR(panel.lastMove, 1.0 / 30, 1e-9);
    // Ten still looks: back to resting.
    scheduler.advance(milliseconds(400));
    EXPECT_FALSE(card->isChasing());
    EXPECT_EQ(card->timerInterval(), SetupGuideCardController::restingInterval);
    // No room on the right any more: the content is built for the left.
    locator->located->window = {700, 300, 700, 500};
    // The window now ends at 700 + 700 = 1400, which leaves 40 points on the right of a 1440 wide
    // screen and 700 on the left.
    scheduler.advance(milliseconds(250));
    EXPECT_EQ(panel.side, Side::left);
    // The window closes: the card fades out at the next look.
    locator->located.reset();
    scheduler.advance(milliseconds(250));
    // Showing ends when the fade-out starts, while the panel stays visible until the fade is done.
    EXPECT_FALSE(card->isShowing());
    EXPECT_TRUE(panel.visible);
    endFade();
    EXPECT_FALSE(panel.visible);
}

// Beside our own help page the card speaks of that page; beside the
// desktop's settings of the list in them.
TEST_F(GuideCard, TheCardsLineFollowsWhatItStandsBeside) {
    locator->located = SettingsWindowLocating::Located{{100, 300, 600, 500}, screen, true};
    card->show();
    EXPECT_TRUE(panel.pointsAtHelpPage);
    // The window keeps its place and only the flag changes, so the line must be renewed even when
    // the card does not move.
    locator->located->isHelpPage = false;
    scheduler.advance(milliseconds(250));
    EXPECT_FALSE(panel.pointsAtHelpPage);
}

TEST_F(GuideCard, AShowDuringTheFadeOutKeepsTheCardAndReduceMotionSkipsFades) {
    locator->located = SettingsWindowLocating::Located{{100, 300, 600, 500}, screen};
    card->show();
    endFade();
    card->hide();
    // Hiding twice must leave a single fade-out that the following show can still take back.
    card->hide();
    card->show();
    // The show cancels the running fade, which brings back full opacity and drops the callback
    // that would order the panel out.
    EXPECT_EQ(panel.alpha, 1);
    EXPECT_FALSE(panel.fading);
    EXPECT_TRUE(panel.visible);
    setReduceMotion(true);
    card->hide();
    EXPECT_FALSE(panel.visible) << "out at once";
}

// The card draws by the application's environment from its first showing
// and restyles at once when it changes while the card stands there.
TEST_F(GuideCard, TheCardFollowsTheApplicationsEnvironmentWhileShown) {
    ViewEnvironment contrast;
    contrast.increaseContrast = true;
    contrast.reduceTransparency = true;
    environment->set(contrast);
    locator->located = SettingsWindowLocating::Located{{100, 300, 600, 500}, screen};
    card->show();
    // The change made before show() reached no panel, as none was there yet; the one entry comes
    // from the showing itself.
    ASSERT_EQ(panel.environments.size(), 1u);
    EXPECT_EQ(panel.environments.back(), contrast);
    ViewEnvironment calm = contrast;
    calm.reduceMotion = true;
    calm.readingScale = 1.25;
    environment->set(calm);
    ASSERT_EQ(panel.environments.size(), 2u);
    EXPECT_EQ(panel.environments.back(), calm);
    // Under Reduce Motion the card moves at once and shows without a fade.
    locator->located->window.x = 140;
    // The window moved by 40 points, so the look has a move to make, and under Reduce Motion its
    // duration is 0 instead of 1/30 s.
    scheduler.advance(milliseconds(250));
    EXPECT_EQ(panel.lastMove, 0);
    card->hide();
    EXPECT_FALSE(panel.visible);
    card->show();
    EXPECT_EQ(panel.alpha, 1);
    EXPECT_FALSE(panel.fading);
}

TEST(DesktopSettingsWindowLocator, FindsTheLargestSettingsWindowAmongTheDesktopsAndTurnsItOver) {
    // The primary screen is read below, which needs a running application object.
    ensureApplication();
    auto list = std::make_unique<platform::FakeDesktopWindowList>();
    // The reference is taken before the list is handed over; the object itself stays where it is,
    // so the test can go on changing its windows.
    platform::FakeDesktopWindowList& windows = *list;
    DesktopSettingsWindowLocator locator({"gnome-control-center"}, std::move(list));
    EXPECT_EQ(locator.locate(), std::nullopt) << "no window listed";
    windows.windows = {
        {"gnome-control-center", true, {0, 0, 700, 500}}, // a menu of it
        {"xterm", false, {0, 0, 760, 580}},
        {"gnome-control-center", false, {100, 150, 600, 400}},
        {std::nullopt, false, {0, 0, 760, 580}},
    };
    const auto found = locator.locate();
    ASSERT_TRUE(found);
    const double screenHeight = QGuiApplication::primaryScreen()->geometry().height();
    // The window reaches down to 150 + 400 = 550 from the top, so its lower edge is that far below
    // the screen's height. The menu is larger, 700 by 500, but does not count as a settings
    // window.
    EXPECT_EQ(found->window, (RectF{100, screenHeight - 550, 600, 400}));
    EXPECT_FALSE(found->isHelpPage);
    windows.windows.clear();
    EXPECT_EQ(locator.locate(), std::nullopt) << "the window went away";
}

TEST(QtSetupGuideCardPanel, SpeaksOfTheListOrOfOurHelpPage) {
    ensureApplication();
    QtSetupGuideCardPanel panel({}, std::make_shared<platform::FakeOverlayWindowSystem>());
    const auto* view = dynamic_cast<const SetupGuideCardView*>(panel.window());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->accessibleName().toStdString(), QtSetupGuideCardPanel::message);
    panel.setPointsAtHelpPage(true);
    EXPECT_EQ(view->message().toStdString(), QtSetupGuideCardPanel::helpPageMessage);
    // Building the content for another side must not fall back to the default line.
    panel.setContent(Side::left);
    EXPECT_EQ(view->state().side, Side::left);
    EXPECT_EQ(view->accessibleName().toStdString(), QtSetupGuideCardPanel::helpPageMessage) << "the line stays";
    panel.setPointsAtHelpPage(false);
    EXPECT_EQ(view->message().toStdString(), QtSetupGuideCardPanel::message);
    EXPECT_EQ(view->state().side, Side::left);
}

TEST(QtSetupGuideCardPanel, StaysOnEveryWorkspaceAndIsCutToTheCardOnlyWhereNoCompositorDrawsItsMargin) {
    ensureApplication();
    for (const bool composited : {true, false}) {
        SCOPED_TRACE(composited ? "composited" : "no compositor");
        auto windowSystem = std::make_shared<platform::FakeOverlayWindowSystem>();
        windowSystem->composited = composited;
        QtSetupGuideCardPanel panel({}, windowSystem);
        ASSERT_EQ(windowSystem->keptOnEveryWorkspace.size(), 1u);
        // Compared by native id, because the window system is told of windows by their ids and not
        // by widget.
        EXPECT_EQ(windowSystem->keptOnEveryWorkspace.front(), platform::NativeWindowId(panel.window()->winId()));
        // The size of a card with its margin of 22 on each side, as panelFrame() gives it.
        panel.setFrame({300, 200, 312, 118}, 0);
        panel.orderFront(1);
        // An empty mask means that the window is not cut. With a compositor the clear margin can
        // stay; without one the window has to be cut, or the margin would show as a solid border.
        EXPECT_EQ(panel.window()->mask().isEmpty(), composited);
        panel.orderOut();
    }
}

} // namespace
} // namespace quillotte
