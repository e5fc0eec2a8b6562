// The Insights page drawn offscreen from the states the model hands it:
// an empty history, a failed read, a year of use, the milestone moment,
// the share panel and the voice tab. With QUILLOTTE_SCREENSHOT_DIR set, the
// page (light and dark, wide and narrow) and the banner are kept as the
// screenshots in docs/.
#include "DictationUI/Insights/InsightsPageView.h"
#include "DictationCore/Insights/Summaries/Statistics.h"
#include "DictationUI/Charts/CategoryBarsView.h"
#include "DictationUI/Charts/GoalRingView.h"
#include "DictationUI/Charts/HalfRingGauge.h"
#include "DictationUI/Charts/ShareStampButton.h"
#include "DictationUI/Charts/WeekRingStripView.h"
#include "DictationUI/Editorial/EditorialButtons.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Heatmap/StreakHeatmapGrid.h"
#include "DictationUI/Insights/CapsuleFlowLayout.h"
#include "DictationUI/Insights/FactTile.h"
#include "DictationUI/Insights/InsightsCards.h"
#include "DictationUI/Insights/InsightsHeroView.h"
#include "DictationUI/Insights/MilestoneMomentBanner.h"
#include "DictationUI/Insights/StreakSharePanel.h"
#include "DictationUI/Insights/YourVoiceCard.h"
#include "DictationUI/Kit/EnvironmentAware.h"
#include "DictationUI/Kit/FitOrScroll.h"
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/Painting.h"
#include "DictationUI/Kit/SymbolImage.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/tests/support/AccessibleTree.h"
#include "DictationUI/tests/support/QtTestApplication.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Insights/Wording/InsightsWording.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace quillotte {
namespace {

// Builds Insights pages from hand-made states and reads back what they show, through the texts,
// geometry, pixels and accessible elements of their widgets. A fixed year of sessions feeds most
// cases, which change a field or two of it and hand the state to the fixture's page, whose
// callbacks count into the fixture. Handing over a state may replace widgets, so the tests run the
// event loop and look widgets up again afterwards. Animations are either caught midway, right
// after a change, or driven to their end before anything is measured. The later cases build single
// cards, the hero, the flame and the flow layout without a page.
QStringList textsOf(QWidget* root) {
    QStringList texts;
    // TextBlock has no meta-object of its own: find it by its C++ type.
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (auto* block = dynamic_cast<TextBlock*>(widget); block && !block->text().isEmpty()) texts << block->text();
    return texts;
}

// The match is on a block's whole text, not on a part of it, so one changed full stop makes it
// false. Visibility is not looked at: a block that exists but is hidden counts as shown.
bool shows(QWidget* root, const QString& text) { return textsOf(root).contains(text); }

template <class T>
T* findView(QWidget* root, const char* name) {
    // Looks the widget up by object name as a plain QWidget and then casts by C++ type. The result
    // is null both when no widget has the name and when the one that has it is of another type, so
    // callers assert on it before use.
    return dynamic_cast<T*>(root->findChild<QWidget*>(QString::fromLatin1(name)));
}

// The first view of a type below `root`; charts have no meta-object of their
// own, so findChild<T*> would take any widget.
template <class T>
T* firstOf(QWidget* root) {
    for (QWidget* widget : root->findChildren<QWidget*>())
        if (auto* view = dynamic_cast<T*>(widget)) return view;
    return nullptr;
}

// A busy year ending today, 2026-03-14: most days dictated, some corrected.
InsightsSnapshot yearSnapshot() {
    // The calendar has a named time zone and today is a constant, so the snapshot is the same on
    // every machine and every day. Tests rely on that when they build a second snapshot and
    // compare it with the page's.
    const Calendar calendar = Calendar::gregorian(*TimeZone::named("Europe/Berlin"));
    const DayKey today{2026, 3, 14};
    std::vector<SessionSummary> summaries;
    DayKey day{2025, 3, 15};
    const char* apps[] = {"org.mozilla.firefox", "org.gnome.Evolution", "com.slack.Slack", "org.gnome.TextEditor"};
    // Day 0 is 2025-03-15 and day 364 is 2026-03-14, so the walk ends on today itself. The day key
    // moves on in the loop header, which keeps it in step also for the days that are skipped.
    for (int d = 0; d < 365; ++d, day = day.next(calendar)) {
        // Every ninth day is left out, 4, 13, 22 and so on, but none from 340 on. The last gap is
        // day 337, so days 338 to 364 are 27 days in a row with dictations, and the year ends in a
        // running streak.
        if (d % 9 == 4 && d < 340) continue;
        // Between 3 and 7 sessions a day, so each day that is not skipped reaches the goal of
        // three dictations passed to make() below. Lowering the 3 would break the streak that the
        // share stamp, the flame and the milestone tests count on.
        for (int n = 0; n < 3 + d % 5; ++n) {
            SessionSummary s;
            s.dayKey = day;
            s.hourOfDay = 9 + n;
            s.bundleIdentifier = apps[(d + n) % 4];
            // The values vary without chance: day 1, session 2 gets app 3, 20 + (7 + 6) % 40 = 33
            // words and 120 + 3 = 123 words a minute. Over the year the words stay within 20 to 59
            // and the speeds within 120 to 169.
            s.insertedWordCount = 20 + (d * 7 + n * 3) % 40;
            s.wordsPerMinute = 120.0 + (d + n) % 50;
            // The first session of a day is the corrected one, with one word corrected. The errors
            // and reference words are set on all sessions alike, 1 in 20, which is a rate of 0.05.
            s.wasCorrected = n == 0;
            s.correctionErrors = 1;
            s.correctionReferenceWords = 20;
            s.wordsCorrected = n == 0 ? 1 : 0;
            summaries.push_back(s);
        }
    }
    std::vector<CorrectionSpan> corrections;
    // "teh" comes three times and the other words once each, so the most corrected word is not a
    // tie.
    for (const char* before : {"teh", "teh", "recieve", "their", "teh", "definately"}) {
        CorrectionSpan span;
        span.before = before;
        corrections.push_back(span);
    }
    std::vector<std::string> texts{"send the report to the team before lunch", "the report looks good to me",
                                   "thanks for the report i will read it tonight"};
    return InsightsSnapshot::make(summaries, corrections, texts, DailyGoal::dictations(3), today, 40, 26, calendar,
                                  3600 * 20);
}

InsightsPageState yearState() {
    InsightsPageState state;
    state.snapshot = yearSnapshot();
    state.hasLoaded = true;
    // Each row is one of the four bundle identifiers the year's sessions use, with a display name,
    // a category, a count and a share. The shares add up to 1.
    state.appRows = {{"org.mozilla.firefox", "Firefox", AppCategory::aiPrompt, 420, 0.3},
                     {"org.gnome.Evolution", "Evolution", AppCategory::email, 350, 0.25},
                     {"com.slack.Slack", "Slack", AppCategory::workChat, 330, 0.24},
                     {"org.gnome.TextEditor", "Text Editor", AppCategory::prose, 300, 0.21}};
    // The page gets this sentence ready made. Its numbers agree with each other: 12,400 words
    // divided by 40 a minute is 310 minutes.
    state.timeSavedExplanation = "12,400 words at 40 words a minute is 310 minutes of typing. You spent 95 minutes "
                                 "speaking.";
    state.editChord = "right alt and shift";
    return state;
}

VoiceProfile nightOwl() {
    VoiceProfile profile;
    profile.persona = VoicePersona::nightOwl;
    // The reason ends in its own full stop. The voice header's spoken label is "Your voice: Night
    // Owl. " followed by this text unchanged, so a second full stop here would be heard and would
    // fail the tests that compare it.
    profile.reason = "Most of your words come after 10 in the evening.";
    profile.description = "You dictate mostly into Firefox and Slack, in the evening, about 140 words a minute.";
    return profile;
}

// Builds pages and records what they call back. A fresh fixture is made for each test, so the
// counters start at zero there, but pages built within one test share them. The callbacks capture
// the fixture, which outlives the pages because a test holds them as locals.
class InsightsPageViewTest : public ::testing::Test {
protected:
    void SetUp() override { testing::ensureApplication(); }

    std::unique_ptr<InsightsPageView> page(InsightsPageState state, ViewEnvironment environment = {},
                                           QSize size = {1000, 900}) {
        InsightsPageView::Actions actions;
        actions.retry = [this] { ++retries; };
        actions.milestoneDone = [this] { ++dones; };
        actions.setTypingBaseline = [this](std::int64_t value) { baseline = value; };
        auto view = std::make_unique<InsightsPageView>(actions);
        // The environment and the state are set before the page is resized and shown, so the first
        // showing already has its colours, locale and figures. Events are run at the end so that
        // callers can look at laid-out widgets, while the entrance animations are still near their
        // start.
        view->setEnvironment(environment);
        view->setState(std::move(state));
        view->resize(size);
        view->show();
        QApplication::processEvents();
        return view;
    }

    // Every appearance animation at its end, as a user sees the page a moment later.
    static void settle(QWidget& root) {
        // Events run first, so that charts created by a pending redraw exist before the search for
        // them, and once more at the end, so that the layout catches up with the finished
        // animations.
        QApplication::processEvents();
        // The search covers descendants and not the root itself. Settling a banner on its own
        // therefore does not finish the banner's own movement, whereas settling the page that
        // holds it does. A new animated widget type needs its own line here, or tests that measure
        // it will read values from midway.
        for (QWidget* w : root.findChildren<QWidget*>()) {
            if (auto* grid = dynamic_cast<StreakHeatmapGrid*>(w)) grid->finishAnimations();
            if (auto* bars = dynamic_cast<CategoryBarsView*>(w)) bars->finishAnimations();
            if (auto* gauge = dynamic_cast<HalfRingGauge*>(w)) gauge->finishAnimations();
            if (auto* ring = dynamic_cast<GoalRing*>(w)) ring->finishAnimations();
            if (auto* strip = dynamic_cast<WeekRingStripView*>(w)) strip->finishAnimations();
            if (auto* banner = dynamic_cast<MilestoneMomentBanner*>(w)) banner->finishMoving();
        }
        QApplication::processEvents();
    }

    void keep(QWidget& widget, const char* name) {
        // The widget is settled even when no directory is given, so a test that goes on after this
        // call sees the same finished state with or without screenshots. The picture is written
        // only when the variable is set.
        settle(widget);
        if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR"))
            widget.grab().toImage().save(QString::fromUtf8(dir) + "/" + name);
    }

    int retries = 0;
    int dones = 0;
    // Holds the last value the stepper sent. Zero means that nothing was sent, since the stepper's
    // own range begins at 10.
    std::int64_t baseline = 0;
};

TEST_F(InsightsPageViewTest, AnEmptyHistorySaysHowToStartAndAFailedReadSaysWhatWentWrong) {
    InsightsPageState empty;
    empty.hasLoaded = true;
    empty.snapshot = InsightsSnapshot::empty(DayKey{2026, 3, 14});
    auto view = page(empty);
    EXPECT_TRUE(shows(view.get(), "No numbers yet."));
    EXPECT_TRUE(shows(view.get(),
                      "Hold the trigger key and speak. Words, speed, and how many days in a row you have used it will "
                      "appear here."));
    // There is nothing to retry after a successful read of an empty store: the button belongs to
    // the failure below, and this line makes sure that finding it there means something.
    EXPECT_FALSE(view->findChild<QWidget*>("insightsRetry"));
    EXPECT_TRUE(shows(view.get(), "Your dictations stay on this computer."));

    // The failed state differs from the empty one by its error alone. The snapshot is still empty
    // and still marked as loaded, so the page has to let the error win over the empty history.
    InsightsPageState failed = empty;
    failed.loadError = "The store could not be opened";
    view->setState(failed);
    QApplication::processEvents();
    EXPECT_FALSE(shows(view.get(), "No numbers yet.")) << "a failed read is not an empty history";
    EXPECT_TRUE(shows(view.get(), "Your history could not be read."));
    auto* retry = view->findChild<QAbstractButton*>("insightsRetry");
    ASSERT_TRUE(retry);
    retry->click();
    // The click calls the action directly, so the count can be read without running events in
    // between.
    EXPECT_EQ(retries, 1);
}

// The privacy line carries its lock-and-shield with 8 points above it, and a
// chart with no week to plot says so beside an hourglass; both marks draw,
// and a screen reader reads the lines beside them, not the marks.
TEST_F(InsightsPageViewTest, ThePrivacyLineAndTheMissingChartCarryTheirSymbols) {
    InsightsPageState loading;
    loading.snapshot = InsightsSnapshot::empty(DayKey{2026, 3, 14});
    auto view = page(loading);
    settle(*view);
    // The elements are collected once, after settling, as the list of objects a screen reader
    // would meet. The marks must be missing from it and the privacy line's text must be in it.
    const std::vector<QObject*> elements = testing::accessibleElements(view.get());
    const std::pair<const char*, const char*> labels[] = {{"privacyLine", "lock.shield"}, {"accuracy", "hourglass"}};
    for (const auto& [holder, symbol] : labels) {
        SCOPED_TRACE(symbol);
        auto* box = view->findChild<QWidget*>(holder);
        ASSERT_TRUE(box);
        auto* mark = box->findChild<QWidget*>(QStringLiteral("symbol:") + symbol);
        ASSERT_TRUE(mark && mark->isVisible());
        const QImage drawn = mark->grab().toImage();
        // Counts the pixels that are more than half opaque. There must be more of them than one
        // row of the image holds, so neither a blank picture nor a single thin line passes for a
        // symbol.
        int inked = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) inked += qAlpha(drawn.pixel(x, y)) > 128 ? 1 : 0;
        EXPECT_GT(inked, drawn.width()) << "the symbol draws nothing";
        EXPECT_EQ(std::count(elements.begin(), elements.end(), mark), 0) << "the mark is read";
    }
    auto* privacy = view->findChild<QWidget*>("privacyLine");
    TextBlock* line = nullptr;
    for (QWidget* w : privacy->findChildren<QWidget*>())
        if (auto* block = dynamic_cast<TextBlock*>(w)) line = block;
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), QStringLiteral("Your dictations stay on this computer."));
    EXPECT_EQ(line->mapTo(privacy, QPoint(0, 0)).y(), 8);
    // Exactly one: zero would mean the text was hidden together with its mark, two that it is read
    // twice.
    EXPECT_EQ(std::count(elements.begin(), elements.end(), line), 1) << "the line is still read";
}

TEST_F(InsightsPageViewTest, BeforeTheFirstLoadTheSpinnerShowsOverTheEmptyFigures) {
    InsightsPageState loading;
    loading.isLoading = true;
    loading.snapshot = InsightsSnapshot::empty(DayKey{2026, 3, 14});
    auto view = page(loading);
    EXPECT_TRUE(view->spinner()->isVisible());
    // The snapshot is empty here as well, but while the page is loading that is not yet a finding,
    // so the empty-history text has to stay away and the hero stands with its empty figures.
    EXPECT_FALSE(shows(view.get(), "No numbers yet."));
    EXPECT_TRUE(view->findChild<QWidget*>("insightsHero"));
    // Centred over the page, both ways.
    const QPoint centre = view->spinner()->geometry().center();
    // One point of slack is needed because QRect::center() rounds down. On a page 1000 wide, a
    // 32-point widget placed at 484 covers 484 to 515, and its centre is reported as 499, not 500.
    EXPECT_NEAR(centre.x(), view->width() / 2, 1);
    EXPECT_NEAR(centre.y(), view->height() / 2, 1);
}

TEST_F(InsightsPageViewTest, TheFirstDaysFootnoteHoldsWhenANewGoalShortensTheStreak) {
    const Calendar calendar = Calendar::gregorian(*TimeZone::named("Europe/Berlin"));
    const DayKey today{2026, 3, 14};
    SessionSummary first;
    first.dayKey = today;
    first.hourOfDay = 13;
    // One dictation of 86 words meets a goal of one dictation and misses a goal of 500 words. The
    // same day is thus a streak of one under the first goal and none under the second.
    first.insertedWordCount = 86;
    first.wordsPerMinute = 120;
    const std::vector<SessionSummary> summaries{first};
    const std::vector<std::string> texts{"a first dictation"};
    const QString footnote = QStringLiteral("Your bests appear after your first dictation. The longest streak counts "
                                            "the days that meet your current goal.");
    for (const auto& [goal, longest] :
         {std::pair{DailyGoal::dictations(1), std::int64_t{1}}, std::pair{DailyGoal::words(500), std::int64_t{0}}}) {
        InsightsPageState state;
        state.hasLoaded = true;
        state.snapshot = InsightsSnapshot::make(summaries, {}, texts, goal, today, 40, 26, calendar, 60);
        // Checks the snapshot before the page, so that a change in how streaks are counted fails
        // here and is not taken for a mistake in the footnote.
        ASSERT_EQ(state.snapshot.facts.streak.longest, longest);
        auto view = page(state);
        QWidget* bests = view->findChild<QWidget*>("personalBests");
        ASSERT_TRUE(bests);
        // Under the first goal the day is a streak of one and the footnote explains the bests; under a words goal
        // the day does not meet, the streak is gone and so is the footnote, which never promised it would stay.
        EXPECT_EQ(shows(bests, footnote), longest == 1) << longest;
        for (const QString& text : textsOf(bests)) EXPECT_FALSE(text.contains("only ever go up")) << text.toStdString();
    }
}

TEST_F(InsightsPageViewTest, AYearOfUseShowsEveryCardAndSharesTheStreakAsAPicture) {
    InsightsPageState state = yearState();
    auto view = page(state);
    // These object names are what the tests use to reach the cards, so renaming one in the page
    // breaks the lookups below and in other cases too.
    for (const char* name : {"insightsHero", "speedCard", "totalWordsCard", "fixesCard", "appUsageList",
                             "personalBests", "allTime", "correctedWords", "accuracy", "typingBaseline"})
        EXPECT_TRUE(view->findChild<QWidget*>(name)) << name;
    EXPECT_TRUE(shows(view.get(), "Firefox"));
    EXPECT_TRUE(shows(view.get(), "Where you dictate"));
    EXPECT_FALSE(view->spinner()->isVisible());
    keep(*view, "insights-light-wide.png");

    auto* stamp = view->findChild<QAbstractButton*>("shareStreak");
    ASSERT_TRUE(stamp) << "a running streak offers its share stamp";
    // The stamp opens the panel at once, as no events are run before the panel and its picture are
    // read. The picture has its fixed size of 1080 by 1080 whatever the size of the page.
    stamp->click();
    StreakSharePanel* panel = view->sharePanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->picture());
    EXPECT_EQ(panel->picture()->size(), QSize(1080, 1080));
    // The preview's corners are continuous, 14 points: its top edge is whole
    // only past the 14 points a circular corner would take.
    auto* preview = panel->findChild<QLabel*>("sharePreview");
    ASSERT_TRUE(preview);
    const QImage shown = preview->pixmap().toImage();
    const int ratio = qRound(shown.devicePixelRatio());
    // Walks along the top row of pixels from the left until one is fully opaque. At a device ratio
    // of 1, a circular corner of 14 points would be done by about pixel 15, so the edge must begin
    // later than that, yet before the middle, or the row would have no straight part at all.
    int straightFrom = 0;
    while (straightFrom < shown.width() / 2 && qAlpha(shown.pixel(straightFrom, 0)) < 255) ++straightFrom;
    EXPECT_GT(straightFrom, 14 * ratio + 1);
    EXPECT_LT(straightFrom, shown.width() / 2);
    QTemporaryDir dir;
    const QString file = dir.filePath("streak.png");
    // The file is read back from disk and measured, so that a true result without a usable picture
    // does not pass.
    EXPECT_TRUE(panel->savePicture(file));
    EXPECT_EQ(QImage(file).size(), QSize(1080, 1080));
    // A file the panel cannot write is said in the panel, never passed for saved.
    EXPECT_FALSE(panel->saveChosenFile(dir.filePath("no such folder/streak.png")));
    EXPECT_TRUE(panel->saveProblem()->isVisibleTo(panel));
    EXPECT_EQ(panel->saveProblem()->text(), StreakSharePanel::cannotSaveText);
    EXPECT_TRUE(panel->saveChosenFile(dir.filePath("again.png")));
    EXPECT_FALSE(panel->saveProblem()->isVisibleTo(panel));
    EXPECT_TRUE(panel->copyPicture());
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(1080, 1080));
    panel->doneButton()->click();
    QApplication::processEvents();
}

// A page left open while a dictation lands: the reload draws the page anew
// for each of its states, and every chart stands at its value through each
// of them: the heat map's columns at full opacity, the speed gauge and the
// rings filled, none of them growing from empty again. The page as first
// shown still plays its entrance.
TEST_F(InsightsPageViewTest, AReloadKeepsTheChartsDrawnWhileItRuns) {
    InsightsPageState state = yearState();
    auto view = page(state, {}, {890, 900});
    auto* gauge = firstOf<HalfRingGauge>(view.get());
    auto* grid = firstOf<StreakHeatmapGrid>(view.get());
    ASSERT_TRUE(gauge && grid);
    // The gauge's scale ends at 200 words a minute. The year's speeds lie between 120 and 169, so
    // the target is between 0.6 and 0.845, and a median of 140 would give 0.7.
    const double target = std::clamp(state.snapshot.medianWordsPerMinute.value_or(0) / 200.0, 0.0, 1.0);
    ASSERT_GT(target, 0.1);
    // This has to be read before settle(), while the entrance is running: with a target of 0.7 the
    // gauge must still stand below 0.63. Once settled, a page that never animated would look the
    // same as one that did.
    EXPECT_LT(gauge->shownValue(), 0.9 * target) << "the first showing grows the gauge";
    settle(*view);

    // Looks up each chart afresh on every call, because a new state may replace the widgets and
    // leave the pointers taken above dangling. It doesn't settle the page: an entrance that
    // started over would be caught here at a value below its end.
    const auto drawnWhole = [&](const char* when) {
        SCOPED_TRACE(when);
        QApplication::processEvents();
        auto* heat = firstOf<StreakHeatmapGrid>(view.get());
        ASSERT_TRUE(heat);
        EXPECT_TRUE(heat->isVisible());
        EXPECT_DOUBLE_EQ(heat->axisOpacity(), 1);
        for (std::size_t c = 0; c < heat->columns().size(); ++c) EXPECT_DOUBLE_EQ(heat->columnOpacity(c), 1) << c;
        auto* speed = firstOf<HalfRingGauge>(view.get());
        ASSERT_TRUE(speed);
        // The expected value comes from the state the page holds now, not from the one the test
        // began with, so the check follows the page through all three states.
        const double median = view->state().snapshot.medianWordsPerMinute.value_or(0);
        EXPECT_NEAR(speed->shownValue(), std::clamp(median / 200.0, 0.0, 1.0), 1e-9);
        for (QWidget* w : view->findChildren<QWidget*>()) {
            if (auto* ring = dynamic_cast<GoalRingView*>(w)) {
                EXPECT_TRUE(ring->hasDrawn());
            }
            if (auto* strip = dynamic_cast<WeekRingStripView*>(w)) {
                EXPECT_TRUE(strip->hasDrawn());
            }
            if (auto* bars = dynamic_cast<CategoryBarsView*>(w)) {
                EXPECT_TRUE(bars->hasAppeared());
            }
        }
    };
    // The reload's states as the model sets them: loading, the new figures, done.
    state.isLoading = true;
    view->setState(state);
    drawnWhole("while it reads");
    // Only totals change, and the median speed stays as it was. The gauge thus has no reason to
    // move, and any value below its target could only come from starting again.
    state.snapshot.totalWords += 4;
    state.snapshot.totalDictations += 1;
    view->setState(state);
    drawnWhole("with the new figures");
    state.isLoading = false;
    view->setState(state);
    drawnWhole("done");
}

// "Where you dictate" sets kinds beside apps with a 140-point divider
// between them while the card is wide enough, else one under the other.
TEST_F(InsightsPageViewTest, WhereYouDictateStandsSideBySideOnlyWhenItFits) {
    // Finds the first divider by C++ type below one of the two arrangements. The two are told
    // apart by their shape: upright is 140 high and under 4 wide, lying is under 4 high.
    const auto dividerIn = [](QWidget* box) -> EditorialDivider* {
        for (QWidget* child : box->findChildren<QWidget*>())
            if (auto* divider = dynamic_cast<EditorialDivider*>(child)) return divider;
        return nullptr;
    };
    {
        auto view = page(yearState(), {}, {1000, 900});
        auto* wide = view->findChild<QWidget*>("whereYouDictateWide");
        ASSERT_TRUE(wide);
        EXPECT_TRUE(wide->isVisible());
        EditorialDivider* divider = dividerIn(wide);
        ASSERT_TRUE(divider);
        EXPECT_EQ(divider->height(), 140);
        EXPECT_LT(divider->width(), 4) << "a vertical hairline";
    }
    {
        auto view = page(yearState(), {}, {360, 900});
        auto* narrow = view->findChild<QWidget*>("whereYouDictateNarrow");
        ASSERT_TRUE(narrow);
        EXPECT_TRUE(narrow->isVisible());
        // At this width both arrangements exist and one of them is hidden, so the check has to be
        // on visibility. A test that only looked for the object would find the wide one here too.
        EXPECT_FALSE(view->findChild<QWidget*>("whereYouDictateWide")->isVisible());
        EditorialDivider* divider = dividerIn(narrow);
        ASSERT_TRUE(divider);
        EXPECT_LT(divider->height(), 4) << "a horizontal hairline";
    }
}

TEST_F(InsightsPageViewTest, TheBaselineStepperStaysWithinItsRange) {
    auto view = page(yearState());
    auto* stepper = view->findChild<QSpinBox*>("typingBaseline");
    ASSERT_TRUE(stepper);
    EXPECT_EQ(stepper->minimum(), 10);
    EXPECT_EQ(stepper->maximum(), 120);
    EXPECT_EQ(stepper->singleStep(), 5);
    EXPECT_EQ(Fonts::size(stepper->font()), 12) << "the stepper is set in 12 points, smaller than the cards' text";
    stepper->stepUp();
    // The stepper stood at 40 and moved by its step of 5. The value arrives through the page's
    // action, which in this fixture only records it and hands no new state back.
    EXPECT_EQ(baseline, 45);
}

TEST_F(InsightsPageViewTest, NoCorrectionsNameTheUsersOwnEditChord) {
    InsightsPageState state = yearState();
    // The year's snapshot has corrected words, so the list is emptied to bring up the hint. The
    // chord in the expected text is the state's editChord as it stands, worked into the sentence.
    state.snapshot.facts.mostCorrectedWords.clear();
    auto view = page(state);
    EXPECT_TRUE(shows(view.get(), "Nothing corrected yet. Correct a word with right alt and shift, or fix one in "
                                  "History, and it shows up here."));
}

// The page is drawn anew from each state, whenever the model hands one over;
// one that comes while a button is down waits, or the click would be lost.
TEST_F(InsightsPageViewTest, AStateThatArrivesWhileAButtonIsDownKeepsItsClick) {
    auto view = page(yearState());
    auto* voice = view->findChild<QAbstractButton*>("tabVoice");
    ASSERT_TRUE(voice);
    // Press and release are sent separately so that a state can arrive between them. A plain
    // click() would leave no moment in which the button is down.
    QTest::mousePress(voice, Qt::LeftButton);
    InsightsPageState later = yearState();
    later.voiceProfile = nightOwl();
    later.voiceSummary = "You dictate mostly into Firefox, in the morning.";
    view->setState(later);
    QApplication::processEvents();
    // Compares the pointers while the button is still held. If the page had been redrawn, the
    // lookup would give another widget, and the release below would go to one that no longer
    // exists.
    EXPECT_EQ(view->findChild<QAbstractButton*>("tabVoice"), voice) << "drawn anew under the pressed button";
    QTest::mouseRelease(voice, Qt::LeftButton);
    EXPECT_EQ(view->tab(), InsightsPageView::Tab::voice) << "the click was lost";
    // The held-back state is applied some time after the release, not within it, so the test waits
    // for its text for up to two seconds instead of reading it at once.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return shows(view.get(), "You dictate mostly into Firefox, in the morning."); }, 2000))
        << "the page did not follow the state once the button was up";

    // The short click of a press through the accessibility bus waits too.
    auto* usage = view->findChild<QAbstractButton*>("tabUsage");
    ASSERT_TRUE(usage);
    // animateClick() presses the button now and lets it go by a timer a moment later. The state
    // set on the next lines therefore arrives while the button is down, without any mouse event.
    // The button is looked up only after the redraw above, since the earlier one may have replaced
    // it.
    usage->animateClick();
    later.loadError = "The store could not be opened";
    view->setState(later);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->tab() == InsightsPageView::Tab::usage; }, 2000))
        << "the click was lost";
    ASSERT_TRUE(QTest::qWaitFor([&] { return shows(view.get(), "Your history could not be read."); }, 2000));
}

TEST_F(InsightsPageViewTest, TheMilestoneMomentShowsOnlyWithAHistoryAndDoneAcknowledgesIt) {
    InsightsPageState state = yearState();
    state.pendingMilestone = Milestone{Milestone::Kind::streak, 30};
    auto view = page(state);
    auto* banner = findView<MilestoneMomentBanner>(view.get(), "milestoneMoment");
    ASSERT_TRUE(banner);
    EXPECT_TRUE(shows(banner, "30 days in a row"));
    EXPECT_TRUE(shows(banner, "Thirty days in a row. A month of talking instead of typing."));
    // The pictures show the mark drawing itself on, and drawn.
    ASSERT_TRUE(banner->mark());
    // Puts the mark at a point midway, takes the picture, and then moves it to its end for the
    // second one. settle(), which runs inside keep(), has no step for this mark, so the position
    // chosen here is not pushed to the end.
    banner->mark()->seekForTesting(0.25 + 0.3);
    keep(*banner, "insights-milestone-drawing.png");
    banner->mark()->seekForTesting(banner->mark()->beats().end());
    keep(*banner, "insights-milestone.png");
    // Another tab draws the page anew: the moment has played and stays drawn.
    view->showTab(InsightsPageView::Tab::voice);
    QApplication::processEvents();
    banner = findView<MilestoneMomentBanner>(view.get(), "milestoneMoment");
    ASSERT_TRUE(banner);
    // No seek is made on this new banner. A progress of 1 straight after the redraw shows that the
    // page remembers the moment has played and doesn't draw it on again for each tab.
    EXPECT_EQ(banner->mark()->drawnProgress(), 1);
    view->showTab(InsightsPageView::Tab::usage);
    QApplication::processEvents();
    banner = findView<MilestoneMomentBanner>(view.get(), "milestoneMoment");
    ASSERT_TRUE(banner);
    banner->doneButton()->click();
    EXPECT_EQ(dones, 1);

    // The milestone is still pending in this state and only the history is empty, so what keeps
    // the banner away is the snapshot and not a cleared milestone.
    state.snapshot = InsightsSnapshot::empty(DayKey{2026, 3, 14});
    view->setState(state);
    QApplication::processEvents();
    EXPECT_FALSE(findView<MilestoneMomentBanner>(view.get(), "milestoneMoment")) << "no banner over an empty history";
}

// A milestone that arrives on a page on screen comes in from its top edge as
// it fades in; acknowledged, it goes back out the same way and is gone. Under
// Reduce Motion it only fades.
TEST_F(InsightsPageViewTest, TheMilestoneMomentComesInAndGoesOutMoving) {
    for (bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion);
        ViewEnvironment environment;
        environment.reduceMotion = reduceMotion;
        auto view = page(yearState(), environment);
        // The page is settled without a milestone first. The banner then arrives on a page already
        // on screen, which is the case that moves.
        settle(*view);
        InsightsPageState withMoment = yearState();
        withMoment.pendingMilestone = Milestone{Milestone::Kind::words, 10000};
        view->setState(withMoment);
        QApplication::processEvents();
        // A QPointer turns null when its widget is deleted. The end of the test needs that: it has
        // to tell a banner that is leaving from one that is gone without touching freed memory.
        QPointer<MilestoneMomentBanner> banner = findView<MilestoneMomentBanner>(view.get(), "milestoneMoment");
        ASSERT_TRUE(banner);
        EXPECT_LT(banner->presence(), 0.5) << "it comes in, not at once";
        // The height limit is what slides the banner in: while it enters, its maximum height is
        // below the height it wants. Under Reduce Motion only its presence changes, so the limit
        // is not checked there.
        if (!reduceMotion) {
            EXPECT_LT(banner->maximumHeight(), banner->sizeHint().height());
        }
        banner->finishMoving();
        QApplication::processEvents();
        EXPECT_EQ(banner->presence(), 1);
        // Once it is in, the height limit is lifted altogether. A limit left at the height of that
        // moment would cut the text off if a narrower page wrapped it onto more lines.
        EXPECT_EQ(banner->maximumHeight(), QWIDGETSIZE_MAX);

        view->setState(yearState());
        QApplication::processEvents();
        // The leaving banner can no longer be found under its name, although the widget is still
        // alive. A lookup therefore never takes a banner on its way out for a current one, and its
        // button is disabled so that it can't be acknowledged twice.
        EXPECT_FALSE(findView<MilestoneMomentBanner>(view.get(), "milestoneMoment"));
        ASSERT_TRUE(banner) << "it leaves moving, not at once";
        EXPECT_TRUE(banner->isLeaving());
        EXPECT_FALSE(banner->doneButton()->isEnabled());
        banner->finishMoving();
        // A widget given up with deleteLater() waits for a DeferredDelete event, which
        // processEvents() does not deliver outside a running event loop. Sending these events by
        // hand makes the deletion happen before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(banner) << "gone once it is out";
    }
}

TEST_F(InsightsPageViewTest, TheVoiceTabCountsUpToItsCardThenShowsIt) {
    InsightsPageState state;
    state.hasLoaded = true;
    state.snapshot = InsightsSnapshot::empty(DayKey{2026, 3, 14});
    // One word short of the 2,000 that unlock the card: 1,999 of 2,000 is 99.95 percent, which
    // rounding would turn into 100 while a word is still missing. The description and the
    // accessible value must both say 99.
    state.snapshot.totalWords = 1999;
    state.snapshot.totalDictations = 100;
    ViewEnvironment english;
    // The locale is fixed because the expected sentence groups its thousands with a comma.
    english.locale = "en_US";
    auto view = page(state, english);
    view->showTab(InsightsPageView::Tab::voice);
    auto* bar = view->findChild<QProgressBar*>("voiceProgressBar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->accessibleDescription(), "99 percent") << "cut, not rounded";
    QAccessibleInterface* barAccess = QAccessible::queryAccessibleInterface(bar);
    ASSERT_TRUE(barAccess && barAccess->valueInterface());
    EXPECT_EQ(barAccess->valueInterface()->currentValue().toDouble(), 99);
    EXPECT_EQ(barAccess->valueInterface()->maximumValue().toDouble(), 100);
    EXPECT_TRUE(shows(view.get(), "Your voice card unlocks at 2,000 words. You have 1,999. 1 to go."));

    state = yearState();
    state.voiceProfile = nightOwl();
    state.voiceSummary = "You dictate mostly into Firefox, in the morning.";
    state.voiceSummaryIsFromModel = true;
    // The page stays on the voice tab when the new state comes, so the card takes the place of the
    // progress bar without another call to showTab().
    view->setState(state);
    QApplication::processEvents();
    EXPECT_TRUE(view->findChild<QWidget*>("yourVoiceCard"));
    EXPECT_TRUE(shows(view.get(), "You dictate mostly into Firefox, in the morning."));
    EXPECT_TRUE(shows(view.get(), "Written on this computer."));
    EXPECT_TRUE(view->findChild<QWidget*>("catchphraseCard"));
    // The three facts beside the catchphrase are fact tiles, read as "label: value".
    std::vector<std::string> facts;
    for (const QWidget* tile : view->findChildren<QWidget*>("factTile"))
        if (dynamic_cast<const FactTile*>(tile)) facts.push_back(tile->accessibleName().toStdString());
    // The number is asserted before the entries are read by index. The order matters as well: the
    // tiles are expected in the order used word, corrected word, peak.
    ASSERT_EQ(facts.size(), 3u);
    EXPECT_TRUE(facts[0].starts_with("Most used word: ")) << facts[0];
    EXPECT_TRUE(facts[1].starts_with("Most corrected word: ")) << facts[1];
    EXPECT_TRUE(facts[2].starts_with("Peak time and place: ")) << facts[2];
    keep(*view, "insights-voice.png");
}

// The counts of the voice tab's word tiles are written with "times" also
// for one.
TEST_F(InsightsPageViewTest, TheWordTilesCountTimesAlsoForOne) {
    struct Row {
        const char* name;
        std::int64_t count;
        const char* used;
        const char* corrected;
    };
    // clang-format off
    const Row rows[] = {
        {"one",      1,    "1 times",     "corrected 1 times"},
        {"many",     41,   "41 times",    "corrected 41 times"},
        {"grouped",  1250, "1,250 times", "corrected 1,250 times"},
    };
    // clang-format on
    ViewEnvironment english;
    english.locale = "en_US";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        InsightsPageState state = yearState();
        // The two counts are set directly on the snapshot, so that each tile shows exactly the
        // row's number. The wording does not change for one, "1 times", unlike the catchphrase
        // card, which says "Said once".
        state.snapshot.mostUsedWord = WordCount{"really", row.count};
        state.snapshot.mostCorrectedWord = WordCount{"teh", row.count};
        auto view = page(state, english);
        view->showTab(InsightsPageView::Tab::voice);
        QApplication::processEvents();
        EXPECT_TRUE(shows(view.get(), QString::fromLatin1(row.used)));
        EXPECT_TRUE(shows(view.get(), QString::fromLatin1(row.corrected)));
    }
}

// The tabs are stored and compared by their raw values.
TEST(InsightsTab, RawValuesAndSegmentLabels) {
    using Tab = InsightsPageView::Tab;
    // The array fixes the order of the cases as well as their number.
    EXPECT_EQ(allCases<Tab>(), (std::array{Tab::usage, Tab::voice}));
    EXPECT_EQ(rawValue(Tab::usage), "usage");
    EXPECT_EQ(rawValue(Tab::voice), "voice");
    EXPECT_EQ(fromRawValue<Tab>("usage"), Tab::usage);
    EXPECT_EQ(fromRawValue<Tab>("voice"), Tab::voice);
    // Reading a raw value back is exact: another case, a trailing space or the label shown on the
    // segment gives no tab.
    for (const char* other : {"Usage", "usage ", "", "Your usage"}) EXPECT_EQ(fromRawValue<Tab>(other), std::nullopt);
    EXPECT_STREQ(InsightsPageView::segmentLabel(Tab::usage), "Your usage");
    EXPECT_STREQ(InsightsPageView::segmentLabel(Tab::voice), "Your voice");
}

// Every "All time" row stands its label and its value on one text baseline,
// though the value is set larger; the voice tab's bar is drawn in the brand's
// graphic colour.
TEST_F(InsightsPageViewTest, TheAllTimeRowsShareABaselineAndTheVoiceBarIsBrandColoured) {
    auto view = page(yearState());
    settle(*view);
    auto* allTime = view->findChild<QWidget*>("allTime");
    ASSERT_TRUE(allTime);
    int rows = 0;
    for (QWidget* row : allTime->findChildren<QWidget*>("figureRow")) {
        std::vector<TextBlock*> blocks;
        for (QWidget* child : row->findChildren<QWidget*>())
            if (auto* block = dynamic_cast<TextBlock*>(child)) blocks.push_back(block);
        ASSERT_EQ(blocks.size(), 2u);
        ++rows;
        SCOPED_TRACE(blocks[0]->text().toStdString());
        // Two texts of the same height would share a baseline by merely being placed at the same
        // y. The differing heights make sure that the layout had to align them.
        ASSERT_NE(blocks[0]->height(), blocks[1]->height()) << "two sizes of text, or the test proves nothing";
        // A block's y is its place within the row, and firstBaseline() is measured from the
        // block's own top, so their sum is comparable between the two blocks of a row.
        const auto baseline = [&](TextBlock* block) { return block->y() + block->firstBaseline(); };
        EXPECT_NEAR(baseline(blocks[0]), baseline(blocks[1]), 1.0);
        EXPECT_NEAR(blocks[1]->x() + blocks[1]->width(), row->width(), 1) << "the value at the trailing edge";
    }
    // Guards the loop: if the rows lost their object name, it would run zero times and every check
    // inside it would pass unseen.
    EXPECT_GE(rows, 5);

    InsightsPageState few;
    few.hasLoaded = true;
    few.snapshot = InsightsSnapshot::empty(DayKey{2026, 3, 14});
    // Half of the 2,000 words, so the bar is filled to its middle. On a bar 400 wide the fill ends
    // at 200: the pixel at 100 lies well within it and the one at 300 well within the track.
    few.snapshot.totalWords = 1000;
    few.snapshot.totalDictations = 40;
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        ViewEnvironment environment;
        environment.colorScheme = scheme;
        auto voice = page(few, environment);
        voice->showTab(InsightsPageView::Tab::voice);
        settle(*voice);
        auto* bar = voice->findChild<QProgressBar*>("voiceProgressBar");
        ASSERT_TRUE(bar);
        const QImage image = bar->grab().toImage();
        const QColor drawn = image.pixelColor(bar->width() / 4, bar->height() / 2);
        const QColor brand = Painting::resolve(ColorToken::brandGraphic, environment);
        SCOPED_TRACE(drawn.name().toStdString() + " against " + brand.name().toStdString());
        EXPECT_EQ(drawn.rgb(), brand.rgb());
        const QColor rest = image.pixelColor(bar->width() * 3 / 4, bar->height() / 2);
        // Lightness runs from 0 to 255, and the track may differ from the page's ground by less
        // than 40 of it. The comparison is made in both appearances, so a track of one fixed
        // colour would fail in one of them.
        EXPECT_LT(std::abs(rest.lightness() - Painting::resolve(ColorToken::windowBackground, environment).lightness()),
                  40)
            << "the track is quiet on the page's ground, not a light groove";
    }
}

// The tab control is drawn in the page's appearance: dark in dark mode,
// with the chosen segment's title in the light ink.
TEST_F(InsightsPageViewTest, TheTabControlFollowsTheAppearance) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        SCOPED_TRACE(scheme == ColorScheme::dark ? "dark" : "light");
        ViewEnvironment environment;
        environment.colorScheme = scheme;
        auto view = page(yearState(), environment);
        auto* usage = view->findChild<QAbstractButton*>("tabUsage");
        auto* voice = view->findChild<QAbstractButton*>("tabVoice");
        ASSERT_TRUE(usage && voice);
        EXPECT_TRUE(usage->isChecked());
        EXPECT_LE(usage->parentWidget()->width(), 300);
        QAccessibleInterface* control = QAccessible::queryAccessibleInterface(usage->parentWidget());
        ASSERT_TRUE(control);
        // The parent of the two buttons is the control itself: a group named "Insights" that holds
        // each segment exactly once as an element of its own.
        EXPECT_EQ(control->role(), QAccessible::Grouping);
        EXPECT_EQ(control->text(QAccessible::Name), "Insights");
        const std::vector<QObject*> segments = testing::accessibleElements(usage->parentWidget());
        EXPECT_EQ(std::count(segments.begin(), segments.end(), usage), 1);
        EXPECT_EQ(std::count(segments.begin(), segments.end(), voice), 1);
        const QColor ground = Painting::resolve(ColorToken::windowBackground, environment);
        for (QAbstractButton* button : {usage, voice}) {
            // The picture is taken from the page and cut to the button, not from the button alone.
            // Where a segment is see-through, the image then holds what a user sees behind it.
            const QImage image = view->grab(QRect(button->mapTo(view.get(), QPoint(0, 0)), button->size())).toImage();
            // Just inside the segment, clear of its title.
            const QColor edge = image.pixelColor(5, image.height() / 2);
            EXPECT_LT(std::abs(edge.lightness() - ground.lightness()), 60) << button->objectName().toStdString();
        }
    }
}

// The share sheet follows the content's identity: sharing the same streak
// again keeps the open panel, another share replaces it.
TEST_F(InsightsPageViewTest, TheShareSheetFollowsTheContentsIdentity) {
    auto view = page(yearState());
    view->share(ShareCardContent::streak(12));
    QApplication::processEvents();
    QPointer<StreakSharePanel> first = view->sharePanel();
    ASSERT_TRUE(first);
    // Asking again with equal content must give back the same panel object. A new panel would
    // close the one the user is working in.
    view->share(ShareCardContent::streak(12));
    EXPECT_EQ(view->sharePanel(), first.data());
    view->share(ShareCardContent::streak(13));
    // Has to be asserted before the comparison: when the first panel is deleted, its QPointer is
    // null, and "not equal to null" alone would say little about the new panel.
    ASSERT_TRUE(view->sharePanel());
    EXPECT_NE(view->sharePanel(), first.data());
    EXPECT_EQ(view->sharePanel()->content().id(), "streak-13");
    view->sharePanel()->close();
    QApplication::processEvents();
}

// The stepper moves only by its steps: a typed value off them is not taken.
TEST_F(InsightsPageViewTest, TheBaselineStepperTakesNoTypedValue) {
    auto view = page(yearState());
    auto* stepper = view->findChild<QSpinBox*>("typingBaseline");
    ASSERT_TRUE(stepper);
    // Goes through the steps of a user editing the number: to the end, one digit away, two typed,
    // Return. A field that took typing would end at something other than 40, or would at least
    // have sent a value to the action.
    stepper->setFocus();
    QTest::keyClick(stepper, Qt::Key_End);
    QTest::keyClick(stepper, Qt::Key_Backspace);
    QTest::keyClicks(stepper, "42");
    QTest::keyClick(stepper, Qt::Key_Return);
    EXPECT_EQ(stepper->value(), 40);
    EXPECT_EQ(baseline, 0) << "nothing was set";
    QTest::keyClick(stepper, Qt::Key_Up);
    EXPECT_EQ(baseline, 45);
    QTest::keyClick(stepper, Qt::Key_Down);
    QTest::keyClick(stepper, Qt::Key_Down);
    // The steps start from the value reached before: 45, then 40, then 35. Each one calls the
    // action, and the fixture keeps the last.
    EXPECT_EQ(baseline, 35);
}

// The voice card's three states: no summary yet, a summary being written
// and one written (by the numbers or by the model).
TEST_F(InsightsPageViewTest, TheVoiceCardShowsItsSummaryWhereItCameFromAndAProgressRowWhileWriting) {
    struct Row {
        const char* name;
        std::optional<VoiceCardSummary> summary;
        bool generating;
        const char* text; // none: the progress row
        const char* provenance;
        const char* symbol;
        const char* button;
    };
    // The rows below keep bare pointers into these strings, so each one has to be a named local
    // that outlives the table. A c_str() taken from the temporary profile would dangle.
    const std::string description = nightOwl().description;
    const VoiceCardSummary fromNumbers{"You dictate into four apps, mostly Firefox.", false};
    const VoiceCardSummary fromModel{"You dictate late, and mostly into Firefox.", true};
    // clang-format off
    const Row rows[] = {
        {"noSummary",               std::nullopt, false, description.c_str(),       "Written from your numbers.", "number",              "Write it"},
        {"templateSummary",         fromNumbers,  false, fromNumbers.text.c_str(),  "Written from your numbers.", "number",              "Write it again"},
        {"modelSummary",            fromModel,    false, fromModel.text.c_str(),    "Written on this computer.",  "lock.laptopcomputer", "Write it again"},
        {"writingTheFirst",         std::nullopt, true,  nullptr,                   "Written from your numbers.", "number",              "Write it"},
        {"writingOverAModelSummary", fromModel,   true,  nullptr,                   "Written on this computer.",  "lock.laptopcomputer", "Write it again"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int writes = 0;
        // The write callback counts into a variable of this round, so each row begins at zero. The
        // summary and the flag that it is being written are independent of each other, which is
        // why the table has rows with both.
        YourVoiceCard card(nightOwl(), row.summary, row.generating, [&writes] { ++writes; }, {});
        card.resize(720, card.sizeHint().height());
        card.show();
        QApplication::processEvents();
        EXPECT_TRUE(shows(&card, "Your voice"));
        EXPECT_TRUE(shows(&card, "Night Owl"));
        EXPECT_TRUE(shows(&card, "Most of your words come after 10 in the evening."));
        auto* about = card.findChild<QWidget*>("voiceHeader");
        ASSERT_TRUE(about);
        EXPECT_EQ(about->accessibleName(), "Your voice: Night Owl. Most of your words come after 10 in the evening.");
        if (row.text) {
            ASSERT_TRUE(card.summaryText());
            EXPECT_EQ(card.summaryText()->text().toStdString(), row.text);
            EXPECT_FALSE(card.progressRow());
        } else {
            // While a summary is being written, the old text gives way even if there is one. The
            // line that says where the summary came from and the button's title still follow the
            // old summary, so they don't jump until the new one is there.
            EXPECT_FALSE(card.summaryText()) << "the progress row replaces the text";
            ASSERT_TRUE(card.progressRow());
            EXPECT_TRUE(shows(card.progressRow(), "Writing it now…"));
            if (row.summary) {
                EXPECT_FALSE(shows(&card, QString::fromStdString(row.summary->text)));
            }
        }
        EXPECT_TRUE(shows(&card, row.provenance));
        EXPECT_EQ(YourVoiceCardText::provenanceSymbol(row.summary), row.symbol);
        EXPECT_TRUE(SymbolImage::exists(row.symbol));
        ASSERT_TRUE(card.writeButton());
        // The title is asked of the button's own type.
        auto* write = dynamic_cast<EditorialButton*>(card.writeButton());
        ASSERT_TRUE(write);
        EXPECT_EQ(write->title().toStdString(), row.button);
        EXPECT_EQ(card.writeButton()->isEnabled(), !row.generating);
        card.writeButton()->click();
        // click() on a disabled button does nothing, so the count stays 0 while a summary is being
        // written and a second run can't be started over the first.
        EXPECT_EQ(writes, row.generating ? 0 : 1);
        keep(card, (std::string("voice-card-") + row.name + ".png").c_str());
    }
}

// The summary's lines run to the reading measure at every reading scale:
// 65 half-ems of its font (14 points at scale 1, never below 11), so a line
// holds about 65 characters and no more.
TEST_F(InsightsPageViewTest, TheVoiceSummaryRunsToTheReadingMeasure) {
    // clang-format off
    struct Row { double scale; int measure; };
    // Half an em is half the font size. At scale 1 that is 65 × 7 = 455; at 1.5 the font is 21 and
    // 65 × 10.5 = 682.5 is rounded up to 683; at 0.5 the font would be 7, the floor makes it 11,
    // and 65 × 5.5 = 357.5 gives 358.
    const Row rows[] = {{1.0, 455}, {1.5, 683}, {0.5, 358}};
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scale);
        ViewEnvironment environment;
        environment.readingScale = row.scale;
        const YourVoiceCard card(nightOwl(), std::nullopt, false, {}, environment);
        ASSERT_TRUE(card.summaryText());
        EXPECT_EQ(card.summaryText()->maximumWidth(), row.measure);
    }
}

// The persona's mark is the 96-point emblem of the persona's symbol, and it
// bounces each time the card comes on screen.
TEST_F(InsightsPageViewTest, ThePersonaMarkBouncesOnEveryAppearanceOfTheCard) {
    YourVoiceCard card(nightOwl(), std::nullopt, false, {}, {});
    ASSERT_TRUE(card.mark());
    EXPECT_DOUBLE_EQ(card.mark()->metrics().disc, 96);
    // Building the card does not count as an appearance; the first show does.
    EXPECT_EQ(card.bounce(), 0);
    card.show();
    QApplication::processEvents();
    EXPECT_EQ(card.bounce(), 1);
    EXPECT_TRUE(card.mark()->isBouncing());
    // The first bounce is brought to its end before the card is hidden, so the movement seen after
    // the second show can only come from that show.
    card.mark()->finishAnimations();
    card.hide();
    card.show();
    QApplication::processEvents();
    EXPECT_EQ(card.bounce(), 2);
    EXPECT_TRUE(card.mark()->isBouncing());
}

TEST_F(InsightsPageViewTest, TheCatchphraseCardQuotesThePhraseAndSaysHowOftenItWasSaid) {
    struct Row {
        const char* name;
        std::optional<PhraseCount> phrase;
        const char* quote;
        const char* count;
        const char* spoken;
    };
    ViewEnvironment english;
    english.locale = "en_US";
    // clang-format off
    const Row rows[] = {
        {"once",     PhraseCount{"sounds good", 1},    "\u201Csounds good\u201D", "Said once",         "Catchphrase: sounds good. Said once"},
        {"grouped",  PhraseCount{"let me know", 1200}, "\u201Clet me know\u201D", "Said 1,200 times",  "Catchphrase: let me know. Said 1,200 times"},
        {"noPhrase", std::nullopt,                     nullptr,                     nullptr,
         "Catchphrase: No phrase has turned up three times yet."},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CatchphraseCard card(row.phrase, english);
        card.resize(320, card.sizeHint().height());
        card.show();
        QApplication::processEvents();
        EXPECT_TRUE(shows(&card, "Catchphrase"));
        // A row without a quote stands for a missing phrase, and then the card shows its
        // explanation in place of both the quote and the count.
        if (row.quote) {
            EXPECT_TRUE(shows(&card, QString::fromUtf8(row.quote)));
            EXPECT_TRUE(shows(&card, row.count));
        } else {
            EXPECT_TRUE(shows(&card, "No phrase has turned up three times yet."));
        }
        EXPECT_EQ(card.accessibleName().toStdString(), row.spoken);
        EXPECT_GE(card.height(), 96);
    }
}

// A screen reader hears the voice card's header, the catchphrase card and a
// fact tile each as one element by its label, not their texts once more.
TEST_F(InsightsPageViewTest, TheVoiceCardsHeaderAndTheSmallCardsAreReadAsOneElement) {
    YourVoiceCard card(nightOwl(), std::nullopt, false, [] {}, {});
    CatchphraseCard catchphrase(PhraseCount{"sounds good", 1}, {});
    FactTile tile({"Most used word", "actually", std::nullopt}, {});
    const struct {
        const char* name;
        QWidget* widget;
        std::string spoken;
    } rows[] = {
        {"voiceHeader", card.findChild<QWidget*>("voiceHeader"),
         "Your voice: Night Owl. Most of your words come after 10 in the evening."},
        {"catchphrase", &catchphrase, "Catchphrase: sounds good. Said once"},
        {"factTile", &tile, "Most used word: actually"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(row.widget);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(row.widget);
        ASSERT_TRUE(read);
        // No children means that the texts inside are not offered a second time. The element's own
        // name carries all of them in one sentence.
        EXPECT_EQ(read->childCount(), 0);
        EXPECT_EQ(read->text(QAccessible::Name).toStdString(), row.spoken);
    }
}

// On a page of a year's use, the hero's streak block and goal row and the
// speed card are each read as one element by their labels; the goal ring,
// the flame, the gauge, the milestone's mark and the persona mark are
// drawings no screen reader meets, and the share stamp is still a button.
TEST_F(InsightsPageViewTest, TheRingsTheGaugeAndTheMarksAreNoElements) {
    // A second snapshot from the same fixed input equals the one the page got, so the goal row's
    // sentence can be worked out here, apart from the page.
    const InsightsSnapshot s = yearSnapshot();
    InsightsPageState state = yearState();
    state.pendingMilestone = Milestone{Milestone::Kind::streak, 30};
    auto view = page(state);
    settle(*view);
    auto* hero = findView<InsightsHeroView>(view.get(), "insightsHero");
    ASSERT_TRUE(hero);
    ASSERT_TRUE(hero->findChild<QWidget*>("streakFlame")) << "a year of use has a streak";
    YourVoiceCard voice(nightOwl(), std::nullopt, false, [] {}, {});
    voice.show();
    QApplication::processEvents();

    std::vector<QObject*> elements = testing::accessibleElements(view.get());
    const std::vector<QObject*> voiceElements = testing::accessibleElements(&voice);
    // The page's and the voice card's elements go into one list, because the persona mark sits on
    // the card, which is built here on its own.
    elements.insert(elements.end(), voiceElements.begin(), voiceElements.end());
    const auto isElement = [&](QObject* object) {
        return std::find(elements.begin(), elements.end(), object) != elements.end();
    };
    std::vector<std::pair<std::string, QObject*>> drawings;
    for (QWidget* widget : view->findChildren<QWidget*>()) {
        if (dynamic_cast<GoalRing*>(widget)) drawings.emplace_back("goal ring", widget);
        if (dynamic_cast<GoalRingView*>(widget)) drawings.emplace_back("ring drawing", widget);
        if (dynamic_cast<HalfRingGauge*>(widget)) drawings.emplace_back("gauge", widget);
        if (dynamic_cast<StreakFlame*>(widget)) drawings.emplace_back("flame", widget);
        if (dynamic_cast<MilestoneMomentMark*>(widget)) drawings.emplace_back("milestone mark", widget);
    }
    drawings.emplace_back("persona mark", voice.findChild<QWidget*>("personaMark"));
    // A loop over an empty list would pass unseen, so a least number of drawings is asked for
    // first. The persona mark is added without a check of its own, and the assertion in the loop
    // catches it if it was not found.
    ASSERT_GE(drawings.size(), 6u);
    for (const auto& [name, object] : drawings) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(object);
        EXPECT_FALSE(isElement(object));
    }

    const struct {
        const char* name;
        QWidget* widget;
        std::string spoken;
    } blocks[] = {
        {"goal row", hero->findChild<QWidget*>("goalRow"),
         InsightsWording::goalRowSpokenSummary(s.facts, false, ViewEnvironment{}.locale)},
        {"streak block", hero->findChild<QWidget*>("streakBlock"), ""},
        {"speed card", view->findChild<QWidget*>("speedCard"), ""},
    };
    for (const auto& block : blocks) {
        SCOPED_TRACE(block.name);
        ASSERT_TRUE(block.widget);
        EXPECT_TRUE(isElement(block.widget));
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(block.widget);
        EXPECT_EQ(read->childCount(), 0) << "its texts and drawings are not read again";
        EXPECT_FALSE(read->text(QAccessible::Name).isEmpty());
        // The goal row is compared word for word with the wording's own summary. For the other
        // blocks it is enough that they have some name and no children.
        if (!block.spoken.empty()) {
            EXPECT_EQ(read->text(QAccessible::Name).toStdString(), block.spoken);
        }
    }
    EXPECT_TRUE(isElement(view->findChild<QWidget*>("shareStreak"))) << "the share stamp is still a button";
}

TEST_F(InsightsPageViewTest, ScreenshotsInDarkAndNarrow) {
    ViewEnvironment dark;
    dark.colorScheme = ColorScheme::dark;
    auto wide = page(yearState(), dark, {1000, 900});
    keep(*wide, "insights-dark-wide.png");
    auto narrow = page(yearState(), {}, {560, 1000});
    auto* hero = findView<InsightsHeroView>(narrow.get(), "insightsHero");
    ASSERT_TRUE(hero);
    // At 560 the hero has to be in its stacked form before the picture is kept, or the narrow
    // screenshots would show the wrong layout.
    EXPECT_FALSE(hero->isWide()) << "a narrow page stacks the hero's columns";
    keep(*narrow, "insights-light-narrow.png");
    auto narrowDark = page(yearState(), dark, {560, 1000});
    keep(*narrowDark, "insights-dark-narrow.png");
}

// The page as wide as the main window leaves it at its smallest size (960
// less the 190 of the sidebar) and somewhat wider: the hero lays its columns
// side by side after the heat map first showed at the page's full width, and
// today's square stays in view, not cut off at the map's right edge.
TEST_F(InsightsPageViewTest, TodaysSquareStaysInViewWhenTheHeroLaysItsColumnsOutAgain) {
    for (int width : {770, 820, 1080}) {
        SCOPED_TRACE(width);
        auto view = page(yearState(), {}, {width, 900});
        settle(*view);
        StreakHeatmapGrid* grid = nullptr;
        for (QWidget* w : view->findChildren<QWidget*>())
            if (auto* found = dynamic_cast<StreakHeatmapGrid*>(w); found && found->isVisible()) grid = found;
        ASSERT_TRUE(grid);
        ASSERT_FALSE(grid->dayCells().empty());
        // The cells are in the order of the days, so the last one is today.
        QWidget* today = grid->dayCells().back();
        // visibleRegion() leaves out what the parents clip away. If its bounds are as large as the
        // cell, no edge is cut off; the check below says the same in the scroller's own
        // coordinates.
        EXPECT_EQ(today->visibleRegion().boundingRect().size(), today->size()) << "today's square is cut off";
        const QRect inScroller(today->mapTo(grid->scroller(), QPoint(0, 0)), today->size());
        EXPECT_TRUE(grid->scroller()->rect().contains(inScroller));
    }
}

// The hero's columns stand side by side only while the whole heat map fits
// beside the goal column: one point narrower, they stack and the map shows
// every week without scrolling.
TEST_F(InsightsPageViewTest, TheHeroStandsSideBySideOnlyWhileTheWholeHeatMapFits) {
    const InsightsSnapshot s = yearSnapshot();
    InsightsHeroView hero(s.facts, false, heatmapDays(s, {}), {}, {});
    hero.show();
    // The hero names its own threshold, so the test follows it when fonts or columns change. The
    // two widths tried lie on either side of it.
    const int wide = hero.wideWidth();
    for (int width : {wide, wide - 1}) {
        SCOPED_TRACE(width);
        hero.resize(width, 700);
        QApplication::processEvents();
        // The second, one point taller resize makes the hero lay itself out once more at the same
        // width. Its choice has to hold then too, and not flip back after its columns have moved.
        hero.resize(width, 701);
        QApplication::processEvents();
        EXPECT_EQ(hero.isWide(), width == wide);
        auto* grid = firstOf<StreakHeatmapGrid>(&hero);
        ASSERT_TRUE(grid);
        EXPECT_FALSE(grid->scroller()->isScrolling()) << "the heat map is cut down to a scroll";
    }
}

// The heat map's columns are calendar weeks from Sunday: this week's column
// holds Sunday to Saturday of the week of today, in that order, with the days
// still to come left empty.
TEST_F(InsightsPageViewTest, TheHeatMapsWeeksRunFromSunday) {
    const InsightsSnapshot s = yearSnapshot();
    InsightsHeroView hero(s.facts, false, heatmapDays(s, {}), {}, {});
    auto* grid = firstOf<StreakHeatmapGrid>(&hero);
    ASSERT_TRUE(grid);
    ASSERT_FALSE(grid->columns().empty());
    const HeatmapGridLayout::Column& thisWeek = grid->columns().back();
    const DayKey today = s.facts.streak.today;
    const Calendar& calendar = dayWalkCalendar();
    // The 1 makes the week begin on Sunday. 2026-03-14 is a Saturday, so this gives 8 March, and
    // slot 0 of the column is the 8th and slot 6 the 14th.
    const DayKey sunday = DayKey::weekStart(calendar, 1, today);
    DayKey day = sunday;
    for (std::size_t i = 0; i < 7; ++i, day = day.next(calendar)) {
        SCOPED_TRACE(i);
        if (today < day) {
            EXPECT_FALSE(thisWeek[i]) << "a day still to come on the map";
            continue;
        }
        ASSERT_TRUE(thisWeek[i]);
        EXPECT_EQ(thisWeek[i]->day, day);
    }
}

// A page on screen that gets new figures rolls the digits of its streak title
// and its three stat figures from the ones it showed; a figure that stays
// the same stands still.
TEST_F(InsightsPageViewTest, NewFiguresRollTheirDigitsFromTheShownOnes) {
    auto view = page(yearState());
    settle(*view);
    // Finds the figure by name each time it is called, because the new state may bring new
    // widgets. For the same reason the old texts are copied as strings before the state is set.
    const auto block = [&](const char* name) { return dynamic_cast<TextBlock*>(view->findChild<QWidget*>(name)); };
    ASSERT_TRUE(block("streakTitle") && block("speedFigure") && block("totalWordsFigure") && block("fixesFigure"));
    const QString title = block("streakTitle")->text(), total = block("totalWordsFigure")->text(),
                  fixes = block("fixesFigure")->text(), speed = block("speedFigure")->text();
    InsightsPageState more = yearState();
    more.snapshot.facts.streak.current += 1;
    more.snapshot.totalWords += 120;
    more.snapshot.fixes.wordsCorrected += 3;
    view->setState(more);
    QApplication::processEvents();
    const std::pair<const char*, QString> rolled[] = {
        {"streakTitle", title}, {"totalWordsFigure", total}, {"fixesFigure", fixes}};
    for (const auto& [name, before] : rolled) {
        SCOPED_TRACE(name);
        TextBlock* figure = block(name);
        ASSERT_TRUE(figure);
        EXPECT_NE(figure->text(), before);
        // Read without settling first: a finished roll would no longer count as changing. The
        // previous text has to be the one that was on screen, so the digits roll from there and
        // not from nothing.
        EXPECT_TRUE(figure->isChanging());
        EXPECT_EQ(figure->previousText(), before);
    }
    EXPECT_EQ(block("speedFigure")->text(), speed);
    // The median speed was left alone, so its text is the same, and a page drawn anew must not
    // roll a figure that did not change.
    EXPECT_FALSE(block("speedFigure")->isChanging());
}

// Each week of the accuracy chart is a point of its own for a screen reader,
// named by its week and its rate rounded half away from zero, and stands at
// its week's place in time: a week without a rate leaves its gap.
TEST_F(InsightsPageViewTest, EachAccuracyPointIsReadOnItsOwnAndStandsAtItsWeek) {
    InsightsSnapshot s = InsightsSnapshot::empty(DayKey{2026, 3, 14});
    // 0.125 is 12.5 percent and is read as 13, which tells rounding half away from zero from
    // cutting. The week of 16 February has no rate, so four weeks give three marks.
    s.accuracy = {{DayKey{2026, 2, 2}, 20, 0.125},
                  {DayKey{2026, 2, 9}, 20, 0.1},
                  {DayKey{2026, 2, 16}, 3, std::nullopt},
                  {DayKey{2026, 2, 23}, 20, 0.05}};
    ViewEnvironment english;
    english.locale = "en_US";
    std::unique_ptr<QWidget> card(InsightsCards::accuracy(s, english));
    card->resize(500, 300);
    card->show();
    QApplication::processEvents();
    auto* chart = card->findChild<QWidget*>("accuracyChart");
    ASSERT_TRUE(chart);
    const QList<QWidget*> marks = chart->findChildren<QWidget*>("accuracyMark");
    ASSERT_EQ(marks.size(), 3);
    EXPECT_EQ(marks[0]->accessibleName(), "Week of Monday, February 2, 13 percent");
    EXPECT_EQ(marks[1]->accessibleName(), "Week of Monday, February 9, 10 percent");
    EXPECT_EQ(marks[2]->accessibleName(), "Week of Monday, February 23, 5 percent");
    QAccessibleInterface* chartAccess = QAccessible::queryAccessibleInterface(chart);
    ASSERT_TRUE(chartAccess);
    EXPECT_EQ(chartAccess->childCount(), 3);
    const double first = marks[0]->geometry().center().x(), second = marks[1]->geometry().center().x(),
                 last = marks[2]->geometry().center().x();
    // From the 2nd to the 9th is one week and from the 9th to the 23rd two, so with 100 pixels a
    // week the distances are 100 and 200. Marks spaced evenly by their index would give equal
    // distances and fail.
    EXPECT_NEAR(last - second, 2 * (second - first), 2) << "the week without a rate keeps its place";

    // The usual axes: the weeks' dates along the bottom.
    const QImage drawn = chart->grab().toImage();
    const auto inked = [&](QRect area) {
        int count = 0;
        // A pixel near the top edge, halfway across, stands for the ground, and whatever differs
        // from it clearly in lightness counts as ink. The strip checked is the lowest 16 rows,
        // where the dates are.
        const QColor ground = drawn.pixelColor(drawn.width() / 2, 1);
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qAbs(drawn.pixelColor(x, y).lightness() - ground.lightness()) > 40) ++count;
        return count;
    };
    const int w = drawn.width(), h = drawn.height();
    EXPECT_GT(inked(QRect(0, h - 16, w, 16)), 40) << "no dates along the bottom";
}

// The flame stands on the streak title's first baseline, as the letters beside it do.
TEST_F(InsightsPageViewTest, TheFlameStandsOnTheStreakTitlesBaseline) {
    for (int width : {770, 1080}) {
        SCOPED_TRACE(width);
        auto view = page(yearState(), {}, {width, 900});
        settle(*view);
        auto* row = view->findChild<QWidget*>("streakTitleRow");
        auto* flame = dynamic_cast<StreakFlame*>(view->findChild<QWidget*>("streakFlame"));
        auto* title = dynamic_cast<TextBlock*>(view->findChild<QWidget*>("streakTitle"));
        ASSERT_TRUE(row && flame && title);
        // Each baseline is the widget's top within the row plus the baseline's depth within the
        // widget. The flame is asked for its baseline at the height it really has.
        const double flameBaseline = flame->geometry().top() + flame->baselineAt(flame->height());
        const double titleBaseline = title->geometry().top() + title->firstBaseline();
        EXPECT_NEAR(flameBaseline, titleBaseline, 1);
        // Not centred: the 22-point flame is shorter than the title's line.
        EXPECT_GT(flame->geometry().top(), title->geometry().top() + (title->height() - flame->height()) / 2);
    }
}

TEST(StreakFlame, BouncesOnceADayAfterTheGoalIsMetAndNeverUnderReduceMotion) {
    testing::ensureApplication();
    StreakSummary streak = StreakSummary::empty(DayKey{2026, 3, 14});
    streak.current = 4;
    streak.todayTotals.dictations = 1;
    std::vector<std::string> asked;
    // Stands in for the store that remembers the days: it notes every question and says yes to the
    // first only. Two flames on the same day both ask, and just one of them may bounce.
    const auto claim = [&asked](const std::string& day) {
        asked.push_back(day);
        return asked.size() == 1;
    };
    StreakFlame first(streak, 22, std::nullopt, claim, {});
    first.show();
    StreakFlame second(streak, 22, std::nullopt, claim, {});
    second.show();
    EXPECT_EQ(asked, (std::vector<std::string>{"2026-03-14", "2026-03-14"}));
    EXPECT_EQ(first.bounces(), 1);
    EXPECT_EQ(second.bounces(), 0) << "the day's bounce was taken";

    ViewEnvironment calm;
    calm.reduceMotion = true;
    StreakFlame reduced(streak, 22, std::nullopt, claim, calm);
    reduced.show();
    // The number of questions stays at 2. Asking and then not bouncing would use up the day's
    // claim, and a flame shown later without Reduce Motion would stay still.
    EXPECT_EQ(asked.size(), 2u) << "under Reduce Motion the day is not claimed";
    streak.todayTotals.dictations = 0;
    StreakFlame unmet(streak, 22, std::nullopt, claim, {});
    unmet.show();
    EXPECT_EQ(asked.size(), 2u) << "no bounce before the goal is met";
}

// A tinted flame is drawn in its tint; without one it takes the quiet primary ink.
TEST(StreakFlame, DrawsInItsTintOrElseTheQuietPrimaryInk) {
    testing::ensureApplication();
    StreakSummary streak = StreakSummary::empty(DayKey{2026, 3, 14});
    streak.current = 4;
    const auto inkOf = [](QWidget& flame) {
        QImage image(flame.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Renders with the children flag alone, which leaves out the window background. What is
        // opaque in the image is then the flame's own drawing, on a transparent ground.
        flame.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        // The most opaque pixel is the symbol's body.
        QColor best(Qt::transparent);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).alpha() > best.alpha()) best = image.pixelColor(x, y);
        // pixelColor() undoes the premultiplied alpha, so the red and green values read from it
        // are those of the ink itself, also where the ink is not fully opaque.
        return best;
    };
    StreakFlame tinted(streak, 22, QColor(220, 40, 30), {}, {});
    const QColor red = inkOf(tinted);
    EXPECT_EQ(red.alpha(), 255);
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 60);
    StreakFlame plain(streak, 22, std::nullopt, {}, {});
    const QColor quiet = inkOf(plain);
    // Three quarters of 255 is 191.25, and the slack of 3 takes up rounding. The tinted flame
    // above is drawn at full opacity instead.
    EXPECT_NEAR(quiet.alpha(), 0.75 * 255, 3);
    EXPECT_LT(quiet.red(), 100) << "the dark primary ink, not a tint";
}

// clang-format off
struct FlowRow { const char* name; std::vector<QSizeF> sizes; double width; std::vector<QRectF> frames; QSizeF size; };
// All rows use a gap of 8 both ways. 50 + 8 + 52 is exactly 110 and still fits; 50 + 8 + 60 = 118
// does not, so the second child goes to y = 20 + 8 = 28. A child of 200 is narrowed to 110. In the
// last row the tallest child, 30, sets the next row at 38 and the height at 48.
const FlowRow kFlowRows[] = {
    {"nothing",        {},                     110, {},                                        {110, 0}},
    {"oneNarrow",      {{50, 20}},             110, {{0, 0, 50, 20}},                          {110, 20}},
    {"exactFit",       {{50, 20}, {52, 20}},   110, {{0, 0, 50, 20}, {58, 0, 52, 20}},         {110, 20}},
    {"wraps",          {{50, 20}, {60, 20}},   110, {{0, 0, 50, 20}, {0, 28, 60, 20}},         {110, 48}},
    {"tooWide",        {{50, 20}, {200, 30}},  110, {{0, 0, 50, 20}, {0, 28, 110, 30}},        {110, 58}},
    {"tallestRow",     {{40, 30}, {40, 10}, {80, 10}}, 110, {{0, 0, 40, 30}, {48, 0, 40, 10}, {0, 38, 80, 10}}, {110, 48}},
};
// clang-format on

TEST(CapsuleFlowLayout, PlacesChildrenInRowsThatWrap) {
    for (const FlowRow& row : kFlowRows) {
        SCOPED_TRACE(row.name);
        // The frames and the size are checked separately because they are separate functions that
        // must agree: the size's height is the bottom of the lowest frame, and its width is the
        // width offered, not the width used.
        EXPECT_EQ(CapsuleFlowLayout::frames(row.sizes, row.width, 8, 8), row.frames);
        EXPECT_EQ(CapsuleFlowLayout::sizeThatFits(row.sizes, row.width, 8, 8), row.size);
    }
    // With no limit on the width there is no offered width to give back, so the size is that of
    // the children in one row, and 0 by 0 without any.
    const double unbounded = std::numeric_limits<double>::infinity();
    EXPECT_EQ(CapsuleFlowLayout::sizeThatFits({}, unbounded, 8, 8), QSizeF(0, 0));
    EXPECT_EQ(CapsuleFlowLayout::sizeThatFits({{50, 20}}, unbounded, 8, 8), QSizeF(50, 20));
}

TEST(InsightsDayLabel, RestDaysNeverMentionTheCount) {
    // The rest day has no dictations either, but it is called a rest day and not "no dictations",
    // and its place in the streak is added. The other two days show the singular for one and the
    // wording for none.
    InsightsDay rest{DayKey{2026, 3, 2}, 0, 0, HeatmapShade::empty, true, true};
    InsightsDay one{DayKey{2026, 3, 3}, 1, 10, HeatmapShade::light, false, false};
    InsightsDay none{DayKey{2026, 3, 4}, 0, 0, HeatmapShade::empty, false, false};
    EXPECT_EQ(insightsDayLabel(rest, "en_US"), "Monday, March 2, rest day, part of your current streak");
    EXPECT_EQ(insightsDayLabel(one, "en_US"), "Tuesday, March 3, 1 dictation");
    EXPECT_EQ(insightsDayLabel(none, "en_US"), "Wednesday, March 4, no dictations");
}

} // namespace
} // namespace quillotte
