/*
 * Tests the pill's panel controller and the caret underline against fake windows and screens, with
 * time moved by hand. The controllers get their windows from factories in the fixtures, which keep
 * a plain pointer to each fake so that a test can look at its frame and state. Order-front,
 * order-out and flash calls go into one shared list, which shows both what happened and in which
 * order. Delays are checked from both sides where the exact moment matters: just before it nothing
 * has changed, one millisecond later it has.
 */
#include "ZudavavozIze/Pill/PillPanelController.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/App/PanelPill.h"
#include "ZudavavozIze/Underline/CaretUnderlineCoordinator.h"
#include "ZudavavozIze/Underline/UnderlinePanelController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quillotte {
namespace {

// Stands in for the window. It logs ordering in and out to the fixture's list, which it does not
// own, and keeps the last value of the frame and the mouse setting.
struct FakePanel final : PillPanel {
    std::vector<std::string>* calls;
    ScreenRect current;
    bool orderedIn = false;
    bool ignores = true;
    explicit FakePanel(std::vector<std::string>* c) : calls(c) {}
    void setFrame(const ScreenRect& f) override { current = f; }
    ScreenRect frame() const override { return current; }
    void orderFront() override {
        calls->push_back("orderFront");
        orderedIn = true;
    }
    void orderOut() override {
        calls->push_back("orderOut");
        orderedIn = false;
    }
    bool isOrderedIn() const override { return orderedIn; }
    void setIgnoresMouseEvents(bool i) override { ignores = i; }
    void setEnvironment(const ViewEnvironment& e) override { environments.push_back(e); }
    std::vector<ViewEnvironment> environments;
};

// A screen whose usable area a test can replace or remove. Replacing frame tells nobody; the test
// then calls changed, as the system would after a new arrangement.
struct FakeScreens final : PillScreens {
    std::optional<ScreenRect> frame = ScreenRect{0, 0, 1280, 770};
    std::function<void()> changed;
    int observed = 0;
    std::optional<ScreenRect> mainVisibleFrame() override { return frame; }
    // Keeps the newest callback and counts registrations, so a controller that registers again on
    // each present would show up in observed.
    void observe(std::function<void()> c) override {
        ++observed;
        changed = std::move(c);
    }
};

struct FakeAnnouncer final : PillAnnouncer {
    std::vector<std::pair<std::string, int>> posted;
    void announce(const std::string& text, int priority) override { posted.emplace_back(text, priority); }
};

class PillPanelControllerTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    std::vector<std::string> calls;
    std::shared_ptr<PillModel> model = std::make_shared<PillModel>();
    std::shared_ptr<FakeScreens> screens = std::make_shared<FakeScreens>();
    std::shared_ptr<FakeAnnouncer> announcer = std::make_shared<FakeAnnouncer>();
    std::shared_ptr<ViewEnvironmentSource> environment = std::make_shared<ViewEnvironmentSource>();
    // Null until the controller calls the factory, which lets a test check that no window was
    // built. The controller's side owns the object, so the pointer must not be used after the
    // controller is reset.
    FakePanel* panel = nullptr;
    std::shared_ptr<PillPanelController> controller = PillPanelController::make({
        scheduler.main(),
        scheduler.continuousClock(),
        model,
        [this](PillPanelController&) {
            auto p = std::make_unique<FakePanel>(&calls);
            panel = p.get();
            return std::unique_ptr<PillPanel>(std::move(p));
        },
        screens,
        announcer,
        environment,
    });

    // Copies the current environment and changes one field, so the other settings stay as they
    // were.
    void setReduceMotion(bool on) {
        ViewEnvironment e = environment->current();
        e.reduceMotion = on;
        environment->set(e);
    }

    // Let every pending order-out and retirement run out.
    void TearDown() override { scheduler.advance(seconds(10)); }

    // Each notice gets its own id, since the tests tell notices apart, and withdraw them, by id
    // and not by text.
    PillNotice notice(std::string text, bool stays = false) {
        PillNotice n;
        n.id = Uuid::random();
        n.text = std::move(text);
        n.staysUntilReplaced = stays;
        return n;
    }
};

TEST_F(PillPanelControllerTest, PresentShowsTheCurrentStateAtTheBottomCentre) {
    // Set before present, which reads it to fill the model's state and hint.
    controller->currentState = [] { return std::make_pair(SessionState::listening(), PillProgressHint::slow); };
    controller->present();
    EXPECT_EQ(model->state.get(), SessionState::listening());
    EXPECT_EQ(model->hint.get(), PillProgressHint::slow);
    EXPECT_TRUE(model->isVisible.get());
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->orderedIn);
    // 136 × 82 before the first measurement, its bottom 6 below the usable area.
    EXPECT_EQ(panel->frame(), (ScreenRect{640 - 68, 770 - 82 + 6, 136, 82}));
    // The width 200.2 is rounded up to 201, so half of it is 100.5 and the panel starts at x
    // 539.5. Its y is 770 - 90 + 6 = 686, which keeps the bottom edge where it was.
    controller->contentSizeChanged({200.2, 90});
    EXPECT_EQ(panel->frame(), (ScreenRect{640 - 100.5, 770 - 90 + 6, 201, 90}));
    // A size with a zero width is dropped, and the last good one, 201 by 90, stays.
    controller->contentSizeChanged({0, 90});
    EXPECT_EQ(controller->contentSize(), (PanelSize{201, 90}));
    // A new arrangement of the screens moves it; the observer is registered once.
    controller->present();
    EXPECT_EQ(screens->observed, 1);
    // The new area must be in place before changed is called, because the controller asks for it
    // again then. The screen's own origin counts: 1280 plus half of 1920, less 100.5, gives
    // 2139.5.
    screens->frame = ScreenRect{1280, 0, 1920, 1050};
    screens->changed();
    EXPECT_EQ(panel->frame().x, 1280 + 960 - 100.5);
}

// The indicator is on in a new model, as this test does not set it. Dismissing then hides the
// capsule but schedules no order-out, so the panel is still in after two seconds.
TEST_F(PillPanelControllerTest, WithTheRestingIndicatorThePanelStays) {
    controller->present();
    controller->dismiss();
    EXPECT_FALSE(model->isVisible.get());
    EXPECT_FALSE(controller->hasPendingOrderOut());
    scheduler.advance(seconds(2));
    EXPECT_TRUE(panel->orderedIn);
    // Emptied so that the check below sees just what the second dismiss does.
    calls.clear();
    controller->dismiss(); // already hidden: nothing happens
    EXPECT_TRUE(calls.empty());
}

TEST_F(PillPanelControllerTest, WithoutTheRestingIndicatorTheHiddenPanelLeavesAfterItsDelay) {
    struct Row {
        bool reduceMotion;
        Duration delay;
    };
    // Each row checks one millisecond before the delay and the delay itself: at 249 ms the panel
    // is still in, at 250 ms it is out. With reduced motion the same holds for 199 and 200. The
    // present in the second pass brings back the panel that the first pass sent away.
    for (const Row& row : {Row{false, milliseconds(250)}, Row{true, milliseconds(200)}}) {
        setReduceMotion(row.reduceMotion);
        model->showsRestingIndicator.set(false);
        controller->present();
        controller->dismiss();
        EXPECT_TRUE(controller->hasPendingOrderOut());
        scheduler.advance(row.delay - milliseconds(1));
        EXPECT_TRUE(panel->orderedIn);
        scheduler.advance(milliseconds(1));
        EXPECT_FALSE(panel->orderedIn);
    }
    // A present within the delay keeps it; so does a notice.
    setReduceMotion(false);
    controller->present();
    controller->dismiss();
    // Part of the 250 ms, so the order-out is still pending when present is called. The second
    // that follows would be enough for it to run had it not been dropped.
    scheduler.advance(milliseconds(100));
    controller->present();
    scheduler.advance(seconds(1));
    EXPECT_TRUE(panel->orderedIn);
    // The notice comes right after the dismiss and cancels the order-out, though the capsule
    // itself stays hidden.
    controller->dismiss();
    controller->showNotice(notice("Removed the last dictation."));
    scheduler.advance(seconds(1));
    EXPECT_TRUE(panel->orderedIn);
    // The notice retires after 6 s and takes the panel with it.
    scheduler.advance(seconds(5));
    EXPECT_FALSE(model->notice.get());
    EXPECT_FALSE(panel->orderedIn);
    // Dismissing an already hidden capsule orders out at once.
    controller->showNotice(notice("x", true));
    // No time is advanced here: with no capsule to fade out there is no delay. The panel goes even
    // though this notice was to stay until replaced.
    controller->dismiss();
    EXPECT_FALSE(panel->orderedIn);
}

TEST_F(PillPanelControllerTest, NoticesRetireAfterSixSecondsUnlessReplacedOrKept) {
    controller->present();
    const PillNotice first = notice("Capitalised the last dictation.");
    controller->showNotice(first);
    // The first notice would end at second 6. The second one, shown at 4, ends at 10, so at 7 it
    // must still be there: the first one's timer may not remove its successor.
    scheduler.advance(seconds(4));
    const PillNotice second = notice("Removed the last dictation.");
    controller->showNotice(second);
    scheduler.advance(seconds(3)); // the first one's time is up, the second stays
    ASSERT_TRUE(model->notice.get());
    EXPECT_EQ(model->notice.get()->id, second.id);
    scheduler.advance(seconds(3));
    EXPECT_FALSE(model->notice.get());
    EXPECT_TRUE(panel->orderedIn); // retired while the capsule shows: the panel stays
    const PillNotice kept = notice("Preparing the speech model\u2026", true);
    controller->showNotice(kept);
    scheduler.advance(seconds(60));
    EXPECT_TRUE(model->notice.get());
    EXPECT_TRUE(announcer->posted.empty()); // showing a notice announces nothing
    // Withdrawn, a notice goes at once, but only while it is the one shown.
    controller->withdrawNotice(first.id);
    EXPECT_TRUE(model->notice.get());
    controller->withdrawNotice(kept.id);
    EXPECT_FALSE(model->notice.get());
}

// A dictation that begins leaves the notice showing as it is: the one that
// stays until replaced stays, a word-saved card keeps its Undo for its full
// 6 s, counted from when it was shown.
TEST_F(PillPanelControllerTest, PresentingANewStateLeavesTheNoticeShowing) {
    const PillNotice preparing = notice("Preparing the speech model\u2026", true);
    // Shown before the first present, so the presents and the dismiss below all meet a notice that
    // is already up.
    controller->showNotice(preparing);
    controller->present();
    controller->dismiss();
    controller->present();
    scheduler.advance(seconds(30));
    ASSERT_TRUE(model->notice.get());
    EXPECT_EQ(model->notice.get()->id, preparing.id);

    PillNotice saved = notice("Saved \u201Ccoimbra\u201D to your dictionary.");
    saved.wasSaved = true;
    saved.undoTitle = "Undo";
    // Replaces the preparing notice, which had no time limit, and starts the 6 s.
    controller->showNotice(saved);
    scheduler.advance(seconds(2));
    // Hides and shows the capsule at second 2. At second 5 the card is still there and at 6 it is
    // gone; had the present restarted the count, it would have lasted until 8.
    controller->dismiss();
    controller->present();
    EXPECT_TRUE(controller->hasPendingRetirement());
    scheduler.advance(seconds(3));
    ASSERT_TRUE(model->notice.get());
    EXPECT_EQ(model->notice.get()->undoTitle, std::optional<std::string>("Undo"));
    scheduler.advance(seconds(1));
    EXPECT_FALSE(model->notice.get());
}

// The application's pill announces what each state's capsule says, and a
// microphone that goes silent while the session listens, once.
TEST_F(PillPanelControllerTest, ThePanelPillAnnouncesEachStateAndASilentMicrophone) {
    PanelPill pill(model, controller);
    const auto listening = pill.announcementFor(SessionState::listening(), PillProgressHint::onTime);
    ASSERT_TRUE(listening);
    EXPECT_EQ(listening->label, "Listening");
    EXPECT_EQ(listening->priority, PillAnnouncementPriority::medium);
    // Covers the singular "word" for a count of one and the ending that the second argument adds
    // for a raw transcript.
    const auto done = pill.announcementFor(SessionState::done(1, true), PillProgressHint::onTime);
    ASSERT_TRUE(done);
    EXPECT_EQ(done->label, "Inserted 1 word, raw transcript");
    const auto failed =
        pill.announcementFor(SessionState::error(SessionError::microphoneUnavailable()), PillProgressHint::onTime);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->priority, PillAnnouncementPriority::high);
    // The idle state has nothing to say, so the result is empty.
    EXPECT_FALSE(pill.announcementFor(SessionState::idle(), PillProgressHint::onTime));

    // The silent microphone is announced while the session listens, so the state has to be set
    // first.
    model->state.set(SessionState::listening());
    pill.setMicrophoneSilent(true);
    // The second call changes nothing in the model and must not announce again. Going back to
    // false is quiet as well, so the count stays at one.
    pill.setMicrophoneSilent(true);
    EXPECT_TRUE(model->microphoneIsSilent.get());
    ASSERT_EQ(announcer->posted.size(), 1u);
    EXPECT_EQ(announcer->posted[0], (std::pair<std::string, int>{"The microphone is not available.", 90}));
    pill.setMicrophoneSilent(false);
    EXPECT_FALSE(model->microphoneIsSilent.get());
    EXPECT_EQ(announcer->posted.size(), 1u);
}

TEST_F(PillPanelControllerTest, AnnouncementsAndTheSeam) {
    // Calls go through the interface, as a caller that does not know the concrete controller would
    // make them.
    PillPresenting& seam = *controller;
    // An empty text is dropped, so three calls leave two entries. Medium priority reaches the
    // announcer as 50 and high as 90.
    seam.announce("", PillAnnouncementPriority::high);
    seam.announce("Listening", PillAnnouncementPriority::medium);
    seam.announce("Quillotte needs the microphone.", PillAnnouncementPriority::high);
    ASSERT_EQ(announcer->posted.size(), 2u);
    EXPECT_EQ(announcer->posted[0], (std::pair<std::string, int>{"Listening", 50}));
    EXPECT_EQ(announcer->posted[1].second, 90);
    seam.setListIsOpen(true);
    seam.setPreparing(true);
    EXPECT_TRUE(model->listIsOpen.get());
    EXPECT_TRUE(model->isPreparing.get());
    EXPECT_FALSE(panel); // nothing of that builds a window
}

TEST_F(PillPanelControllerTest, SizesAreIgnoredWhileNothingShowsAndClicksFollowTheHost) {
    // With the indicator off and no present, makePanel builds a window but nothing shows. The size
    // given next is therefore ignored and contentSize stays at its default.
    model->showsRestingIndicator.set(false);
    controller->makePanel();
    controller->contentSizeChanged({300, 120});
    EXPECT_EQ(controller->contentSize(), (PanelSize{}));
    // The meaning turns round on the way: a host that accepts the mouse gives a panel that does
    // not ignore it.
    controller->acceptsMouseChanged(true);
    EXPECT_FALSE(panel->ignores);
    controller->acceptsMouseChanged(false);
    EXPECT_TRUE(panel->ignores);
    // Without a usable area there is nowhere to place the panel. It has not been placed before in
    // this test, so its frame is still the default one.
    screens->frame.reset();
    controller->present(); // no screen: the frame is kept
    EXPECT_EQ(panel->frame(), ScreenRect{});
}

TEST_F(PillPanelControllerTest, TasksEndQuietlyOnceTheControllerIsGone) {
    model->showsRestingIndicator.set(false);
    controller->present();
    controller->dismiss();
    // Starts a 6 s retirement that is still waiting when the controller goes; the 10 s below pass
    // that moment.
    controller->showNotice(notice("x"));
    controller.reset();
    // Copied after the reset, so what the controller's own end may log is not counted against the
    // tasks.
    const std::vector<std::string> before = calls;
    const auto announced = announcer->posted;
    scheduler.advance(seconds(10));
    // A change of screens told after the controller has gone reaches nothing.
    ASSERT_TRUE(screens->changed) << "the controller watches the screens from the start";
    // The fake screens still hold the callback, because the fixture owns them. Calling it must do
    // nothing, so it may not rely on the controller being alive.
    screens->changed();
    scheduler.advance(seconds(10));
    EXPECT_EQ(calls, before) << "nothing reaches the panel once the controller is gone";
    EXPECT_EQ(announcer->posted, announced);
}

// --- The underline flash ---

struct FakeUnderlineWindow final : UnderlineWindow {
    std::vector<std::string>* calls;
    UnderlineRect frame;
    explicit FakeUnderlineWindow(std::vector<std::string>* c) : calls(c) {}
    void setFrame(const UnderlineRect& f) override { frame = f; }
    void flash() override { calls->push_back("flash"); }
    void orderOut() override { calls->push_back("orderOut"); }
};

struct FakeWorkspace final : platform::Workspace {
    std::optional<platform::RunningApplication> front;
    std::optional<platform::RunningApplication> frontmostApplication() override { return front; }
};

// Joins the real coordinator to the real underline panel; the window, the workspace and the text
// lookup are fakes. The callbacks read the fields of the fixture each time they are called, so a
// test can change found, screens or reduceMotion between two flashes.
class UnderlineTest : public ::testing::Test {
protected:
    ManualScheduler scheduler;
    std::vector<std::string> calls;
    FakeUnderlineWindow* window = nullptr;
    // The last callback gives the height used to turn bottom-left coordinates into top-left ones.
    // It is 800, the same as the default screen below.
    std::shared_ptr<UnderlinePanelController> panel = UnderlinePanelController::make({
        scheduler.main(),
        scheduler.continuousClock(),
        [this] {
            auto w = std::make_unique<FakeUnderlineWindow>(&calls);
            window = w.get();
            return std::unique_ptr<UnderlineWindow>(std::move(w));
        },
        [] { return 800.0; },
    });
    std::shared_ptr<FakeWorkspace> workspace = std::make_shared<FakeWorkspace>();
    // Holds the length, pid, top edge of the primary screen and time budget of each lookup. An
    // empty list shows that a flash was refused before the text was looked for.
    std::vector<std::tuple<std::int64_t, std::int32_t, double, Duration>> lookups;
    // In coordinates that count from the bottom: the text's lower edge is at 500 and its upper
    // edge at 516.
    std::optional<UnderlineRect> found = UnderlineRect{100, 500, 80, 16};
    bool reduceMotion = false;
    std::vector<UnderlineRect> screens{{0, 0, 1280, 800}};
    std::shared_ptr<CaretUnderlineCoordinator> coordinator = CaretUnderlineCoordinator::make({
        scheduler.main(),
        scheduler.blocking(),
        panel,
        workspace,
        [this](std::int64_t length, std::int32_t pid, double maxY, const std::vector<UnderlineRect>&, Duration budget) {
            lookups.emplace_back(length, pid, maxY, budget);
            return found;
        },
        [this] { return screens; },
        [this] { return reduceMotion; },
    });

    void SetUp() override { workspace->front = platform::RunningApplication{"org.gnome.TextEditor", 4242, "Text Editor"}; }
    void TearDown() override { scheduler.advance(seconds(10)); }
};

TEST_F(UnderlineTest, AnAccessibilityWriteFlashesUnderTheText) {
    coordinator->flash("caf\u00e9 \U0001F600", InsertionStrategy::accessibilityWrite, "org.gnome.TextEditor");
    scheduler.runUntilIdle();
    ASSERT_EQ(lookups.size(), 1u);
    // Four letters and a space make 5 and the emoji adds 2. Counting code points would give 6.
    EXPECT_EQ(std::get<0>(lookups[0]), 7); // UTF-16 units: the emoji takes two
    EXPECT_EQ(std::get<1>(lookups[0]), 4242);
    EXPECT_EQ(std::get<2>(lookups[0]), 800);
    EXPECT_EQ(std::get<3>(lookups[0]), milliseconds(30));
    ASSERT_TRUE(window);
    // Line 1 below the text, 2 thick, panel 1 larger; flipped to top-left.
    EXPECT_EQ(window->frame, (UnderlineRect{99, 800 - (500 - 3 + 2 + 1), 82, 4}));
    // The window leaves 679 ms after the flash, so one millisecond earlier the list still holds
    // the flash alone.
    scheduler.advance(milliseconds(678));
    EXPECT_EQ(calls, (std::vector<std::string>{"flash"}));
    scheduler.advance(milliseconds(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"flash", "orderOut"}));
}

TEST_F(UnderlineTest, NothingFlashesWhenAConditionFails) {
    struct Row {
        const char* name;
        std::string text;
        InsertionStrategy strategy;
        std::optional<std::string> bundle;
        bool reduceMotion;
    };
    // Each row breaks one condition and keeps the others good, so a row that flashes points at the
    // check that failed.
    const Row rows[] = {
        {"pasted", "hello", InsertionStrategy::paste, "org.gnome.TextEditor", false},
        {"typed", "hello", InsertionStrategy::typedUnicode, "org.gnome.TextEditor", false},
        {"copied", "hello", InsertionStrategy::copyOnly, "org.gnome.TextEditor", false},
        {"empty", "", InsertionStrategy::accessibilityWrite, "org.gnome.TextEditor", false},
        {"reduceMotion", "hello", InsertionStrategy::accessibilityWrite, "org.gnome.TextEditor", true},
        {"noBundle", "hello", InsertionStrategy::accessibilityWrite, std::nullopt, false},
        {"denyListed", "hello", InsertionStrategy::accessibilityWrite, "org.keepassxc.KeePassXC", false},
        {"switchedAway", "hello", InsertionStrategy::accessibilityWrite, "org.kde.kate", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        reduceMotion = row.reduceMotion;
        // Puts the deny-listed application in front as well. Otherwise the row would be refused
        // for a front application that does not match, and the deny list would not be tested.
        if (row.bundle == std::optional<std::string>("org.keepassxc.KeePassXC"))
            workspace->front = platform::RunningApplication{"org.keepassxc.KeePassXC", 77, "KeePassXC"};
        coordinator->flash(row.text, row.strategy, row.bundle);
        scheduler.runUntilIdle();
        EXPECT_TRUE(lookups.empty());
        // Puts the text editor back in front for the next row; the deny-listed row has changed it.
        SetUp();
    }
    found.reset(); // no rectangle within the budget
    reduceMotion = false;
    coordinator->flash("hello", InsertionStrategy::accessibilityWrite, "org.gnome.TextEditor");
    scheduler.runUntilIdle();
    // Here all the conditions hold, so the lookup does run. It finds nothing, and no window is
    // built.
    EXPECT_EQ(lookups.size(), 1u);
    EXPECT_FALSE(window);
}

TEST_F(UnderlineTest, TwoQuickFlashesShowTheNewestAndRetireOnce) {
    coordinator->flash("one", InsertionStrategy::accessibilityWrite, "org.gnome.TextEditor");
    scheduler.runUntilIdle();
    scheduler.advance(milliseconds(200));
    // Moves the text for the second flash. Its left edge of 300, less the 1 that the panel is
    // larger, gives the 299 checked below.
    found = UnderlineRect{300, 200, 40, 16};
    coordinator->flash("two", InsertionStrategy::accessibilityWrite, "org.gnome.TextEditor");
    scheduler.runUntilIdle();
    EXPECT_EQ(window->frame.x, 299);
    // Now 878 ms after the first flash, whose own order-out would have come at 679. The list has
    // none, so the second flash replaced that timer and a single order-out follows at 879.
    scheduler.advance(milliseconds(678));
    EXPECT_EQ(calls, (std::vector<std::string>{"flash", "flash"}));
    scheduler.advance(milliseconds(1));
    EXPECT_EQ(calls, (std::vector<std::string>{"flash", "flash", "orderOut"}));
}

TEST_F(UnderlineTest, ScreensWithoutAnOriginUseTheFirstAsPrimary) {
    // Neither screen begins at 0,0. The first one's top edge is 0 + 1080; the other's would be 100
    // + 1024 = 1124, so 1080 shows that the first was taken and not the highest.
    screens = {{1280, 0, 1920, 1080}, {-1280, 100, 1280, 1024}};
    coordinator->flash("hello", InsertionStrategy::accessibilityWrite, "org.gnome.TextEditor");
    scheduler.runUntilIdle();
    ASSERT_EQ(lookups.size(), 1u);
    EXPECT_EQ(std::get<2>(lookups[0]), 1080);
    // Asks the panel directly. It refuses when its first argument asks for reduced motion, for a
    // width of 0.5 and for a height of 0.
    EXPECT_FALSE(panel->show(true, {0, 0, 50, 10}));
    EXPECT_FALSE(panel->show(false, {0, 0, 0.5, 10}));
    EXPECT_FALSE(panel->show(false, {0, 0, 50, 0}));
    // What comes back is the line itself, 100 - 3 = 97 and 2 thick, counted from the bottom. The
    // larger frame and the flip belong to the window alone.
    EXPECT_EQ(panel->show(false, {10, 100, 50, 12}), (UnderlineRect{10, 97, 50, 2}));
}

} // namespace
} // namespace quillotte
