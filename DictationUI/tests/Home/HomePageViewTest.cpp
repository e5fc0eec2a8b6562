#include "DictationUI/Home/HomePageView.h"

#include "DictationCore/Insights/Goals/DailyGoal.h"

#include "DictationUI/Charts/GoalRingView.h"
#include "DictationUI/Charts/WeekSparklineView.h"
#include "DictationUI/Design/EditorialColors.h"
#include "DictationUI/Editorial/DictationRow.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialCard.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialStatStrip.h"
#include "DictationUI/Guide/GuideView.h"
#include "DictationUI/Home/HomeHeroView.h"
#include "DictationUI/Home/HomeLeadCard.h"
#include "DictationUI/Home/HomeTodayCard.h"
#include "DictationUI/Home/HomeTodayDictationsCard.h"
#include "DictationUI/Kit/HiddenAccessible.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/PoseEffect.h"
#include "DictationUI/Kit/RoundedShapes.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/SymbolView.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Motion/PillMotion.h"
#include "DictationUI/Pill/WaveformView.h"
#include "DictationUI/Teach/TeachInvitationCard.h"
#include "DictationUI/tests/Teach/TeachScreenshots.h"
#include "DictationUI/tests/support/AccessibleTree.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "DictationUI/tests/support/SampleHistory.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QTest>

#include <algorithm>
#include <optional>
#include <tuple>

namespace quillotte {
namespace {

using A = HomeStatus::Action;

DictationRecord record(int minutesAgo, std::string text, std::int64_t words) {
    DictationRecord r;
    r.identifier = Uuid::random();
    r.createdAt = Date::fromUnixSeconds(1773316800 - 60.0 * minutesAgo); // Thursday 12 March 2026, noon UTC
    r.dayKey = "2026-03-12";
    r.insertedText = std::move(text);
    r.insertedWordCount = words;
    r.wordsPerMinute = 130;
    r.targetBundleIdentifier = "org.gnome.TextEditor";
    return r;
}

HomeStatus readyStatus() {
    HomeStatus::Inputs in;
    in.triggerName = "Right Alt";
    return HomeStatus::make(in);
}

HomePageState firstRun() {
    HomePageState s;
    s.status = readyStatus();
    s.hasHistory = true;
    s.hasLoaded = true;
    s.triggerName = "Right Alt";
    s.timeOf = [](const DictationRecord&) { return std::string("11:52 AM"); };
    s.appName = [](const std::string&) { return std::string("Text Editor"); };
    return s;
}

HomePageState busyDay() {
    HomePageState s = firstRun();
    const testing::SampleHistory history = testing::SampleHistory::make();
    s.facts = history.facts;
    s.todayRecords = {record(2, "lets move the standup to ten tomorrow and send the notes to the team before lunch", 16),
                      record(20, "thanks for the quick turnaround on the draft", 8),
                      record(45, "remind me to book the train for friday", 8),
                      record(90, "the build is green again after the fix", 8),
                      record(130, "call the dentist about the appointment", 6)};
    s.latestRecord = s.todayRecords.front();
    s.todayDictationCount = 9;
    s.todayWordCount = 1204;
    s.todayWordsPerMinute = 131.5;
    return s;
}

struct Clicks {
    std::vector<A> performed;
    std::vector<std::string> copied;
    std::vector<std::string> mailed, saved;
    int historyOpens = 0;
    int starts = 0;
    std::vector<bool> pauses;
    HomePageActions actions() {
        HomePageActions a;
        a.perform = [this](A action) { performed.push_back(action); };
        a.copy = [this](const std::string& text) { copied.push_back(text); };
        a.shareByEmail = [this](const std::string& text) { mailed.push_back(text); };
        a.saveAsText = [this](const std::string& text) { saved.push_back(text); };
        a.openHistory = [this] { ++historyOpens; };
        a.startOrStop = [this] { ++starts; };
        // The nod's wait ends only when a test finishes it.
        a.afterDelay = [](Duration, std::function<void()>) { return std::function<void()>([] {}); };
        a.setPaused = [this](bool on) { pauses.push_back(on); };
        return a;
    }
};

class HomePageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::ensureApplication();
        environment.locale = "en_US";
        // Charts and rings stand at their values at once.
        environment.reduceMotion = true;
        page = std::make_unique<HomePageView>(clicks.actions());
        page->setEnvironment(environment);
    }
    void show(const HomePageState& state, int width = 1100, int height = 1000) {
        page->setState(state);
        page->resize(width, height);
        page->show();
        QApplication::processEvents();
        QApplication::processEvents();
    }

    ViewEnvironment environment;
    Clicks clicks;
    std::unique_ptr<HomePageView> page;
};

TEST_F(HomePageViewTest, AFirstRunShowsHowToDictateAndNoNumberInTheRing) {
    show(firstRun());
    EXPECT_TRUE(page->isFirstRun());
    ASSERT_TRUE(page->leadCard());
    EXPECT_EQ(page->leadCard()->objectName(), "homeFirstDictation");
    EXPECT_FALSE(page->todayCard());
    EXPECT_FALSE(page->hero()->detailText()) << "no detail line on a first run without attention";
    EXPECT_EQ(page->hero()->goalRing()->numberText(), "");
    EXPECT_EQ(page->hero()->sentenceText()->text(), "Your first dictation starts the day, and the streak.");
    EXPECT_TRUE(page->page()->pageLayout().centresWhenShort);
    testing::saveScreenshot(*page, "home-first-run.png");
}

TEST_F(HomePageViewTest, WhileTheFirstLoadRunsNeitherCardShows) {
    HomePageState loading = firstRun();
    loading.hasLoaded = false;
    show(loading);
    EXPECT_FALSE(page->isFirstRun());
    EXPECT_FALSE(page->leadCard());
    EXPECT_FALSE(page->page()->pageLayout().centresWhenShort);
    loading.lastInsertedText = "just said";
    show(loading);
    ASSERT_TRUE(page->leadCard()) << "a text inserted in this run shows at once";
    EXPECT_EQ(page->leadCard()->text()->text(), "just said");
    EXPECT_FALSE(page->leadCard()->rowLine());
}

TEST_F(HomePageViewTest, ABusyDayShowsTheLastDictationTheNumbersAndTheRest) {
    show(busyDay());
    ASSERT_TRUE(page->leadCard() && page->todayCard() && page->todayDictations());
    EXPECT_TRUE(page->cardsSideBySide());
    EXPECT_EQ(page->leadCard()->text()->text().toStdString(), busyDay().todayRecords.front().insertedText);
    EXPECT_TRUE(page->leadCard()->rowLine());
    EXPECT_EQ(page->todayCard()->cell(0)->numberText()->text(), "1,204");
    EXPECT_EQ(page->todayCard()->cell(2)->numberText()->text(), "132");
    EXPECT_TRUE(page->todayCard()->weekSection());
    EXPECT_EQ(page->todayDictations()->rows().size(), 4u) << "the newest is the lead card's";
    EXPECT_TRUE(page->hero()->streakBlock());
    testing::saveScreenshot(*page, "home-busy-day.png");
    testing::saveScreenshot(*page->todayDictations(), "home-today-dictations.png");

    page->resize(700, 1400);
    QApplication::processEvents();
    EXPECT_FALSE(page->cardsSideBySide()) << "narrower than 756: stacked";
}

// The line between the hero's columns, side by side or stacked, is read by
// no assistive technology.
TEST_F(HomePageViewTest, TheHerosColumnLineIsNoElement) {
    for (const int width : {1100, 700}) {
        SCOPED_TRACE(width);
        show(busyDay(), width);
        ASSERT_TRUE(page->hero()->columnDivider());
        EXPECT_TRUE(isHiddenFromAccessibility(*page->hero()->columnDivider()));
    }
}

// The ring fills by what the goal counts and shows today's dictations in
// its middle, also under a goal of words.
TEST_F(HomePageViewTest, TheRingShowsTodaysDictationsWhateverTheGoalCounts) {
    HomePageState state = busyDay();
    state.facts->streak.goal = DailyGoal::words(5000);
    show(state);
    ASSERT_TRUE(page->hero()->goalRing());
    EXPECT_EQ(page->hero()->goalRing()->numberText(), "9");
    state.todayDictationCount = 10;
    show(state);
    EXPECT_EQ(page->hero()->goalRing()->numberText(), "10");
}

// Today's sentence stands 8 under the goal ring's 72-point frame, not under
// the room its stroke takes beyond it.
TEST_F(HomePageViewTest, TodaysSentenceStandsEightUnderTheRingsFrame) {
    show(busyDay());
    const GoalRing* ring = page->hero()->goalRing();
    ASSERT_TRUE(ring);
    const int room = GoalRing::strokeRoom;
    EXPECT_EQ(ring->width(), int(GoalRingModel::frameSize) + 2 * room);
    const QWidget* block = page->hero()->sentenceText()->parentWidget();
    const int frameBottom = ring->mapTo(block, QPoint(0, room)).y() + int(GoalRingModel::frameSize);
    EXPECT_EQ(page->hero()->sentenceText()->mapTo(block, QPoint(0, 0)).y() - frameBottom, 8);
}

// Side by side, each card keeps its own height from the grid's top edge.
TEST_F(HomePageViewTest, TheTwoCardsStandAtTheTopEachAsTallAsItsContent) {
    HomePageState state = busyDay();
    state.facts.reset(); // a Today card without its week, beside a long last dictation
    state.todayRecords.front().insertedText =
        "so the plan is that we move the standup to ten tomorrow and send the notes to the whole team before lunch "
        "and then we look at the numbers again on friday once the second draft is in and everyone has read it";
    state.latestRecord = state.todayRecords.front();
    show(state);
    ASSERT_TRUE(page->cardsSideBySide());
    QWidget* lead = page->leadCard();
    QWidget* today = page->todayCard();
    EXPECT_EQ(lead->y(), today->y());
    QWidget* shorter = lead->height() < today->height() ? lead : today;
    QWidget* taller = shorter == lead ? today : lead;
    EXPECT_LT(shorter->height(), taller->height()) << "the sample day's two cards differ in height";
    const int own =
        shorter->hasHeightForWidth() ? shorter->heightForWidth(shorter->width()) : shorter->sizeHint().height();
    EXPECT_EQ(shorter->height(), own) << "not stretched to the taller card";
}

namespace {

// Names of the elements a screen reader meets under `root`, depth first,
// leaving out those marked invisible.
void readOut(QAccessibleInterface* node, std::vector<QString>& names) {
    if (!node || node->state().invisible) return;
    if (!node->text(QAccessible::Name).isEmpty()) names.push_back(node->text(QAccessible::Name));
    for (int i = 0; i < node->childCount(); ++i) readOut(node->child(i), names);
}

std::vector<QString> readOut(QWidget* root) {
    std::vector<QString> names;
    readOut(QAccessible::queryAccessibleInterface(root), names);
    return names;
}

bool contains(const std::vector<QString>& names, const QString& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

TEST_F(HomePageViewTest, BlocksReadAsOneElementAndDrawingsAreNotRead) {
    show(busyDay());
    auto* headline = page->hero()->findChild<QWidget*>("homeHeadline");
    ASSERT_TRUE(headline);
    QAccessibleInterface* headlineElement = QAccessible::queryAccessibleInterface(headline);
    EXPECT_EQ(headlineElement->childCount(), 0) << "its title and detail are not read on their own";
    EXPECT_EQ(headlineElement->text(QAccessible::Name), "Ready Hold Right Alt to dictate.");

    QAccessibleInterface* goal = QAccessible::queryAccessibleInterface(page->hero()->sentenceText()->parentWidget());
    EXPECT_EQ(goal->childCount(), 0);
    EXPECT_EQ(goal->text(QAccessible::Name), page->hero()->sentenceText()->text());
    EXPECT_FALSE(goal->text(QAccessible::Value).isEmpty()) << "the ring's value";
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page->hero()->streakBlock())->childCount(), 0);

    QAccessibleInterface* week = QAccessible::queryAccessibleInterface(page->todayCard()->weekSection());
    EXPECT_EQ(week->childCount(), 0) << "the sparkline's days and the best day are in its label";
    EXPECT_NE(week->text(QAccessible::Name), "");

    QWidget* line = page->leadCard()->rowLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(line)->childCount(), 0);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name),
              "11:52 AM \u00b7 Text Editor \u00b7 16 words");

    const std::vector<QString> lead = readOut(page->leadCard());
    EXPECT_FALSE(contains(lead, QStringLiteral("\u201C"))) << "the quote mark is a drawing";
    EXPECT_TRUE(contains(lead, QStringLiteral("The last dictation")));
    const std::vector<QString> rest = readOut(page->todayDictations());
    EXPECT_FALSE(contains(rest, QStringLiteral("\u203A"))) << "the link's chevron is a drawing";
    EXPECT_TRUE(contains(rest, QStringLiteral("See all in History")));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(page->hero()->waveform())->text(QAccessible::Name), "");
}

TEST_F(HomePageViewTest, TheGuideAndTheWaveformAreNoElements) {
    show(busyDay());
    ASSERT_FALSE(page->findChildren<GuideView*>().isEmpty());
    ASSERT_NE(page->hero()->waveform(), nullptr);
    EXPECT_EQ(testing::firstElementOf<GuideView>(page.get()), nullptr) << "no unnamed guide element";
    EXPECT_EQ(testing::firstElementOf<WaveformView>(page.get()), nullptr) << "no unnamed waveform element";
    EXPECT_TRUE(contains(readOut(page.get()), QStringLiteral("The last dictation"))) << "the rest is still read";
}

// Today's goal is read as its sentence with the ring's value beside it; the
// ring, its drawing, the week's sparkline and the link's chevron are not
// elements of their own.
TEST_F(HomePageViewTest, TheGoalRingTheSparklineAndTheChevronAreNoElements) {
    show(busyDay());
    ASSERT_FALSE(page->findChildren<GoalRing*>().isEmpty());
    EXPECT_EQ(testing::firstElementOf<GoalRing>(page.get()), nullptr);
    EXPECT_EQ(testing::firstElementOf<GoalRingView>(page.get()), nullptr);
    ASSERT_FALSE(page->findChildren<WeekSparklineView*>().isEmpty());
    EXPECT_EQ(testing::firstElementOf<WeekSparklineView>(page.get()), nullptr);
    ASSERT_TRUE(page->todayDictations());
    QWidget* chevron = page->todayDictations()->findChild<QWidget*>("homeSeeAllChevron");
    ASSERT_TRUE(chevron);
    const std::vector<QObject*> elements = testing::accessibleElements(page.get());
    EXPECT_EQ(std::count(elements.begin(), elements.end(), chevron), 0);
    QAccessibleInterface* goal = QAccessible::queryAccessibleInterface(page->hero()->sentenceText()->parentWidget());
    EXPECT_TRUE(contains(readOut(page.get()), goal->text(QAccessible::Name))) << "the goal is still read";
    EXPECT_FALSE(goal->text(QAccessible::Value).isEmpty());
}

// The symbol's disc stands beside the title's first line: its line at 0.72
// of its height on the title's first baseline, for a short title and for
// one that wraps and shrinks, wide and narrow.
TEST_F(HomePageViewTest, TheSymbolDiscLinesUpWithTheTitlesFirstBaseline) {
    HomeStatus::Inputs restart;
    restart.triggerProblem = HotkeyMonitorAvailability::needsRestartToTypeIntoOtherApps();
    HomeStatus::Inputs blocked;
    blocked.state = SessionState::blockedInsertion(
        "words", BlockedInsertionReason::secureInputActive("a password manager with a very long name indeed"));
    for (const HomeStatus& status : {readyStatus(), HomeStatus::make(restart), HomeStatus::make(blocked)}) {
        for (const int width : {1100, 600}) {
            HomePageState state = busyDay();
            state.status = status;
            show(state, width);
            SCOPED_TRACE(status.title + " at " + std::to_string(width));
            auto* disc = page->hero()->findChild<QWidget*>("homeSymbol");
            ASSERT_TRUE(disc);
            TextBlock* title = page->hero()->titleText();
            const double discLine =
                disc->mapTo(page->hero(), QPoint(0, 0)).y() + HomeHeroView::discBaseline * disc->height();
            const double baseline = title->mapTo(page->hero(), QPoint(0, 0)).y() + title->firstBaseline();
            EXPECT_NEAR(discLine, baseline, 1.0);
        }
    }
}

// The link's chevron is the chevron symbol, a small mark beside 11-point
// text in quiet ink, smaller than the link's own 13-point text, so the text
// leads; it ends at the link's trailing edge.
TEST_F(HomePageViewTest, TheSeeAllChevronIsSmallerThanItsText) {
    show(busyDay());
    ASSERT_TRUE(page->todayDictations());
    auto* chevron = page->todayDictations()->findChild<SymbolView*>("homeSeeAllChevron");
    ASSERT_TRUE(chevron) << "a symbol, not a text glyph";
    EXPECT_EQ(chevron->symbol(), "chevron.right");
    EXPECT_TRUE(SymbolImage::exists(chevron->symbol()));
    EXPECT_EQ(chevron->pointSize(), 11);
    EXPECT_EQ(chevron->inkOpacity(), EditorialStyles::quietText(11, environment).inkOpacity);
    EXPECT_EQ(chevron->size(), QSize(14, 14)) << "1.25 times 11 points, whole";
    QAbstractButton* link = page->todayDictations()->seeAllLink();
    EXPECT_EQ(chevron->mapTo(link, QPoint(chevron->width(), 0)).x(), link->width());
    EXPECT_FALSE(testing::renderOwnPaint(*chevron).isNull());
}

// A row reads as its text (60 characters at most) and its summary, and
// hints that it opens History.
TEST_F(HomePageViewTest, ARowIsReadByItsTextAndSummary) {
    HomePageState state = busyDay();
    state.todayRecords[1] = record(20, std::string(200, 'a'), 1);
    show(state);
    ASSERT_TRUE(page->todayDictations());
    ASSERT_EQ(page->todayDictations()->rows().size(), 4u);
    QAccessibleInterface* first = QAccessible::queryAccessibleInterface(page->todayDictations()->rows()[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(QAccessible::Name).toStdString(),
              std::string(60, 'a') + "\u2026. 11:52 AM \u00b7 Text Editor \u00b7 1 word");
    EXPECT_EQ(first->text(QAccessible::Description), QStringLiteral("Open in History"));
    QAccessibleInterface* second = QAccessible::queryAccessibleInterface(page->todayDictations()->rows()[1]);
    EXPECT_EQ(second->text(QAccessible::Name).toStdString(),
              "remind me to book the train for friday. 11:52 AM \u00b7 Text Editor \u00b7 8 words");
}

// A row is exactly as tall as its dictation row, whose own 10-point insets
// above and below are the only padding: the button around it adds none.
TEST_F(HomePageViewTest, ARowOfTodayIsAsTallAsItsDictationRow) {
    show(busyDay());
    ASSERT_TRUE(page->todayDictations());
    ASSERT_FALSE(page->todayDictations()->rows().empty());
    for (QAbstractButton* row : page->todayDictations()->rows()) {
        auto* inner = row->findChild<DictationRow*>();
        ASSERT_TRUE(inner);
        EXPECT_EQ(inner->geometry(), row->rect()) << "the row's insets, and nothing more";
    }
}

// The link's ground is the shared 8-point continuous shape in the
// quaternary fill while the pointer is on it, and clear otherwise.
TEST_F(HomePageViewTest, TheSeeAllLinksGroundIsTheSharedContinuousShapeWhileHovered) {
    show(busyDay());
    ASSERT_TRUE(page->todayDictations());
    QAbstractButton* link = page->todayDictations()->seeAllLink();
    ASSERT_TRUE(link);
    const QRectF bounds(link->rect());
    const QColor ground = Painting::resolve(ColorToken::quaternaryLabel, environment);
    const QImage clear = testing::paintedImage(link->size(), [](QPainter&) {});
    const QImage shared = testing::paintedImage(
        link->size(), [&](QPainter& p) { p.fillPath(RoundedShapes::continuous8(bounds), ground); });
    const QImage circular = testing::paintedImage(link->size(), [&](QPainter& p) {
        QPainterPath path;
        path.addRoundedRect(bounds, 8, 8);
        p.fillPath(path, ground);
    });
    ASSERT_NE(shared, circular);
    EXPECT_EQ(testing::renderOwnPaint(*link), clear);

    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QApplication::sendEvent(link, &enter);
    EXPECT_EQ(testing::renderOwnPaint(*link), shared);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(link, &leave);
    EXPECT_EQ(testing::renderOwnPaint(*link), clear);
}

// The Copy and Share buttons stand 8 points past the text's leading edge, so
// their own inner padding lines up with the text above them.
TEST_F(HomePageViewTest, TheLastDictationsButtonsArePulledPastTheText) {
    show(busyDay());
    ASSERT_TRUE(page->leadCard());
    auto* copy = page->leadCard()->findChild<QWidget*>("homeCopy");
    auto* share = page->leadCard()->findChild<QWidget*>("homeShare");
    ASSERT_TRUE(copy && share);
    const int textX = page->leadCard()->text()->mapTo(page.get(), QPoint(0, 0)).x();
    EXPECT_EQ(copy->mapTo(page.get(), QPoint(0, 0)).x(), textX - 8);
    EXPECT_EQ(share->mapTo(page.get(), QPoint(0, 0)).x(), copy->mapTo(page.get(), QPoint(copy->width() + 4, 0)).x());
    EXPECT_EQ(copy->visibleRegion().boundingRect(), copy->rect()) << "the pulled button is cut off";
}

// The pause switch stands out from its row in the dark as in the light:
// its track, off, is a wash clearly apart from the row's ground, its knob
// is light, and on, the track takes the accent.
TEST_F(HomePageViewTest, ThePauseSwitchIsSeenInTheDarkAndTheLight) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        environment.colorScheme = scheme;
        page->setEnvironment(environment);
        show(firstRun());
        QAbstractButton* toggle = page->pauseSwitch();
        ASSERT_TRUE(toggle);
        EXPECT_EQ(toggle->size(), QSize(32, 18)) << "the small switch";
        const QImage picture = page->grab().toImage();
        const QPoint origin = toggle->mapTo(page.get(), QPoint(0, 0));
        const QColor ground = picture.pixelColor(origin + QPoint(-6, 9));
        const QColor track = picture.pixelColor(origin + QPoint(24, 9));
        const QColor knob = picture.pixelColor(origin + QPoint(9, 9));
        const auto apart = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
        };
        EXPECT_GE(apart(track, ground), 45) << "the off track is seen on its row";
        EXPECT_GE(apart(knob, track), 90) << "the knob is seen on its track";
        if (scheme == ColorScheme::dark) testing::saveScreenshot(*page, "home-first-run-dark.png");

        toggle->click();
        QApplication::processEvents();
        const QImage on = page->grab().toImage();
        EXPECT_EQ(on.pixelColor(toggle->mapTo(page.get(), QPoint(8, 9))).rgb(),
                  Painting::resolve(ColorToken::accent, environment).rgb())
            << "on: the accent";
    }
}

// What a new state makes again (the streak, this week) is drawn by the
// page's environment like the rest: in the dark, its text is light.
TEST_F(HomePageViewTest, WhatANewStateMakesAgainIsDrawnInTheDark) {
    environment.colorScheme = ColorScheme::dark;
    page->setEnvironment(environment);
    HomePageState state = busyDay();
    show(state);
    ASSERT_TRUE(page->hero()->streakBlock() && page->todayCard()->weekSection());
    const QWidget* const streakBefore = page->hero()->streakBlock();
    const QWidget* const weekBefore = page->todayCard()->weekSection();

    state.facts->streak.current += 1;
    state.facts->weekStrip.back().totals.dictations += 3;
    page->setState(state);
    QApplication::processEvents();
    QApplication::processEvents();
    QWidget* const streak = page->hero()->streakBlock();
    QWidget* const week = page->todayCard()->weekSection();
    ASSERT_TRUE(streak && week);
    ASSERT_NE(streak, streakBefore);
    ASSERT_NE(week, weekBefore);
    for (QWidget* part : {streak, week}) {
        // TextBlock has no meta-object of its own to find it by.
        int texts = 0;
        for (QWidget* child : part->findChildren<QWidget*>())
            if (const auto* text = dynamic_cast<const TextBlock*>(child)) {
                ++texts;
                EXPECT_EQ(text->environment().colorScheme, ColorScheme::dark)
                    << text->text().toStdString() << ": drawn in the light scheme's ink";
            }
        EXPECT_GT(texts, 0);
    }
}

TEST_F(HomePageViewTest, CopyingAndOpeningHistory) {
    show(busyDay());
    page->leadCard()->copyButton()->click();
    EXPECT_TRUE(page->leadCard()->showsCopied());
    EXPECT_EQ(page->leadCard()->copyButton()->title(), "Copied");
    page->leadCard()->finishCopiedForTesting();
    EXPECT_EQ(page->leadCard()->copyButton()->title(), "Copy");
    page->todayDictations()->copyButton(1)->click();
    page->todayDictations()->rows()[0]->click();
    page->todayDictations()->seeAllLink()->click();
    EXPECT_EQ(clicks.copied, (std::vector<std::string>{busyDay().todayRecords[0].insertedText,
                                                       busyDay().todayRecords[2].insertedText}));
    EXPECT_EQ(clicks.historyOpens, 2) << "the copy button opens nothing";
}

// Each copy's reset comes 1.2 s after that copy, and a later copy does not put
// an earlier one's off: copies at 0, 1.0 and 1.2 s read "Copy" again at 1.2 s
// (the first's reset) and at 2.2 s (the second's), not 1.2 s after the last.
TEST_F(HomePageViewTest, EveryCopyResetsCopiedOnItsOwnBeat) {
    show(busyDay());
    HomeLeadCard* card = page->leadCard();
    const auto title = [card] { return card->copyButton()->title().toStdString(); };
    card->copyButton()->click();
    card->advanceCopiedForTesting(1000);
    EXPECT_EQ(title(), "Copied");
    card->copyButton()->click();
    card->advanceCopiedForTesting(200);
    EXPECT_EQ(title(), "Copy") << "the first copy's reset was put off";
    card->copyButton()->click();
    EXPECT_EQ(title(), "Copied");
    card->advanceCopiedForTesting(999);
    EXPECT_EQ(title(), "Copied");
    card->advanceCopiedForTesting(1);
    EXPECT_EQ(title(), "Copy") << "the second copy's reset ends the third's Copied";
    card->finishCopiedForTesting();
    EXPECT_FALSE(card->showsCopied());
}

// The page is drawn anew whenever the state changes, and a figure may come
// in while a button is held down (or while the accessibility bus's press
// plays its short click): the click still lands, and the page follows the
// new state once the button is up.
TEST_F(HomePageViewTest, AStateThatArrivesWhileAButtonIsDownKeepsItsClick) {
    show(busyDay());
    HomePageState later = busyDay();
    later.todayWordCount += 10;

    QAbstractButton* copy = page->leadCard()->copyButton();
    copy->animateClick();
    page->setState(later);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !clicks.copied.empty(); }, 2000)) << "the click was lost";
    EXPECT_EQ(clicks.copied, std::vector<std::string>{busyDay().todayRecords[0].insertedText});
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->todayCard()->cell(0)->numberText()->text() == "1,214"; }, 2000))
        << "the page did not follow the state once the button was up";

    // A held mouse button: the page waits for its release too.
    later.todayWordCount += 10;
    copy = page->leadCard()->copyButton();
    QTest::mousePress(copy, Qt::LeftButton);
    page->setState(later);
    QApplication::processEvents();
    EXPECT_EQ(page->leadCard()->copyButton(), copy) << "drawn anew under the pressed button";
    QTest::mouseRelease(copy, Qt::LeftButton);
    EXPECT_EQ(clicks.copied.size(), 2u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->todayCard()->cell(0)->numberText()->text() == "1,224"; }, 2000));
}

// Share offers what the desktop can do with a text: mail it or save it,
// always the text the card shows (the user's fix, once recorded).
TEST_F(HomePageViewTest, SharingTheLastDictation) {
    HomePageState state = busyDay();
    state.todayRecords.front().finalText = "Send the notes to Jon.";
    state.todayRecords.front().finalTextUpdatedAt = state.todayRecords.front().createdAt.advanced(30);
    state.latestRecord = state.todayRecords.front();
    show(state);
    QuietButton* share = page->leadCard()->shareButton();
    ASSERT_TRUE(share);
    EXPECT_EQ(share->accessibleName(), "Share");
    EXPECT_EQ(share->symbol(), "square.and.arrow.up");
    share->click();
    QMenu* menu = page->leadCard()->shareMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Email…");
    EXPECT_EQ(menu->actions()[1]->text(), "Save as Text File…");
    menu->actions()[0]->trigger();
    menu->actions()[1]->trigger();
    menu->hide();
    EXPECT_EQ(clicks.mailed, (std::vector<std::string>{"Send the notes to Jon."}));
    EXPECT_EQ(clicks.saved, clicks.mailed);

    HomePageActions noShare = clicks.actions();
    noShare.shareByEmail = {};
    noShare.saveAsText = {};
    HomePageView plain(noShare);
    plain.setEnvironment(environment);
    plain.setState(state);
    plain.resize(1100, 1000);
    plain.show();
    QApplication::processEvents();
    ASSERT_TRUE(plain.leadCard());
    EXPECT_FALSE(plain.leadCard()->shareButton()) << "no way to share, no button";
}

TEST_F(HomePageViewTest, ABlockedTriggerNeedsAttentionAndItsButtonCarriesTheAction) {
    HomePageState blocked = busyDay();
    HomeStatus::Inputs in;
    in.triggerName = "Right Alt";
    in.triggerProblem = HotkeyMonitorAvailability::missingInputMonitoringPermission();
    blocked.status = HomeStatus::make(in);
    show(blocked);
    ASSERT_TRUE(page->hero()->actionButton());
    EXPECT_FALSE(page->hero()->waveform()) << "no live area while the status needs attention";
    EXPECT_FALSE(page->hero()->startButton()) << "the headline's button stands alone";
    page->hero()->actionButton()->click();
    EXPECT_EQ(clicks.performed, (std::vector<A>{A::turnOnInputMonitoring}));
    testing::saveScreenshot(*page, "home-blocked-trigger.png");
}

// The headline's ink and its symbol's disc come from the colours file: the
// label colour over the quaternary label colour at rest, the brand colour
// while live, the attention red when something needs the user.
TEST_F(HomePageViewTest, TheHeadlineInksComeFromTheColours) {
    HomeStatus::Inputs done;
    done.state = SessionState::done(4, false);
    HomeStatus::Inputs failed;
    failed.state = SessionState::error(SessionError::microphoneUnavailable());
    const DynamicColor attention{{0.70, 0.13, 0.10, 1}, {1.00, 0.45, 0.42, 1}};
    const DynamicColor brand = EditorialColors::color(ColorToken::brandGraphic);
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        environment.colorScheme = scheme;
        page->setEnvironment(environment);
        const auto of = [&](const DynamicColor& c, double opacity = 1) {
            return Painting::toQColor(c.resolve(scheme).faded(opacity)).rgba();
        };
        struct Row {
            const char* name;
            HomeStatus status;
            QRgb ink, disc;
        };
        const Row rows[] = {
            {"atRest", readyStatus(), Painting::primary(environment).rgba(),
             Painting::resolve(ColorToken::quaternaryLabel, environment).rgba()},
            {"live", HomeStatus::make(done), of(brand), of(brand, 0.16)},
            {"attention", HomeStatus::make(failed), of(attention), of(attention, 0.16)},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (scheme == ColorScheme::dark ? " dark" : " light"));
            HomePageState state = firstRun();
            state.status = row.status;
            show(state);
            EXPECT_EQ(page->hero()->symbolInkForTesting().rgba(), row.ink);
            EXPECT_EQ(page->hero()->discFillForTesting().rgba(), row.disc);
            auto* title = page->hero()->findChild<TextBlock*>("homeTitle");
            ASSERT_TRUE(title && title->color());
            EXPECT_EQ(title->color()->rgba(), row.ink);
        }
    }
}

// The Start button is a bordered button of the page's appearance, also
// where the window holding the page keeps the toolkit's light palette: in
// the dark a dark fill with light ink, in the light a light fill with dark ink.
TEST_F(HomePageViewTest, TheStartButtonTakesThePagesAppearance) {
    const auto lightness = [](const QColor& c) { return (c.red() + c.green() + c.blue()) / 3; };
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        environment.colorScheme = scheme;
        page->setEnvironment(environment);
        show(firstRun());
        QAbstractButton* start = page->hero()->startButton();
        ASSERT_TRUE(start);
        const QImage picture = start->grab().toImage();
        const QColor fill = picture.pixelColor(6, picture.height() / 2);
        int inkiest = lightness(fill);
        for (int x = 0; x < picture.width(); ++x) {
            const int l = lightness(picture.pixelColor(x, picture.height() / 2));
            inkiest = scheme == ColorScheme::dark ? std::max(inkiest, l) : std::min(inkiest, l);
        }
        if (scheme == ColorScheme::dark) {
            EXPECT_LT(lightness(fill), 110) << "a dark fill";
            EXPECT_GT(inkiest, 200) << "light ink";
        } else {
            EXPECT_GT(lightness(fill), 200) << "a light fill";
            EXPECT_LT(inkiest, 90) << "dark ink";
        }
    }
}

TEST_F(HomePageViewTest, StartPauseAndTheInvitation) {
    HomePageState state = busyDay();
    state.showsInvitation = true;
    show(state);
    ASSERT_TRUE(page->invitation());
    ASSERT_TRUE(page->hero()->startButton());
    EXPECT_EQ(page->hero()->startButton()->text(), "Start");
    page->hero()->startButton()->click();
    page->pauseSwitch()->click();
    EXPECT_EQ(clicks.starts, 1);
    EXPECT_EQ(clicks.pauses, (std::vector<bool>{true}));
    state.isListening = true;
    HomeStatus::Inputs listening;
    listening.state = SessionState::listening();
    state.status = HomeStatus::make(listening);
    show(state);
    EXPECT_EQ(page->hero()->startButton()->text(), "Stop");
    const int drawn = page->rebuildCount();
    show(state);
    EXPECT_EQ(page->rebuildCount(), drawn) << "an equal state is not drawn again";
}

// A new headline of the same kind cross-fades with the old one and its
// symbol replaces the old; under Reduce Motion both change at once.
TEST_F(HomePageViewTest, ANewHeadlineCrossFadesWithTheOld) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        environment.reduceMotion = reduced;
        page->setEnvironment(environment);
        HomePageState state = busyDay();
        show(state);
        ASSERT_TRUE(page->hero());
        HomeStatus::Inputs inputs;
        inputs.state = SessionState::refining("send the notes");
        state.status = HomeStatus::make(inputs);
        page->setState(state);
        TextBlock* title = page->hero()->titleText();
        ASSERT_TRUE(title);
        EXPECT_EQ(title->text(), "Tidying up.");
        EXPECT_EQ(title->isChanging(), !reduced);
        EXPECT_EQ(page->hero()->isSymbolChangingForTesting(), !reduced) << "the symbol is replaced too";
        if (!reduced) {
            EXPECT_EQ(title->previousText(), "Ready.");
            EXPECT_EQ(page->hero()->previousSymbolForTesting(), "waveform");
            title->finishChange();
        }
        EXPECT_FALSE(title->isChanging());
    }
}

// A row's copy button fades in while the pointer is on the row and out when
// it leaves; under Reduce Motion it shows and hides at once.
TEST_F(HomePageViewTest, ARowsCopyButtonFadesWithThePointer) {
    for (const bool reduced : {true, false}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        environment.reduceMotion = reduced;
        page->setEnvironment(environment);
        show(busyDay());
        ASSERT_TRUE(page->todayDictations());
        QAbstractButton* row = page->todayDictations()->rows().front();
        QAbstractButton* copy = page->todayDictations()->copyButton(0);
        auto* fade = dynamic_cast<PoseEffect*>(copy->graphicsEffect());
        ASSERT_TRUE(fade);
        EXPECT_FALSE(copy->isVisible());

        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QApplication::sendEvent(row, &enter);
        if (reduced) {
            EXPECT_EQ(fade->pose().opacity, 1) << "at once";
        } else {
            EXPECT_LT(fade->pose().opacity, 1) << "the button fades in";
            ASSERT_TRUE(QTest::qWaitFor([&] { return fade->pose().opacity == 1; }, 2000));
        }
        EXPECT_TRUE(copy->isVisible());
        EXPECT_FALSE(page->todayDictations()->copyButton(1)->isVisible()) << "only the row under the pointer";

        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(row, &leave);
        if (!reduced) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !copy->isVisible(); }, 2000));
        }
        EXPECT_FALSE(copy->isVisible());
    }
}

TEST_F(HomePageViewTest, TheGuideIsPleasedForAMomentAfterEachNewDictation) {
    HomePageState state = busyDay();
    show(state);
    EXPECT_FALSE(page->isNodding()) << "not on first appearance";
    state.todayDictationCount += 1;
    // Read before any event runs, here and below: the nod is short, and a
    // slow build would see it over by the time the events are through.
    page->setState(state);
    EXPECT_TRUE(page->isNodding());
    EXPECT_EQ(page->hero()->guide()->expression(), GuideExpression::pleased);
    QApplication::processEvents();
    page->finishNodForTesting();
    EXPECT_EQ(page->hero()->guide()->expression(), GuideExpression::rest);

    state.todayDictationCount += 1;
    page->setState(state);
    state.todayDictationCount += 1;
    page->setState(state);
    EXPECT_FALSE(page->isNodding()) << "a second rise within the moment ends it";
    state.todayDictationCount = 0; // a new day
    page->setState(state);
    EXPECT_FALSE(page->isNodding());

    state.todayDictationCount = 5;
    state.isListening = true;
    HomeStatus::Inputs listening;
    listening.state = SessionState::listening();
    state.status = HomeStatus::make(listening);
    page->setState(state);
    EXPECT_TRUE(page->isNodding());
    EXPECT_EQ(page->hero()->guide()->expression(), GuideExpression::listening) << "listening wins";
}

// The nod belongs to the live area, which a headline that needs attention
// does not have; the large guide stays in the wide hero all the same.
TEST_F(HomePageViewTest, NoNodWhileTheHeadlineNeedsAttention) {
    HomePageState state = busyDay();
    show(state);
    state.todayDictationCount += 1;
    page->setState(state);
    ASSERT_TRUE(page->isNodding());
    HomeStatus::Inputs blocked;
    blocked.state = SessionState::blockedInsertion("words", BlockedInsertionReason::secureTextField());
    state.status = HomeStatus::make(blocked);
    page->setState(state);
    EXPECT_FALSE(page->isNodding()) << "the nod ends with the live area";
    state.todayDictationCount += 1;
    page->setState(state);
    EXPECT_FALSE(page->isNodding()) << "a rise starts none";
    QApplication::processEvents();
    ASSERT_TRUE(page->hero()->guide());
    EXPECT_EQ(page->hero()->guide()->expression(), GuideExpression::rest);
}

// A status that needs attention makes the hero anew; its card's wash moves
// from the brand tint to the attention colour over 0.2 s instead of
// jumping, and back again; under Reduce Motion it changes at once.
TEST_F(HomePageViewTest, TheHerosTintMovesToTheNewStatusAcrossARebuild) {
    const auto expectNear = [](const Rgba& got, const Rgba& want, const char* when) {
        for (const auto& [g, w] : {std::pair{got.red, want.red}, std::pair{got.green, want.green},
                                   std::pair{got.blue, want.blue}, std::pair{got.alpha, want.alpha}})
            EXPECT_NEAR(g, w, 1e-2) << when;
    };
    const Rgba brand = EditorialColors::color(ColorToken::brandFill).resolve(ColorScheme::light);
    const Rgba attention = EditorialColors::destructiveInk().resolve(ColorScheme::light);
    HomePageState blocked = busyDay();
    HomeStatus::Inputs in;
    in.triggerName = "Right Alt";
    in.triggerProblem = HotkeyMonitorAvailability::missingInputMonitoringPermission();
    blocked.status = HomeStatus::make(in);
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        environment.reduceMotion = reduced;
        page->setEnvironment(environment);
        show(busyDay());
        ASSERT_EQ(page->hero()->card()->shownTint(), brand);
        for (const auto& [state, from, to] :
             {std::tuple{blocked, brand, attention}, std::tuple{busyDay(), attention, brand}}) {
            HomeHeroView* const before = page->hero();
            page->setState(state);
            ASSERT_NE(page->hero(), before) << "a new shape makes the hero anew";
            EditorialCard* card = page->hero()->card();
            if (reduced) {
                EXPECT_FALSE(card->isChangingTint());
                EXPECT_EQ(card->shownTint(), to);
                continue;
            }
            EXPECT_TRUE(card->isChangingTint());
            EXPECT_EQ(card->shownTint(), from) << "the new card starts where the old one stood";
            card->seekTintChangeForTesting(0.1);
            expectNear(card->shownTint(), EditorialCardWash::blend(from, to, 0.5), "half way at 0.1 s, eased");
            card->seekTintChangeForTesting(0.2);
            expectNear(card->shownTint(), to, "there at 0.2 s");
            card->finishTintChange();
            EXPECT_EQ(card->shownTint(), to);
        }
    }
}

TEST(HomeLeadCardCopied, CopyTurnsIntoCopiedWithTheSettleSpringAndBackWithTheShortFade) {
    struct Case {
        bool copied;
        bool reduceMotion;
        std::optional<Animation> change;
    };
    for (const Case& c : {Case{true, false, PillMotion::settleSpring}, Case{false, false, PillMotion::reducedFade},
                          Case{true, true, std::nullopt}, Case{false, true, std::nullopt}}) {
        SCOPED_TRACE(std::string(c.copied ? "to Copied" : "to Copy") + (c.reduceMotion ? ", reduced" : ""));
        EXPECT_EQ(HomeLeadCard::copiedChange(c.copied, c.reduceMotion), c.change);
    }
}

// The label's change plays on the button: the old symbol gives way to the
// new one while the titles cross-fade; under Reduce Motion it is at once.
TEST_F(HomePageViewTest, CopiedReplacesTheCopyLabel) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        environment.reduceMotion = reduced;
        page->setEnvironment(environment);
        show(busyDay());
        QuietButton* copy = page->leadCard()->copyButton();
        ASSERT_TRUE(copy);
        copy->click();
        EXPECT_EQ(copy->title(), "Copied");
        EXPECT_EQ(copy->symbol(), "checkmark");
        EXPECT_EQ(copy->accessibleName(), "Copy");
        EXPECT_EQ(copy->isChangingLabel(), !reduced);
        if (!reduced) {
            EXPECT_LT(copy->labelChangeProgress(), 1);
        }
        copy->finishAnimations();
        EXPECT_EQ(copy->labelChangeProgress(), 1);
        page->leadCard()->finishCopiedForTesting();
        EXPECT_EQ(copy->title(), "Copy");
        EXPECT_EQ(copy->symbol(), "doc.on.doc");
        EXPECT_EQ(copy->isChangingLabel(), !reduced) << "the way back fades too";
        copy->finishAnimations();
        EXPECT_FALSE(copy->isChangingLabel());
    }
}

// Side by side, the status column keeps one width whatever its headline
// says: "Today's goal" and the ring stand still from one state of a
// dictation to the next, at the window's default size and a wider one.
TEST_F(HomePageViewTest, TodaysGoalStaysInPlaceAsTheHeadlineChanges) {
    for (const int width : {890, 1300}) {
        SCOPED_TRACE(width);
        HomePageState state = busyDay();
        show(state, width);
        ASSERT_TRUE(page->hero()->isWide());
        const auto goalLabelX = [&] {
            // A text block has no meta-object of its own: found as a widget, then cast.
            for (QWidget* widget : page->hero()->findChildren<QWidget*>())
                if (auto* block = dynamic_cast<TextBlock*>(widget); block && block->text() == "Today's goal")
                    return block->mapTo(page->hero(), QPoint(0, 0)).x();
            return -1;
        };
        const int ready = goalLabelX();
        ASSERT_GT(ready, 0);
        const SessionState states[] = {
            SessionState::listening(),     SessionState::transcribing(),   SessionState::refining("send the notes"),
            SessionState::done(13, false), SessionState::done(1204, true), SessionState::idle()};
        for (const SessionState& session : states) {
            HomeStatus::Inputs inputs;
            inputs.state = session;
            inputs.triggerName = "Right Alt";
            state.status = HomeStatus::make(inputs);
            page->setState(state);
            QApplication::processEvents();
            SCOPED_TRACE(page->hero()->titleText()->text().toStdString());
            EXPECT_EQ(goalLabelX(), ready);
        }
    }
}

// Side by side, the status column keeps 32 points on its trailing side with
// the 1-point line as their last, and the numbers stand 32 points after it.
TEST_F(HomePageViewTest, TheHeroColumnsStandAroundTheirLine) {
    for (const int width : {890, 1300}) {
        SCOPED_TRACE(width);
        show(busyDay(), width);
        HomeHeroView* hero = page->hero();
        ASSERT_TRUE(hero->isWide());
        const QRect status(hero->statusColumn()->mapTo(hero, QPoint(0, 0)), hero->statusColumn()->size());
        const QRect line(hero->columnDivider()->mapTo(hero, QPoint(0, 0)), hero->columnDivider()->size());
        const int numbers = hero->numbersColumn()->mapTo(hero, QPoint(0, 0)).x();
        EXPECT_EQ(line.width(), 1);
        EXPECT_EQ(line.right(), status.right() + 32);
        EXPECT_EQ(numbers, status.right() + 1 + 32 + 32);
    }
}

TEST_F(HomePageViewTest, TheHeroIsWideFrom756Points) {
    show(busyDay(), 1000);
    EXPECT_TRUE(page->hero()->isWide());
    EXPECT_FALSE(page->hero()->compactGuide()->isVisible());
    show(busyDay(), 700);
    EXPECT_FALSE(page->hero()->isWide());
    EXPECT_TRUE(page->hero()->compactGuide()->isVisible()) << "the small guide beside the waveform";
}

} // namespace
} // namespace quillotte
