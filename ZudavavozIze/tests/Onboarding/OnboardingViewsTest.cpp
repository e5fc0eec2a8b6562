/*
 * Tests the onboarding texts, the content built from them, and the widgets that show them, in that
 * order. The window tests share a fixture that builds a real model over fakes, wraps it in a
 * window and draws it into an image. Some force a step and a grant to look at one screen; others
 * leave both empty, then change the fakes or click and look at how the window follows. Waits of
 * the model pass on the manual scheduler, while layout and painting need Qt's own events.
 */
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Onboarding/DonePracticeView.h"
#include "DictationUI/Onboarding/OnboardingWindowView.h"
#include "DictationUI/Onboarding/SetupStepViews.h"
#include "DictationUI/Onboarding/StepLayoutView.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Onboarding/DonePractice.h"
#include "ZudavavozIze/Onboarding/OnboardingWindow.h"
#include "ZudavavozIze/Onboarding/OnboardingWindowModel.h"
#include "ZudavavozIze/Onboarding/SetupStepContent.h"
#include "ZudavavozIze/Onboarding/SetupStepTexts.h"
#include "ZudavavozIze/tests/Onboarding/FakeSetupGrants.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace quillotte {
namespace {

using S = OnboardingStep;
namespace T = SetupStepTexts;

using testing::ensureApplication;

TEST(SetupStepTexts, StatusLinesAndWhatTheyAreReadAs) {
    EXPECT_EQ(T::statusText(S::microphone, true), "The microphone is on");
    EXPECT_EQ(T::statusText(S::speechModel, false), "The model is not on this computer");
    // Welcome has nothing to be granted, so it has no status line even when satisfied.
    EXPECT_EQ(T::statusText(S::welcome, true), "");
    // The spoken label puts the state in front of the status text and closes it with a full stop,
    // so the outcome is heard first.
    EXPECT_EQ(T::statusAccessibilityLabel(S::inputMonitoring, false), "Waiting. Reading the keyboard is off.");
    EXPECT_EQ(T::statusAccessibilityLabel(S::inputMonitoring, true), "Done. Reading the keyboard is on.");
    EXPECT_EQ(T::restartNoteAccessibilityLabel(std::nullopt), T::restartNote);
    // One second takes the singular; the content test below has 2 and gets "seconds".
    EXPECT_EQ(T::restartNoteAccessibilityLabel(1), std::string(T::restartNote) + " Restarting in 1 second.");
}

TEST(SetupStepTexts, TheGuideIsPleasedByAnySatisfiedStep) {
    // clang-format off
    const struct { S step; bool satisfied; GuideExpression expression; } rows[] = {
        {S::welcome,         false, GuideExpression::rest},
        {S::microphone,      false, GuideExpression::listening},
        {S::inputMonitoring, false, GuideExpression::rest},
        {S::accessibility,   false, GuideExpression::rest},
        {S::speechModel,     false, GuideExpression::thinking},
        {S::done,            false, GuideExpression::pleased},
        {S::accessibility,   true,  GuideExpression::pleased},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(caseName(row.step));
        // A satisfied step is pleased whatever its own face is: accessibility goes from rest to
        // pleased. Done is pleased even when unsatisfied.
        EXPECT_EQ(T::guideExpression(row.step, row.satisfied), row.expression);
    }
}

TEST(SetupStepTexts, DownloadPercentagesRoundHalvesUp) {
    EXPECT_EQ(T::downloadPercent(0.004), 0);
    // Half a per cent goes up: 0.005 is 0.5 per cent and gives 1, while 0.004 is 0.4 and gives 0.
    // In the same way 0.425 is 42.5 and gives 43.
    EXPECT_EQ(T::downloadPercent(0.005), 1);
    EXPECT_EQ(T::downloadPercent(0.995), 100);
    EXPECT_EQ(T::downloadPercent(0.425), 43);
    // NaN compares false with both ends of a range, so it needs an answer of its own before it is
    // turned into an integer.
    EXPECT_EQ(T::downloadPercent(std::numeric_limits<double>::quiet_NaN()), 0);
    // Progress beyond the whole is held at 100.
    EXPECT_EQ(T::downloadPercent(1.7), 100);
    EXPECT_EQ(T::downloadText(0.42), "Downloading, 42 per cent");
}

TEST(SetupStepContent, TheModelStepShowsTheDownloadItsFailureOrItsStatusRow) {
    using Kind = SpeechModelStatusState::Kind;
    const SpeechModelStatusState downloading = SetupStepContent::speechModel(WhisperModelState::downloading(0.42));
    EXPECT_EQ(downloading.kind, Kind::downloading);
    EXPECT_DOUBLE_EQ(downloading.progress, 0.42);
    EXPECT_EQ(downloading.progressText, "Downloading, 42 per cent");
    // A failure without a reason still needs words, so the standard text is shown.
    EXPECT_EQ(SetupStepContent::speechModel(WhisperModelState::failed("")).failureText, T::downloadFailure);
    EXPECT_EQ(SetupStepContent::speechModel(WhisperModelState::failed("The disk is full")).failureText,
              "The download stopped")
        << "the reason is not shown here";
    const SpeechModelStatusState ready = SetupStepContent::speechModel(WhisperModelState::ready("base.en", 1));
    EXPECT_EQ(ready.kind, Kind::status);
    // A ready model is shown with the same row as a granted right, which keeps the speech model
    // step in line with the others.
    EXPECT_EQ(ready.status, SetupStepContent::statusRow(S::speechModel, true));
    EXPECT_EQ(ready.status.text, "The model is on this computer");
    EXPECT_EQ(ready.status.symbol, stepSymbolName(S::speechModel));
    // Not downloaded gives a status row as well, only not granted; the download and failure
    // displays are kept for those two states.
    EXPECT_FALSE(SetupStepContent::speechModel(WhisperModelState::notDownloaded()).status.isGranted);
}

TEST(SetupStepContent, TheRestartNoteCountsDownOnlyWhileTheRestartRuns) {
    const RestartNoteState waiting = SetupStepContent::restartNote(std::nullopt);
    EXPECT_EQ(waiting.note, T::restartNote);
    EXPECT_EQ(waiting.countdown, std::nullopt);
    EXPECT_EQ(waiting.accessibilityLabel, T::restartNote);
    const RestartNoteState counting = SetupStepContent::restartNote(2);
    EXPECT_EQ(counting.countdown, "Restarting in 2 seconds.");
    EXPECT_EQ(counting.accessibilityLabel, std::string(T::restartNote) + " Restarting in 2 seconds.");
}

// The window over fakes, at a forced step and grant, drawn offscreen.
class OnboardingViews : public ::testing::Test {
protected:
    // Qt needs an application object before the first widget is made.
    void SetUp() override { ensureApplication(); }

    // An empty step or grant leaves the model to follow the fakes; a value pins what it shows.
    // Only the services needed for drawing and stepping are filled in, and the callbacks stay
    // unset.
    std::shared_ptr<OnboardingWindowModel> model(std::optional<S> step, std::optional<bool> grant) {
        OnboardingWindowModel::Services s;
        s.main = &scheduler.main();
        s.clock = &scheduler.continuousClock();
        s.grants = &grants;
        s.whisperModel = &whisper;
        s.pendingStep = &pending;
        s.settingsPages = &pages;
        return OnboardingWindowModel::make(std::move(s), step, grant);
    }
    static std::unique_ptr<OnboardingWindowView> open(std::shared_ptr<OnboardingWindowModel> model,
                                                      OnboardingWindow::Practice practice = {}) {
        return std::unique_ptr<OnboardingWindowView>(OnboardingWindow::make(std::move(model), practice));
    }
    // The size is set first and the pending events are run next, so layout is done before the
    // window is painted and before a test measures positions.
    static QImage render(QWidget& window) {
        window.resize(OnboardingWindowView::idealWidth, OnboardingWindowView::idealHeight);
        QCoreApplication::processEvents();
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        window.render(&image);
        return image;
    }

    // The model is given plain pointers to these members. The windows are locals of the test
    // bodies, so they are gone before the fixture is destroyed.
    ManualScheduler scheduler;
    testing::FakeSetupGrants grants;
    Observable<WhisperModelState> whisper{WhisperModelState::notDownloaded()};
    Observable<std::optional<OnboardingStep>> pending;
    testing::RecordingSettingsPages pages;
    Observable<SessionState> session{SessionState::idle()};
    Observable<WaveformSampleBuffer> waveform{WaveformSampleBuffer(14)};
};

// Each step as a new user sees it; QUILLOTTE_SCREENSHOT_DIR keeps the images.
TEST_F(OnboardingViews, EveryStepShowsItsTitleHeaderAndButtons) {
    // clang-format off
    const struct { S step; bool grant; const char* name; const char* header; const char* primary; bool secondary; } rows[] = {
        {S::welcome,         false, "welcome",         "Step 1 of 6", "Start",                false},
        {S::microphone,      false, "microphone",      "Step 2 of 6", "Allow the microphone", false},
        {S::inputMonitoring, true,  "inputMonitoring", "Step 3 of 6", nullptr,                false},
        {S::accessibility,   false, "accessibility",   "Step 4 of 6", "Open Settings", false},
        {S::speechModel,     false, "speechModel",     "Step 5 of 6", "Download the model",   true},
        {S::done,            true,  "done",            "Step 6 of 6", "Finish",               false},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto m = model(row.step, row.grant);
        const auto window = open(m, {&session, &waveform});
        window->show();
        const QImage image = render(*window);
        // The grant is forced along with the step, so the header counts six steps whatever the
        // fakes hold.
        EXPECT_EQ(window->header().text().toStdString(), row.header);
        // The bar has the window's width less 40 to fill. On step 1 of 6 a window 640 wide would
        // show 600 / 6 = 100; one pixel is left for rounding.
        EXPECT_NEAR(window->progressBarFill(), (window->width() - 40) * m->progressFraction(), 1.0);
        ASSERT_NE(window->stepView(), nullptr);
        EXPECT_EQ(window->stepView()->title().text().toStdString(), stepTitle(row.step, "right Alt"));
        // Whatever the window shows names the Linux trigger, never fn.
        for (const QWidget* child : window->findChildren<QWidget*>()) {
            // findChildren asks only for QWidget here, and the cast picks out the text blocks
            // among them.
            const auto* text = dynamic_cast<const TextBlock*>(child);
            if (!text) continue;
            const QString shown = text->text();
            // The word boundaries keep a longer word that merely contains these two letters from
            // failing the test.
            EXPECT_FALSE(shown.contains(QRegularExpression("\\bfn\\b"))) << shown.toStdString();
        }
        if (row.primary) {
            ASSERT_NE(window->primaryButton(), nullptr);
            EXPECT_EQ(window->primaryButton()->text().toStdString(), row.primary);
        } else {
            // The input monitoring row is forced to granted: a satisfied grant step moves on by
            // itself and so has no main button to press.
            EXPECT_EQ(window->primaryButton(), nullptr);
        }
        EXPECT_EQ(window->secondaryButton() != nullptr, row.secondary);
        // The warm card is drawn under the header, not the bare window->
        EXPECT_NE(image.pixel(image.width() / 2, image.height() / 2), image.pixel(5, 5));
        if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR"))
            image.save(QString::fromUtf8(dir) + "/onboarding-" + row.name + ".png");
    }
}

TEST_F(OnboardingViews, TheTitleStandsInTheSamePlaceWithOrWithoutTheGuide) {
    const auto window = open(model(S::speechModel, false));
    window->show();
    render(*window);
    // Mapped to the window, because a position inside the parent would stay the same if the whole
    // layout moved.
    const QPoint withGuide = window->stepView()->title().mapTo(window.get(), QPoint());
    ASSERT_NE(window->stepView()->guide(), nullptr);
    EXPECT_TRUE(window->stepView()->guide()->isVisible());
    ViewEnvironment off;
    off.guideIsShown = false;
    window->setEnvironment(off);
    // The new environment needs another layout pass before the position is read again.
    render(*window);
    EXPECT_EQ(window->stepView()->title().mapTo(window.get(), QPoint()), withGuide);
    EXPECT_FALSE(window->stepView()->guide()->isVisible());
}

TEST_F(OnboardingViews, TheStepFollowsTheModelAndReturnPerformsTheMainAction) {
    // Nothing is forced, so the window starts at welcome and moves only by clicks, grants and
    // time.
    const auto window = open(model(std::nullopt, std::nullopt));
    window->show();
    render(*window);
    EXPECT_EQ(window->primaryButton()->text().toStdString(), "Start");
    window->primaryButton()->click();
    EXPECT_EQ(window->shownStep(), caseName(S::microphone));
    // The row is kept across the grant below, so the same widget has to be updated in place. If
    // the step were rebuilt, this pointer would dangle.
    const StatusRow* row = window->statusRow();
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->mark().isGranted());
    grants.give([](SetupGrantsState& s) { s.microphone = PermissionState::granted; });
    // No events are run between the grant and this check: the row has to be up to date when give
    // returns.
    EXPECT_TRUE(row->mark().isGranted());
    // One grant makes one bounce; a second would mean that the change was applied twice.
    EXPECT_EQ(row->mark().bounceCount(), 1);
    EXPECT_EQ(window->primaryButton(), nullptr);
    EXPECT_EQ(row->accessibleName().toStdString(), "Done. The microphone is on.");
    // The granted step stays for 900 ms, so that the tick can be seen, before the next one comes.
    scheduler.advance(milliseconds(900));
    EXPECT_EQ(window->shownStep(), caseName(S::inputMonitoring));
    window->close();
    // Closing the window has to reach the model too, since that is what tells the grants that no
    // step is on screen any more.
    EXPECT_FALSE(grants.stepOnScreen);
}

TEST_F(OnboardingViews, ANewStepSlidesInFromTheTrailingEdgeOrOnlyFadesUnderReduceMotion) {
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion);
        const auto window = open(model(std::nullopt, std::nullopt));
        ViewEnvironment environment;
        environment.reduceMotion = reduceMotion;
        window->setEnvironment(environment);
        window->show();
        render(*window);
        // Only a change of step is animated, so the window does not open with a moving page.
        EXPECT_FALSE(window->isStepFading()) << "the first step shows at once";
        window->primaryButton()->click();
        EXPECT_TRUE(window->isStepFading());
        // The fade runs in both cases; the sideways offset is what Reduce Motion takes away,
        // leaving it at 0 from the start.
        EXPECT_EQ(window->stepOffset() > 0, !reduceMotion);
        // Jumps to the end of the animation, so the test does not have to wait in real time.
        window->finishAnimations();
        EXPECT_FALSE(window->isStepFading());
        EXPECT_EQ(window->stepOffset(), 0);
    }
}

// The field's prompt names the trigger, and its strip follows the session.
TEST_F(OnboardingViews, ThePracticeFieldFollowsTheSessionAndNamesTheTrigger) {
    // make returns a plain pointer, and the unique_ptr takes ownership of it.
    std::unique_ptr<DonePracticeView> practice(DonePractice::make("right Ctrl", &session, &waveform));
    practice->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(practice->editor()->accessibleName().toStdString(), T::practiceLabel);
    std::vector<std::string> texts;
    for (const QWidget* child : practice->findChildren<QWidget*>())
        if (const auto* text = dynamic_cast<const TextBlock*>(child)) texts.push_back(text->text().toStdString());
    // Comparing the whole list also proves that the prompt is the only text block in the field.
    EXPECT_EQ(texts, std::vector<std::string>{"Hold right Ctrl and speak. The words land here."});
    EXPECT_FALSE(practice->showsWaveform());
    session.set(SessionState::listening());
    // The strip follows inside the call to set; no events are run in between.
    EXPECT_TRUE(practice->showsWaveform());
    session.set(SessionState::idle());
    EXPECT_FALSE(practice->showsWaveform());
    // Already listening when the field is made: the strip shows at once.
    session.set(SessionState::listening());
    std::unique_ptr<DonePracticeView> late(DonePractice::make("right Alt", &session, &waveform));
    // The field has to read the session's value when it is made, as no change comes afterwards to
    // tell it.
    EXPECT_TRUE(late->showsWaveform());
    // A field that is gone no longer observes; the other still follows.
    late.reset();
    session.set(SessionState::idle());
    EXPECT_FALSE(practice->showsWaveform());
}

} // namespace
} // namespace quillotte
