// When the edit-by-voice card leaves the screen after a hide, over a window
// that only records what it was asked to do.
#include "ZudavavozIze/EditByVoice/EditByVoicePanelController.h"

#include "DictationUI/EditByVoice/EditByVoicePanelView.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "Platform/Language/RuleNameTagger.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/tests/EditByVoice/EditByVoiceFakes.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillotte {
namespace {

using testing::ensureApplication;

// The order state lives in the harness and is reached through a pointer, so a test can still read
// it if the panel has let the window go. The pointed-to bool must outlive the window.
struct RecordingCardWindow final : EditByVoiceCardWindow {
    explicit RecordingCardWindow(std::unique_ptr<EditByVoicePanelView> v, bool* orderedIn)
        : view_(std::move(v)), orderedIn_(orderedIn) {}
    EditByVoicePanelView& view() override { return *view_; }
    void place(QSize size, int bottomGap) override { placed.push_back({size, bottomGap}); }
    void orderFront() override { *orderedIn_ = true; }
    void orderOut() override { *orderedIn_ = false; }
    bool isOrderedIn() const override { return *orderedIn_; }

    std::unique_ptr<EditByVoicePanelView> view_;
    bool* orderedIn_;
    std::vector<std::pair<QSize, int>> placed;
};

// Builds a real controller and panel over fakes and a manual clock. `view` and `window` are
// borrowed from the panel's window and stay null until the panel asks for one, which is why tests
// check them after a show.
struct PanelHarness {
    ManualScheduler scheduler;
    bool orderedIn = false;
    std::shared_ptr<EditByVoiceController> controller;
    std::shared_ptr<EditByVoicePanelController> panel;
    EditByVoicePanelView* view = nullptr;
    RecordingCardWindow* window = nullptr;

    PanelHarness() {
        // Qt needs an application object before any widget is made, so this comes first.
        ensureApplication();
        // The fakes are not kept, because these tests set the controller's phase directly and do
        // not run an edit.
        controller = EditByVoiceController::make(
            {std::make_shared<testing::FakeSelectionReader>(), std::make_shared<testing::FakeInstructionListener>(),
             std::make_shared<testing::FakeRewriter>(), std::make_shared<testing::FakeEditApplier>(),
             std::make_shared<platform::RuleNameTagger>(), scheduler.main(), scheduler.continuousClock(),
             scheduler.wallClock()});
        panel = std::make_shared<EditByVoicePanelController>(
            controller, std::make_shared<EditByVoiceMeter>(14), scheduler.main(), scheduler.continuousClock(),
            [this](std::unique_ptr<EditByVoicePanelView> made) {
                // The raw pointers are taken before ownership is moved on; after the move `made`
                // is null.
                view = made.get();
                auto recording = std::make_unique<RecordingCardWindow>(std::move(made), &orderedIn);
                window = recording.get();
                return recording;
            });
    }
    // The panel goes before the controller it was given, and the last run lets queued work finish
    // while the scheduler and `orderedIn` still exist.
    ~PanelHarness() {
        panel.reset();
        controller.reset();
        scheduler.runUntilIdle();
    }
};

// The panel takes the card's measured size, 76 points above the usable
// area's bottom; an equal measurement, or one with a side of 0, changes
// nothing, and a new one places the panel again.
TEST(EditByVoicePanelController, ThePanelFollowsTheMeasuredSizeOfTheCard) {
    PanelHarness h;
    // The phase is set before the show so that the card already has a status line to be measured
    // with.
    h.controller->phase.set(EditByVoiceController::Phase::noSelection());
    h.panel->show();
    ASSERT_TRUE(h.window);
    ASSERT_FALSE(h.window->placed.empty());
    const QSize measured = h.view->sizeHint();
    EXPECT_EQ(h.panel->contentSize(), measured);
    EXPECT_EQ(h.window->placed.back(), std::make_pair(measured, 76));
    // The count is taken so that the three calls below can be shown to place nothing: one repeats
    // the current size, one has no width and one has no height.
    const std::size_t placements = h.window->placed.size();
    h.panel->contentSizeChanged(measured);
    h.panel->contentSizeChanged(QSize(0, 40));
    h.panel->contentSizeChanged(QSize(300, 0));
    EXPECT_EQ(h.window->placed.size(), placements);
    EXPECT_EQ(h.panel->contentSize(), measured);
    // Only the phase changes here. The test reports no size itself, so the card has to measure
    // again and the panel has to follow without the scheduler being run.
    h.controller->phase.set(EditByVoiceController::Phase::failed("That rewrite added too much. Nothing was changed."));
    EXPECT_NE(h.panel->contentSize(), measured) << "a longer line widens the card";
    EXPECT_EQ(h.window->placed.back().first, h.panel->contentSize());
}

TEST(EditByVoicePanelController, AHiddenCardLeavesTheScreenAfterItsContentHasAnimatedOut) {
    struct Case {
        bool reducesMotion;
        Duration delay;
    };
    // The boundary is checked to the millisecond: with full motion the card is still there at 249
    // ms and gone at 250, with reduced motion there at 199 and gone at 200.
    for (const Case& c : {Case{false, milliseconds(250)}, Case{true, milliseconds(200)}}) {
        SCOPED_TRACE(c.reducesMotion ? "reduced motion" : "full motion");
        PanelHarness h;
        h.panel->reducesMotion = [reduces = c.reducesMotion] { return reduces; };
        h.panel->show();
        ASSERT_TRUE(h.orderedIn);
        h.panel->hide();
        // Visibility turns false at once, while the window stays ordered in until the delay is
        // over.
        EXPECT_FALSE(h.panel->isVisible.get());
        h.scheduler.advance(c.delay - milliseconds(1));
        EXPECT_TRUE(h.orderedIn) << "the content is still animating out";
        h.scheduler.advance(milliseconds(1));
        EXPECT_FALSE(h.orderedIn);
    }
}

TEST(EditByVoicePanelController, AShowWhileTheCardAnimatesOutKeepsItOnScreen) {
    PanelHarness h;
    h.panel->show();
    h.panel->hide();
    // Partway through the 250 ms exit. The full second after the next show goes well past the
    // moment the first hide would have removed the window, so that removal must no longer take
    // effect.
    h.scheduler.advance(milliseconds(100));
    h.panel->show();
    h.scheduler.advance(seconds(1));
    EXPECT_TRUE(h.orderedIn);
    EXPECT_TRUE(h.panel->isVisible.get());

    // A second hide finds the content already hidden and takes the card off at once.
    h.panel->hide();
    // The clock is not advanced after this call, so the check below would fail if the second hide
    // waited for the animation delay.
    h.panel->hide();
    EXPECT_FALSE(h.orderedIn);
}

// The card's content comes in from its hidden pose at every show, the first
// one too, and goes back to it at a hide.
TEST(EditByVoicePanelController, TheContentAnimatesInAtAShowAndOutAtAHide) {
    PanelHarness h;
    h.panel->show();
    ASSERT_TRUE(h.view);
    // No time has passed since the show, so the pose is still the starting one. The finish call
    // then jumps to the end, where the pose is 1.
    EXPECT_EQ(h.view->pose(), EditByVoiceCardPose::at(0));
    EXPECT_TRUE(h.view->isAnimatingForTesting());
    h.view->finishForTesting();
    EXPECT_EQ(h.view->pose(), EditByVoiceCardPose::at(1));
    h.panel->hide();
    EXPECT_TRUE(h.view->isAnimatingForTesting());
    h.view->finishForTesting();
    EXPECT_EQ(h.view->pose(), EditByVoiceCardPose::at(0));
}

// Each show announces what the card says at that moment, and the status
// line follows the desktop's contrast.
TEST(EditByVoicePanelController, AShowAnnouncesTheStatusLine) {
    PanelHarness h;
    bool increases = false;
    // Captured by reference, so changing `increases` later is seen the next time the panel asks.
    h.panel->increasesContrast = [&] { return increases; };
    h.controller->phase.set(EditByVoiceController::Phase::noSelection());
    h.panel->show();
    ASSERT_TRUE(h.view);
    EXPECT_EQ(h.view->accessibleDescription().toStdString(), "Select some text first.");
    EXPECT_NEAR(h.view->statusInk().alphaF(), 0.75, 0.01);
    // The phase changes while the card is up. The old description is cleared and the new line is
    // not put there; only a show does that.
    h.controller->phase.set(EditByVoiceController::Phase::failed("Nothing heard."));
    EXPECT_EQ(h.view->accessibleDescription().toStdString(), "") << "no stale line after the label";
    h.panel->hide();
    // Changed while the card is hidden, so the next show has to pick up both this text and the new
    // contrast setting.
    h.controller->phase.set(EditByVoiceController::Phase::listening());
    increases = true;
    h.panel->show();
    EXPECT_EQ(h.view->accessibleDescription().toStdString(), h.controller->statusText());
    // A result of 0 from a search anchored at 0 means the text starts with this word; more may
    // follow it.
    EXPECT_EQ(h.controller->statusText().rfind("Listening.", 0), 0u);
    EXPECT_NEAR(h.view->statusInk().alphaF(), 1.0, 0.01);
}

} // namespace
} // namespace quillotte
