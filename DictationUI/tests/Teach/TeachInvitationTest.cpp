/*
 * Checks when the invitation is shown and what is remembered about it, then how its card reads and
 * looks. The model tests run on a state held in memory and a clock that moves with each reading,
 * so both the number of writes and the exact stamp can be checked. The card tests build real
 * widgets, and look at them through the accessibility tree and through the pixels of a grabbed
 * picture.
 */
#include "DictationUI/Teach/TeachInvitationCard.h"
#include "DictationUI/Teach/TeachInvitationModel.h"

#include "DictationCore/Teach/TeachStrings.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/tests/Teach/TeachScreenshots.h"
#include "DictationUI/tests/support/AccessibleTree.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace quillotte {
namespace {

using namespace std::chrono;
using Surface = TeachInvitation::Surface;

// Holds the state the model loads and saves. A test sets up a past by assigning to stored
// directly, which does not count as a write; only saves made by the model raise writes.
class TeachInvitationModelTest : public ::testing::Test {
protected:
    TeachInvitationModel model{[this] { return stored; },
                               [this](const TeachInvitationState& s) {
                                   stored = s;
                                   ++writes;
                               },
                               [this] {
                                   // Each reading is one second later than the one before: the
                                   // first gives clock + 1 s, the second clock + 2 s. A stamp
                                   // therefore tells which reading it came from.
                                   ++clockReads;
                                   return clock + seconds(clockReads);
                               },
                               [] { return Calendar::gregorian(TimeZone::utc()); }};
    // Enough for a first showing when nothing has been stored yet.
    TeachInvitationContext ready{true, 0, 0, false};
    TeachInvitationState stored;
    TeachInvitationState::Date clock = system_clock::from_time_t(1772625600);
    int writes = 0;
    int clockReads = 0;
};

// The second evaluate has the same context and surface, yet the count of writes stays at 1, so
// evaluating repeatedly while the card is up does not use up showings. The stamp also fixes how
// often the clock is read before saving: one more reading would give clock + 3 s.
TEST_F(TeachInvitationModelTest, AShowingIsCountedOnceAndStampedAtTheSecondReading) {
    model.evaluate(ready, Surface::macHome);
    EXPECT_TRUE(model.isShowing.get());
    EXPECT_EQ(stored.timesShown, 1);
    EXPECT_EQ(stored.lastShown, clock + seconds(2)) << "the second reading of the clock";
    model.evaluate(ready, Surface::macHome);
    EXPECT_EQ(writes, 1) << "nothing again while the card is up";
}

// Made with the three closures alone, the model asks the rule with the
// user's own calendar.
TEST(TeachInvitationModel, ThreeClosuresAreEnough) {
    TeachInvitationState stored;
    TeachInvitationModel model([&] { return stored; }, [&](const TeachInvitationState& s) { stored = s; },
                               [] { return system_clock::from_time_t(1772625600); });
    model.evaluate({true, 0, 0, false}, Surface::macHome);
    EXPECT_TRUE(model.isShowing.get());
    EXPECT_EQ(stored.timesShown, 1);
}

// The single write belongs to the showing. Losing the surface is not an answer, so it must not be
// stored as one.
TEST_F(TeachInvitationModelTest, NoSurfaceHidesTheCardAndWritesNothing) {
    model.evaluate(ready, Surface::macHome);
    model.evaluate(ready, std::nullopt);
    EXPECT_FALSE(model.isShowing.get());
    EXPECT_EQ(writes, 1);
}

// Differs from the ready context in the first field alone, which is enough for a refusal.
TEST_F(TeachInvitationModelTest, ARefusedRuleWritesNothing) {
    model.evaluate({false, 0, 0, false}, Surface::macHome);
    EXPECT_FALSE(model.isShowing.get());
    EXPECT_EQ(writes, 0);
}

// Walks one state through its whole life: declined 48 hours ago, shown again, declined again, then
// accepted. The order matters, since each step starts from what the step before it stored.
TEST_F(TeachInvitationModelTest, AnswersAreRecorded) {
    stored.wasDismissed = true;
    stored.timesShown = 1;
    stored.lastShown = clock - hours(48);
    model.evaluate({true, 20, 0, false}, Surface::macHome);
    ASSERT_TRUE(model.isShowing.get());
    EXPECT_FALSE(stored.wasDismissed) << "a new showing clears the decline";
    model.dismiss();
    EXPECT_TRUE(stored.wasDismissed);
    EXPECT_FALSE(model.isShowing.get());
    model.accept();
    EXPECT_TRUE(stored.wasTaken);
    // Sixty days and high counts take away the other grounds for holding back, so the refusal that
    // follows can rest on wasTaken alone.
    stored.lastShown = clock - hours(24 * 60);
    model.evaluate({true, 99, 99, false}, Surface::macHome);
    EXPECT_FALSE(model.isShowing.get()) << "never again once taken";
}

// The phone card gets empty callbacks because its buttons are not pressed; only the computer
// card's clicks are counted.
TEST(TeachInvitationCard, TheLineFollowsTheDeviceAndTheButtonsForward) {
    testing::ensureApplication();
    int starts = 0, declines = 0;
    TeachInvitationCard computer(false, [&] { ++starts; }, [&] { ++declines; });
    TeachInvitationCard phone(true, {}, {});
    EXPECT_NE(computer.lineText()->text().indexOf("in a click."), -1);
    EXPECT_NE(phone.lineText()->text().indexOf("in a tap."), -1);
    EXPECT_EQ(computer.startButton()->objectName(), "voice.teach.start");
    EXPECT_EQ(computer.notNowButton()->objectName(), "voice.teach.notNow");
    const auto* title = computer.findChild<QWidget*>("invitationTitle");
    ASSERT_TRUE(title);
    // The cast is needed because Qt's query takes a non-const object; the title is only read.
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(title));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->role(), QAccessible::Heading) << "read as a heading like every other title";
    computer.startButton()->click();
    computer.notNowButton()->click();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(declines, 1);
    // At 560 points the line wraps: the card is as tall as the two lines need.
    ASSERT_TRUE(computer.hasHeightForWidth());
    // The height has to be asked for at this width. The size hint is too short once the line
    // wraps, as the next check shows.
    computer.resize(560, computer.heightForWidth(560));
    EXPECT_GT(computer.height(), computer.sizeHint().height());
    testing::saveScreenshot(computer, "teach-invitation-card.png");
}

// The card is a container with no name of its own, so its title is read
// once, as the title; the title, the line and both buttons stay elements of
// their own, and the guide is not read.
TEST(TeachInvitationCard, TheTitleIsReadOnceAndTheCardHasNoNameOfItsOwn) {
    // Qt needs an application object before the first widget is built, so this comes first in each
    // card test.
    testing::ensureApplication();
    TeachInvitationCard card(false, {}, {});
    card.resize(560, card.sizeHint().height());
    card.show();
    // Delivers the events that showing the card has queued, so the tree is read from a card that
    // is laid out and visible.
    QApplication::processEvents();
    QAccessibleInterface* container = QAccessible::queryAccessibleInterface(&card);
    ASSERT_TRUE(container);
    EXPECT_EQ(container->role(), QAccessible::Grouping) << "one group a screen reader enters";
    EXPECT_EQ(container->text(QAccessible::Name), QString());
    const QString title = QString::fromStdString(TeachStrings::text(TeachStrings::Key::invitationTitle));
    int named = 0;
    std::vector<QObject*> elements = testing::accessibleElements(&card);
    // Matching by contains, not equality, also catches a longer name that includes the title, such
    // as a container that repeats it. That would raise the count to 2.
    for (QObject* object : elements)
        if (QAccessibleInterface* element = QAccessible::queryAccessibleInterface(object);
            element && element->text(QAccessible::Name).contains(title))
            ++named;
    EXPECT_EQ(named, 1) << "the title is announced once";
    const auto has = [&](QObject* object) {
        return std::find(elements.begin(), elements.end(), object) != elements.end();
    };
    EXPECT_TRUE(has(card.findChild<QWidget*>("invitationTitle")));
    EXPECT_TRUE(has(card.lineText()));
    EXPECT_TRUE(has(card.startButton()));
    EXPECT_TRUE(has(card.notNowButton()));
    for (QObject* object : elements) EXPECT_FALSE(dynamic_cast<GuideView*>(object)) << "the guide is not read";
}

// Not now is a plain button beside the framed Start: no frame drawn on the
// card around it, and its label in the quiet ink.
TEST(TeachInvitationCard, NotNowIsAPlainButtonInTheQuietInk) {
    testing::ensureApplication();
    TeachInvitationCard card(false, {}, {});
    card.resize(560, card.sizeHint().height());
    card.show();
    QApplication::processEvents();
    const QImage picture = card.grab().toImage();
    // Measures how far a button's left edge stands out from the card. It takes the pixel 4 to the
    // left of the button, halfway down, and compares it with the button's first 4 columns, keeping
    // the largest sum of the red, green and blue differences. An outside of 250, 250, 250 and an
    // edge of 230, 230, 230 give 60, which counts as a frame; equal colours give 0.
    const auto edgeContrast = [&](QAbstractButton* button) {
        const QRect r(button->mapTo(&card, QPoint(0, 0)), button->size());
        const int y = r.center().y();
        const QColor outside = picture.pixelColor(r.left() - 4, y);
        int most = 0;
        for (int x = r.left(); x < r.left() + 4; ++x) {
            const QColor c = picture.pixelColor(x, y);
            most = std::max(most, std::abs(c.red() - outside.red()) + std::abs(c.green() - outside.green()) +
                                      std::abs(c.blue() - outside.blue()));
        }
        return most;
    };
    // Asserted first, because it proves that the measure can see a frame at all. Without it, a
    // blank picture would let the next check pass.
    ASSERT_GT(edgeContrast(card.startButton()), 30) << "Start is framed";
    EXPECT_LT(edgeContrast(card.notNowButton()), 12) << "Not now draws no frame";
    const QColor label = card.notNowButton()->palette().color(QPalette::ButtonText);
    const QColor start = card.startButton()->palette().color(QPalette::ButtonText);
    // The quiet ink is told by its opacity: the label must be more transparent than Start's.
    EXPECT_LT(label.alphaF(), start.alphaF()) << "Not now's label is in the quiet ink";
}

} // namespace
} // namespace quillotte
