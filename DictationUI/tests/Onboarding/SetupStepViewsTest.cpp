/*
 * Checks the widgets a setup step is built from: status rows, restart and stuck notes, and the
 * speech model status. Each is made from a state and then given new ones through setState, and the
 * tests read the result straight from the widget. Much of it turns on what a change does: which
 * ones animate, which happen at once under Reduce Motion, and which keep or replace the child
 * widgets. Animations are either caught just after they start or ended by a finish call, so no
 * test waits on a clock.
 */
#include "DictationUI/Onboarding/SetupStepViews.h"

#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Onboarding/StatusRowBounce.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace quillotte {
namespace {

using Kind = SpeechModelStatusState::Kind;

// The shown text and the accessible label differ on purpose in both states, so a test can tell
// which of the two reached the screen and which the screen reader.
StatusRowState microphone(bool granted) {
    return {"mic", granted, granted ? "The microphone is on" : "The microphone is off",
            granted ? "Done. The microphone is on." : "Waiting. The microphone is off."};
}

// TextBlock has no meta-object of its own, so findChildren would take any widget.
std::vector<std::string> textsIn(const QWidget& widget) {
    std::vector<std::string> texts;
    // The search goes down through all levels, while isHidden asks about the block itself and not
    // its ancestors. A countdown that has been hidden is therefore left out.
    for (const QWidget* child : widget.findChildren<QWidget*>())
        if (const auto* text = dynamic_cast<const TextBlock*>(child); text && !text->isHidden())
            texts.push_back(text->text().toStdString());
    return texts;
}

TEST(StatusRowBounce, OnlyAGrantArrivingWithMotionBounces) {
    // The row starts out granted, so the update below brings no change and must not count as an
    // arrival.
    StatusRowBounce shownGranted{true, 0};
    EXPECT_FALSE(shownGranted.update(true, false));
    EXPECT_EQ(shownGranted.bounce, 0);
    StatusRowBounce row;
    // The three updates run on one row: the grant arrives and counts once, is withdrawn, then
    // arrives again under Reduce Motion. The middle step is what makes the last one a fresh
    // arrival, and the count still ends at 1.
    EXPECT_TRUE(row.update(true, false));
    EXPECT_FALSE(row.update(false, false)) << "a withdrawn grant does not bounce";
    EXPECT_FALSE(row.update(true, true)) << "nor one under Reduce Motion";
    EXPECT_EQ(row.bounce, 1);
}

TEST(SetupStepViews, AStatusRowSaysItsStateAndBouncesWhenTheGrantArrives) {
    testing::ensureApplication();
    StatusRow made(microphone(true));
    EXPECT_TRUE(made.mark().isGranted());
    EXPECT_EQ(made.mark().bounceCount(), 0) << "a row made granted does not bounce";
    StatusRow row(microphone(false));
    EXPECT_EQ(row.text().text().toStdString(), "The microphone is off");
    EXPECT_EQ(row.accessibleName().toStdString(), "Waiting. The microphone is off.");
    // The row was made without the grant, so this is the moment of arrival. Mark, text and label
    // all have to follow from this one call.
    row.setState(microphone(true));
    EXPECT_TRUE(row.mark().isGranted());
    EXPECT_EQ(row.mark().bounceCount(), 1);
    EXPECT_EQ(row.text().text().toStdString(), "The microphone is on");
    EXPECT_EQ(row.accessibleName().toStdString(), "Done. The microphone is on.");
}

// The mark that takes the other's place fades in, with or without Reduce
// Motion; only an arriving grant with motion bounces.
TEST(SetupStepViews, ANewMarkFadesInAndOnlyAGrantWithMotionBounces) {
    testing::ensureApplication();
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "reduce motion" : "motion");
        StatusRow row(microphone(false));
        ViewEnvironment environment;
        environment.reduceMotion = reduceMotion;
        // The environment has to be in place before the state changes, since it decides whether
        // the arriving grant bounces.
        row.setEnvironment(environment);
        EXPECT_EQ(row.mark().appearance(), 1) << "a row shows its first mark at once";
        row.setState(microphone(true));
        // No events are processed after setState, so the fade is seen at its start. An appearance
        // of 1 would mean the new mark was simply swapped in.
        EXPECT_LT(row.mark().appearance(), 1);
        EXPECT_EQ(row.mark().bounceCount(), reduceMotion ? 0 : 1);
        row.mark().finishAnimations();
        EXPECT_EQ(row.mark().appearance(), 1);
        row.setState(microphone(false));
        EXPECT_LT(row.mark().appearance(), 1) << "the circle fades back in";
        // The count is a running total: withdrawing the grant neither adds to it nor resets it.
        EXPECT_EQ(row.mark().bounceCount(), reduceMotion ? 0 : 1);
    }
}

// A new status text cross-fades with the old one over 0.2 s, and takes its
// place at once under Reduce Motion.
TEST(SetupStepViews, AStatusRowsNewTextCrossFadesAndIsAtOnceUnderReduceMotion) {
    testing::ensureApplication();
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "reduce motion" : "motion");
        StatusRow row(microphone(false));
        ViewEnvironment environment;
        environment.reduceMotion = reduceMotion;
        row.setEnvironment(environment);
        row.show();
        EXPECT_FALSE(row.text().isChanging()) << "the first text shows at once";
        row.setState(microphone(true));
        // The new text is reported as soon as the state is set, even while the old one is still
        // fading out.
        EXPECT_EQ(row.text().text().toStdString(), "The microphone is on");
        EXPECT_EQ(row.text().isChanging(), !reduceMotion);
        if (!reduceMotion) {
            EXPECT_FALSE(row.text().isCountingDown()) << "a fade, not a roll";
            EXPECT_EQ(row.text().previousText().toStdString(), "The microphone is off");
        }
        // Under Reduce Motion there is no change to finish, and the call must then leave the text
        // as it is.
        row.text().finishChange();
        EXPECT_FALSE(row.text().isChanging());
        EXPECT_EQ(row.text().text().toStdString(), "The microphone is on");
    }
}

TEST(SetupStepViews, TheRestartNoteShowsItsCountdownOnlyWhileOneRuns) {
    testing::ensureApplication();
    // Without a second text there is no countdown to show. The third text is what a screen reader
    // is given.
    RestartNote note({"Quillotte restarts once so it can type into other apps.", std::nullopt, "Quillotte restarts."});
    note.show();
    EXPECT_TRUE(note.countdown().isHidden());
    EXPECT_EQ(note.accessibleName().toStdString(), "Quillotte restarts.");
    // Only the countdown and the label are taken from a later state. The first text stays as the
    // note was made with it, which the list of texts below confirms.
    note.setState({"ignored", "Restarting in 1 second.", "Quillotte restarts. Restarting in 1 second."});
    EXPECT_FALSE(note.countdown().isHidden());
    EXPECT_EQ(textsIn(note), (std::vector<std::string>{"Quillotte restarts once so it can type into other apps.",
                                                       "Restarting in 1 second."}));
    EXPECT_EQ(note.accessibleName().toStdString(), "Quillotte restarts. Restarting in 1 second.");
    EXPECT_FALSE(note.countdown().isChanging()) << "a countdown that starts just shows";
    StuckNote stuck("Log out and back in.");
    EXPECT_EQ(stuck.accessibleName().toStdString(), "Log out and back in.");
}

// A screen reader meets each row and note once, by its label: the texts it
// is drawn from are not read again after it.
TEST(SetupStepViews, RowsAndNotesAreEachOneElementReadByTheirLabel) {
    testing::ensureApplication();
    StatusRow row(microphone(false));
    RestartNote note(
        {"Quillotte restarts.", "Restarting in 3 seconds.", "Quillotte restarts. Restarting in 3 seconds."});
    StuckNote stuck("Log out and back in.");
    const std::vector<std::pair<QWidget*, std::string>> cases{
        {&row, "Waiting. The microphone is off."},
        {&note, "Quillotte restarts. Restarting in 3 seconds."},
        {&stuck, "Log out and back in."},
    };
    for (const auto& [widget, label] : cases) {
        QAccessibleInterface* element = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(element, nullptr);
        // Qt's usual interface for a widget lists its child widgets, so a count of zero means the
        // text blocks are kept out of the accessibility tree.
        EXPECT_EQ(element->childCount(), 0) << label;
        EXPECT_EQ(element->text(QAccessible::Name).toStdString(), label);
    }
    row.setState(microphone(true));
    // The name is asked for again after the change, so a label fixed when the row was made would
    // fail here.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&row)->text(QAccessible::Name).toStdString(),
              "Done. The microphone is on.");
}

// The seconds left roll counting down, each new number coming from above.
TEST(SetupStepViews, TheRestartCountdownRollsDownToEachNewNumber) {
    testing::ensureApplication();
    RestartNote note({"Quillotte restarts.", "Restarting in 3 seconds.", "Restarts. Restarting in 3 seconds."});
    note.show();
    // Both states have a countdown, so going from 3 to 2 is a change of number and rolls. A
    // countdown that first appears has nothing to roll from.
    note.setState({"Quillotte restarts.", "Restarting in 2 seconds.", "Restarts. Restarting in 2 seconds."});
    EXPECT_TRUE(note.countdown().isChanging());
    EXPECT_TRUE(note.countdown().isCountingDown());
    EXPECT_EQ(note.countdown().previousText().toStdString(), "Restarting in 3 seconds.");
    // The countdown is taken away in the middle of its roll. The roll has to end with it, in the
    // same call, rather than run on in a hidden block.
    note.setState({"Quillotte restarts.", std::nullopt, "Restarts."});
    EXPECT_FALSE(note.countdown().isChanging());
    EXPECT_TRUE(note.countdown().isHidden());
}

TEST(SetupStepViews, TheModelStatusMovesOnlyItsBarWhileDownloadingAndRebuildsForANewKind) {
    testing::ensureApplication();
    SpeechModelStatusState downloading;
    downloading.kind = Kind::downloading;
    downloading.progress = 0.25;
    downloading.progressText = "Downloading, 25 per cent";
    SpeechModelStatus status(downloading);
    status.show();
    QProgressBar* bar = status.findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    // The bar counts in thousandths, so a progress of 0.25 reads as 250 and 0.5 as 500.
    EXPECT_EQ(bar->value(), 250);
    downloading.progress = 0.5;
    downloading.progressText = "Downloading, 50 per cent";
    status.setState(downloading);
    // The pointer is compared, not just the value: a rebuild on each progress step would put a new
    // bar here and also lose the old text the figure rolls from.
    EXPECT_EQ(status.findChild<QProgressBar*>(), bar) << "the same bar moves on";
    EXPECT_EQ(bar->value(), 500);
    EXPECT_EQ(textsIn(status), std::vector<std::string>{"Downloading, 50 per cent"});
    const TextBlock* line = nullptr;
    for (QWidget* child : status.findChildren<QWidget*>())
        if (auto* block = dynamic_cast<const TextBlock*>(child)) line = block;
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isChanging()) << "the per cent figure rolls";
    // The figure goes from 25 to 50, so it rolls the opposite way to the restart countdown.
    EXPECT_FALSE(line->isCountingDown()) << "counting up";

    SpeechModelStatusState failed;
    failed.kind = Kind::failed;
    failed.failureText = "The download stopped";
    status.setState(failed);
    // No events are processed after setState, so the old bar must already have left the widget
    // tree. One merely marked with deleteLater would still be found here.
    EXPECT_EQ(status.findChild<QProgressBar*>(), nullptr);
    EXPECT_EQ(textsIn(status), std::vector<std::string>{"The download stopped"});

    // The kind is left at its default, which shows the status field as an ordinary status row.
    SpeechModelStatusState ready;
    ready.status = {"cpu", true, "The model is on this computer", "Done. The model is on this computer."};
    status.setState(ready);
    // Only direct children are searched, because the row has child widgets of its own. The first
    // one found must be the row, so anything left over from the failed state would make the cast
    // fail.
    const auto* row = dynamic_cast<const StatusRow*>(status.findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->accessibleName().toStdString(), "Done. The model is on this computer.");
}

// The download bar is at most 320 points wide, and narrower only in a narrower place.
TEST(SetupStepViews, TheDownloadBarIsAtMost320PointsWide) {
    testing::ensureApplication();
    SpeechModelStatusState downloading;
    downloading.kind = Kind::downloading;
    downloading.progress = 0.42;
    downloading.progressText = "Downloading, 42 per cent";
    // At 600 wide the cap of 320 holds; at 200 the bar fills the width it has.
    for (const auto& [width, expected] : {std::pair{600, 320}, std::pair{200, 200}}) {
        SCOPED_TRACE(width);
        SpeechModelStatus status(downloading);
        status.resize(width, 80);
        status.show();
        // The layout gives the bar its width while events are processed, so it is read only
        // afterwards.
        QCoreApplication::processEvents();
        QProgressBar* bar = status.findChild<QProgressBar*>();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->width(), expected);
        // The bar starts at the left edge, so at 600 wide the spare 280 all lies to its right.
        EXPECT_EQ(bar->x(), 0);
    }
}

} // namespace
} // namespace quillotte
