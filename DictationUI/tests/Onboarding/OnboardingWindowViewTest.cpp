#include "DictationUI/Onboarding/OnboardingWindowView.h"

#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/BorderedButton.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Onboarding/DonePracticeView.h"
#include "DictationUI/Onboarding/SetupButtonStyle.h"
#include "DictationUI/Onboarding/SetupStepViews.h"
#include "DictationUI/Onboarding/StepLayoutView.h"
#include "DictationUI/Pill/WaveformView.h"
#include "DictationUI/Teach/VoiceButtonRank.h"
#include "DictationUI/tests/support/AccessibleTree.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>

#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace quillotte {
namespace {

using Extra = OnboardingWindowState::Extra;

OnboardingWindowState grantStep() {
    OnboardingWindowState s;
    s.header = "Step 2 of 6";
    s.progress = 2.0 / 6;
    s.step = "microphone";
    s.page = {"mic", "Let Quillotte hear you", "It listens only while you hold the trigger.",
              GuideExpression::listening};
    s.extra = Extra::grant;
    s.status = {"mic", false, "The microphone is off", "Waiting. The microphone is off."};
    s.primaryTitle = "Allow the microphone";
    s.primaryEmphasis = SetupButtonEmphasis::prominent;
    return s;
}

// The grant step with a note that says why its grant does not arrive.
OnboardingWindowState stuckStep() {
    OnboardingWindowState s = grantStep();
    s.stuckNote = "Remove Quillotte from the list, then open the settings again.";
    return s;
}

// The window on screen at the grant step, with or without Reduce Motion.
void showGrantStep(OnboardingWindowView& window, bool reduceMotion = false) {
    ViewEnvironment environment;
    environment.reduceMotion = reduceMotion;
    window.setEnvironment(environment);
    window.setState(grantStep());
    window.show();
    QCoreApplication::processEvents();
}

struct Recorder {
    std::vector<std::string> calls;
    int practices = 0;
    OnboardingWindowActions actions() {
        OnboardingWindowActions a;
        a.appear = [this] { calls.push_back("appear"); };
        a.disappear = [this] { calls.push_back("disappear"); };
        a.performPrimaryAction = [this] { calls.push_back("primary"); };
        a.performSecondaryAction = [this] { calls.push_back("secondary"); };
        a.makePractice = [this] {
            ++practices;
            return new DonePracticeView({"Hold right Alt and speak.", "Practice text"});
        };
        return a;
    }
};

// The set-up styles, which the voice pages share: prominent is the filled
// editorial button, bordered the platform's, quiet the quiet capsule that is
// never destructive; the voice pages' two ranks are the latter two.
TEST(SetupButtonStyle, EachEmphasisHasItsButtonAndTheVoicePagesShareThem) {
    testing::ensureApplication();
    QWidget parent;
    EXPECT_TRUE(dynamic_cast<EditorialProminentButton*>(
        makeSetupStyledButton(SetupButtonEmphasis::prominent, QStringLiteral("Continue"), &parent)));
    EXPECT_TRUE(dynamic_cast<BorderedButton*>(
        makeSetupStyledButton(SetupButtonEmphasis::bordered, QStringLiteral("Open Settings"), &parent)));
    auto* quiet =
        dynamic_cast<QuietButton*>(makeSetupStyledButton(SetupButtonEmphasis::quiet, QStringLiteral("Skip"), &parent));
    ASSERT_TRUE(quiet);
    EXPECT_FALSE(quiet->isDestructive());
    EXPECT_TRUE(dynamic_cast<BorderedButton*>(makeVoicePageButton(VoiceButtonRank::bordered, "Start", &parent)));
    auto* voiceQuiet = dynamic_cast<QuietButton*>(makeVoicePageButton(VoiceButtonRank::quiet, "Later", &parent));
    ASSERT_TRUE(voiceQuiet);
    EXPECT_FALSE(voiceQuiet->isDestructive());
}

TEST(OnboardingWindowView, DrawsTheStateAndSendsTheButtonsReturnAndItsComingAndGoing) {
    testing::ensureApplication();
    Recorder recorder;
    {
        OnboardingWindowView window(recorder.actions());
        EXPECT_EQ(window.stepView(), nullptr) << "nothing before the first state";
        window.setState(grantStep());
        window.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(window.header().text().toStdString(), "Step 2 of 6");
        const std::vector<QObject*> elements = testing::accessibleElements(&window);
        EXPECT_NE(std::find(elements.begin(), elements.end(), &window.header()), elements.end());
        EXPECT_EQ(window.header().accessibleName().toStdString(), "Step 2 of 6");
        const TextStyle& headerStyle = window.header().style();
        EXPECT_EQ(headerStyle.face, TextStyle::Face::system);
        EXPECT_EQ(headerStyle.size, 12);
        EXPECT_EQ(headerStyle.weight, 600);
        EXPECT_EQ(headerStyle.ink, TextStyle::Ink::quiet);
        EXPECT_FALSE(headerStyle.tabularDigits) << "the system font's own digits";
        EXPECT_EQ(std::find(elements.begin(), elements.end(), window.progressBar()), elements.end())
            << "the header is one element: its bar is not read";
        ASSERT_NE(window.stepView(), nullptr);
        EXPECT_EQ(window.stepView()->title().text().toStdString(), "Let Quillotte hear you");
        ASSERT_NE(window.statusRow(), nullptr);
        EXPECT_EQ(window.restartNote(), nullptr);
        ASSERT_NE(window.primaryButton(), nullptr);
        EXPECT_EQ(window.primaryButton()->text().toStdString(), "Allow the microphone");
        EXPECT_EQ(window.secondaryButton(), nullptr);
        window.primaryButton()->click();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &press);

        // The same step with a grant and a restart: the page stays, its parts follow.
        const StepLayoutView* page = window.stepView();
        OnboardingWindowState granted = grantStep();
        granted.status = {"mic", true, "The microphone is on", "Done. The microphone is on."};
        granted.page.expression = GuideExpression::pleased;
        granted.restartNote = RestartNoteState{"Quillotte restarts once.", "Restarting in 3 seconds.", "Restarts."};
        granted.primaryTitle.reset();
        granted.secondaryTitle = "Use the built-in recogniser for now";
        window.setState(granted);
        EXPECT_EQ(window.stepView(), page);
        EXPECT_EQ(page->expression(), GuideExpression::pleased);
        EXPECT_TRUE(window.statusRow()->mark().isGranted());
        ASSERT_NE(window.restartNote(), nullptr);
        EXPECT_EQ(window.restartNote()->countdown().text().toStdString(), "Restarting in 3 seconds.");
        EXPECT_EQ(window.primaryButton(), nullptr);
        ASSERT_NE(window.secondaryButton(), nullptr);
        window.secondaryButton()->click();
        granted.restartNote.reset();
        granted.stuckNote = "Log out and back in.";
        window.setState(granted);
        EXPECT_EQ(window.restartNote(), nullptr);
        EXPECT_NE(window.stuckNote(), nullptr);

        // A new step: a new page, and the practice field made for it.
        OnboardingWindowState done = grantStep();
        done.step = "done";
        done.extra = Extra::practice;
        window.setState(done);
        EXPECT_NE(window.stepView(), page);
        EXPECT_EQ(window.statusRow(), nullptr);
        EXPECT_NE(window.practice(), nullptr);
        EXPECT_EQ(recorder.practices, 1);
        window.setState(done);
        EXPECT_EQ(recorder.practices, 1) << "the same step keeps its field";
    }
    ASSERT_GE(recorder.calls.size(), 5u);
    EXPECT_EQ(recorder.calls[0], "appear");
    EXPECT_EQ(recorder.calls[1], "primary");
    EXPECT_EQ(recorder.calls[2], "primary") << "Return performs the main action";
    EXPECT_EQ(recorder.calls[3], "secondary");
    EXPECT_EQ(recorder.calls.back(), "disappear");
}

// The guide on each page and the practice field's waveform are drawings:
// no screen reader meets them, whatever holds them.
TEST(OnboardingWindowView, TheGuideAndTheWaveformAreNoElements) {
    testing::ensureApplication();
    Recorder recorder;
    OnboardingWindowView window(recorder.actions());
    showGrantStep(window);
    ASSERT_FALSE(window.findChildren<GuideView*>().isEmpty());
    EXPECT_EQ(testing::firstElementOf<GuideView>(&window), nullptr);

    OnboardingWindowState done = grantStep();
    done.step = "done";
    done.extra = Extra::practice;
    window.setState(done);
    QCoreApplication::processEvents();
    ASSERT_FALSE(window.findChildren<WaveformView*>().isEmpty());
    EXPECT_EQ(testing::firstElementOf<WaveformView>(&window), nullptr);
    EXPECT_EQ(testing::firstElementOf<GuideView>(&window), nullptr);
    EXPECT_NE(testing::firstElementOf<QAbstractButton>(&window), nullptr) << "the buttons are still read";
}

// The header's step number rolls to the next step's and the bar settles to
// its new length; the first state is drawn as it is.
TEST(OnboardingWindowView, TheHeaderRollsToTheNextStepAndTheBarSettlesToIt) {
    testing::ensureApplication();
    Recorder recorder;
    OnboardingWindowView window(recorder.actions());
    showGrantStep(window);
    const double width = window.progressBarFill() / (2.0 / 6);
    ASSERT_GT(width, 0);
    EXPECT_FALSE(window.header().isChanging());

    OnboardingWindowState next = grantStep();
    next.header = "Step 3 of 6";
    next.progress = 3.0 / 6;
    next.step = "inputMonitoring";
    window.setState(next);
    EXPECT_TRUE(window.header().isChanging());
    EXPECT_EQ(window.header().previousText().toStdString(), "Step 2 of 6");
    EXPECT_NEAR(window.progressBarFill(), width * 2 / 6, 1e-6) << "the bar moves, it does not jump";
    window.finishAnimations();
    EXPECT_FALSE(window.header().isChanging());
    EXPECT_EQ(window.header().text().toStdString(), "Step 3 of 6");
    EXPECT_NEAR(window.progressBarFill(), width * 3 / 6, 1e-6);
}

// A new step replaces the old one: the old page stays where it stood and
// fades out (moving towards the leading edge unless Reduce Motion is on)
// while the new one comes in; at rest only the new page is left.
TEST(OnboardingWindowView, TheOldStepFadesOutWhileTheNewOneComesIn) {
    testing::ensureApplication();
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "reduce motion" : "motion");
        Recorder recorder;
        OnboardingWindowView window(recorder.actions());
        showGrantStep(window, reduceMotion);
        EXPECT_EQ(window.outgoingStep(), nullptr) << "the first step shows at once";
        const StepLayoutView* first = window.stepView();
        const QPoint place = first->pos();

        OnboardingWindowState next = grantStep();
        next.step = "inputMonitoring";
        window.setState(next);
        ASSERT_NE(window.outgoingStep(), nullptr);
        EXPECT_EQ(window.outgoingStep(), first);
        EXPECT_TRUE(window.outgoingStep()->isVisible());
        EXPECT_EQ(window.outgoingStep()->pos(), place) << "it leaves from where it stood";
        EXPECT_NE(window.outgoingStep()->graphicsEffect(), nullptr) << "it fades";
        // The new one starts a whole width beyond its place, or at its place when it only fades.
        const int width = window.stepView()->parentWidget()->width();
        ASSERT_GT(width, 100);
        EXPECT_EQ(window.stepView()->x(), reduceMotion ? place.x() : place.x() + width);
        window.finishAnimations();
        EXPECT_EQ(window.stepView()->x(), place.x()) << "at rest where the old one stood";
        EXPECT_EQ(window.outgoingStep(), nullptr);
        EXPECT_NE(window.stepView(), first);
    }
}

// A note that comes while its step is on screen fades in, also under Reduce
// Motion; at rest it has no effect left on it.
TEST(OnboardingWindowView, ANoteThatComesFadesIn) {
    testing::ensureApplication();
    Recorder recorder;
    OnboardingWindowView window(recorder.actions());
    showGrantStep(window);
    window.setState(stuckStep());
    ASSERT_NE(window.stuckNote(), nullptr);
    EXPECT_LT(window.stuckNote()->entrance(), 1);
    EXPECT_NE(window.stuckNote()->graphicsEffect(), nullptr);
    window.finishAnimations();
    EXPECT_EQ(window.stuckNote()->entrance(), 1);
    EXPECT_EQ(window.stuckNote()->graphicsEffect(), nullptr);
}

// A note comes down from above its top edge as it fades in, and goes back up
// as it fades out before it is gone; under Reduce Motion it only fades.
TEST(OnboardingWindowView, ANoteComesAndGoesFromTheTopEdgeAndOnlyFadesUnderReduceMotion) {
    testing::ensureApplication();
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "reduce motion" : "motion");
        Recorder recorder;
        OnboardingWindowView window(recorder.actions());
        showGrantStep(window, reduceMotion);
        window.setState(stuckStep());
        StuckNote* note = window.stuckNote();
        ASSERT_NE(note, nullptr);
        EXPECT_LT(note->entrance(), 1);
        if (reduceMotion)
            EXPECT_EQ(note->slide(), 0);
        else
            EXPECT_LT(note->slide(), -note->sizeHint().height() / 2.0) << "it starts above its place";
        window.finishAnimations();
        QCoreApplication::processEvents();
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(note->slide(), 0);
        EXPECT_EQ(note->graphicsEffect(), nullptr);

        window.setState(grantStep());
        EXPECT_EQ(window.stuckNote(), nullptr);
        const std::vector<SetupNote*> leaving = window.leavingNotes();
        ASSERT_EQ(leaving.size(), 1u) << "the note is still on screen while it goes";
        EXPECT_EQ(leaving.front(), note);
        EXPECT_TRUE(note->isVisible());
        EXPECT_NE(note->graphicsEffect(), nullptr);
        QPointer<SetupNote> gone = note;
        window.finishAnimations();
        EXPECT_TRUE(window.leavingNotes().empty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(gone.isNull()) << "the note is deleted once it has gone";
    }
}

// The speech model step's two bordered buttons, laid out in the window at
// its size: each label stands in from the button's frame by the padding
// the editorial buttons keep, never touching it.
TEST(OnboardingWindowView, TheBorderedButtonsKeepTheirLabelsClearOfTheFrame) {
    testing::ensureApplication();
    Recorder recorder;
    OnboardingWindowView window(recorder.actions());
    OnboardingWindowState state = grantStep();
    state.step = "speechModel";
    state.primaryTitle = "Download the model";
    state.primaryEmphasis = SetupButtonEmphasis::bordered;
    state.secondaryTitle = "Use the built-in recogniser for now";
    window.setState(state);
    window.show();
    QCoreApplication::processEvents();
    for (QAbstractButton* button : {window.primaryButton(), window.secondaryButton()}) {
        ASSERT_TRUE(button);
        SCOPED_TRACE(button->text().toStdString());
        QImage image(button->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        button->render(&image);
        // Inside the frame, against the bevel's own colour at mid-height.
        const int inset = 3;
        const int y = image.height() / 2;
        const QColor ground = image.pixelColor(inset, y);
        int first = -1, last = -1;
        for (int x = inset; x < image.width() - inset; ++x)
            for (int row = y - 4; row <= y + 4; ++row) {
                const QColor c = image.pixelColor(x, row);
                if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) +
                        std::abs(c.blue() - ground.blue()) >
                    120) {
                    if (first < 0) first = x;
                    last = x;
                }
            }
        ASSERT_GE(first, 0) << "no label drawn";
        EXPECT_GE(first, ButtonMetrics::labelPadding - 3);
        EXPECT_GE(image.width() - 1 - last, ButtonMetrics::labelPadding - 3);
    }
}

// The header and the card fill the width inside the 20-point margins up to
// 1080 points; a wider window keeps them at the leading edge.
TEST(OnboardingWindowView, TheColumnKeepsToTheLeadingEdgeUpTo1080Points) {
    testing::ensureApplication();
    Recorder recorder;
    OnboardingWindowView window(recorder.actions());
    showGrantStep(window);
    // The card has no meta-object of its own, so it is told from the other widgets by its type.
    const EditorialCard* card = nullptr;
    for (QWidget* child : window.findChildren<QWidget*>())
        if ((card = dynamic_cast<const EditorialCard*>(child))) break;
    ASSERT_TRUE(card);
    struct Case {
        int windowWidth;
        int width;
    };
    for (const Case c : {Case{660, 620}, Case{1100, 1060}, Case{1400, 1080}}) {
        SCOPED_TRACE(c.windowWidth);
        window.resize(c.windowWidth, 600);
        QCoreApplication::processEvents();
        for (const QWidget* part : {static_cast<const QWidget*>(&window.header()), static_cast<const QWidget*>(card)}) {
            const QRect place(part->mapTo(&window, QPoint(0, 0)), part->size());
            EXPECT_EQ(place.left(), 20);
            EXPECT_EQ(place.width(), c.width);
        }
        EXPECT_EQ(window.header().mapTo(&window, QPoint(0, 0)).y(), 20);
    }
}

// Minimising and restoring the window is no leaving and coming back: the
// run goes on at the step it was on.
TEST(OnboardingWindowView, MinimisingIsNoLeaving) {
    testing::ensureApplication();
    Recorder recorder;
    OnboardingWindowView window(recorder.actions());
    showGrantStep(window);
    ASSERT_EQ(recorder.calls, (std::vector<std::string>{"appear"}));
    window.setWindowState(Qt::WindowMinimized);
    QCoreApplication::processEvents();
    window.setWindowState(Qt::WindowNoState);
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder.calls, (std::vector<std::string>{"appear"}));
    window.close();
    EXPECT_EQ(recorder.calls.back(), "disappear");
}

} // namespace
} // namespace quillotte
