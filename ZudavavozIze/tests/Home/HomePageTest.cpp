#include "ZudavavozIze/Home/HomePage.h"

#include "DictationCore/Calendar/Calendar.h"
#include "DictationUI/Editorial/EditorialPage.h"
#include "DictationUI/Editorial/EditorialStatStrip.h"
#include "DictationUI/Home/HomeHeroView.h"
#include "DictationUI/Home/HomeLeadCard.h"
#include "DictationUI/Home/HomePageView.h"
#include "DictationUI/Home/HomeTodayCard.h"
#include "DictationUI/Home/HomeTodayDictationsCard.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Pill/WaveformView.h"
#include "DictationUI/Teach/TeachInvitationModel.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Home/HomeModel.h"
#include "ZudavavozIze/Session/MicrophoneSilenceWatch.h"
#include "ZudavavozIze/Session/ViewCatchUp.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/tests/History/UnwritableHistoryBackend.h"
#include "ZudavavozIze/tests/Session/SessionHarness.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

#include <cstdlib>
#include <functional>
#include <map>

namespace quillotte {
namespace {

using A = HomeStatus::Action;
using H = HotkeyMonitorAvailability;

using testing::ensureApplication;

class HomePageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        services.model = std::make_shared<HomeModel>(nullptr, DailyGoal::dictations(3));
        services.settings = &settings;
        services.main = &scheduler.main();
        services.clock = &scheduler.continuousClock();
        services.now = [] { return Date::fromUnixSeconds(1773316800); };
        services.triggerProblem = [this] { return problem; };
        services.openSettingsFor = [this](A action) { opened.push_back(action); };
        services.openSetup = [this] { ++setups; };
        services.relaunch = [this] { relaunchedWithStep = settings.pendingSetupStepAfterRestart.get(); };
    }
    // The page for the problem, and a press of its headline's button.
    void pressHeadline(std::optional<H> trigger) {
        problem = trigger;
        std::unique_ptr<QWidget> page(HomePage::make(services));
        scheduler.runUntilIdle();
        auto* view = dynamic_cast<HomePageView*>(page.get());
        ASSERT_TRUE(view && view->hero() && view->hero()->actionButton());
        view->hero()->actionButton()->click();
        scheduler.runUntilIdle();
    }

    ManualScheduler scheduler;
    AppSettings settings{SettingsStore::inMemory()};
    HomePage::Services services;
    std::optional<H> problem;
    std::vector<A> opened;
    int setups = 0;
    std::optional<std::int64_t> relaunchedWithStep;
};

TEST_F(HomePageTest, ARestartFromTheHeadlineNeverReopensTheSetup) {
    settings.pendingSetupStepAfterRestart.set(3);
    pressHeadline(H::needsRestartToTypeIntoOtherApps());
    EXPECT_EQ(relaunchedWithStep, 0) << "the pending step is cleared before the relaunch";
}

TEST_F(HomePageTest, TheHeadlinesFixesAreTheShellsOwn) {
    pressHeadline(H::unavailable("no XInput2"));
    EXPECT_EQ(setups, 1);
    // Without a rights probe the requests cannot answer: the settings page opens.
    pressHeadline(H::missingInputMonitoringPermission());
    pressHeadline(H::missingAccessibilityPermission());
    EXPECT_EQ(opened, (std::vector<A>{A::turnOnInputMonitoring, A::turnOnAccessibility}));
}

// The guide's nod after a new dictation of the day lasts 0.5 s on the
// continuous clock, which runs on through a suspend.
TEST_F(HomePageTest, TheNodLastsHalfASecondOnTheContinuousClock) {
    std::unique_ptr<QWidget> page(HomePage::make(services));
    scheduler.runUntilIdle();
    auto* view = dynamic_cast<HomePageView*>(page.get());
    ASSERT_TRUE(view && view->state());
    ASSERT_FALSE(view->state()->status.needsAttention);
    for (const bool suspended : {false, true}) {
        SCOPED_TRACE(suspended ? "through a suspend" : "awake");
        HomePageState state = *view->state();
        state.todayDictationCount += 1;
        view->setState(state);
        ASSERT_TRUE(view->isNodding());
        if (suspended) {
            scheduler.suspend(milliseconds(500));
        } else {
            scheduler.advance(milliseconds(499));
            EXPECT_TRUE(view->isNodding());
            scheduler.advance(milliseconds(1));
        }
        EXPECT_FALSE(view->isNodding());
    }
}

TEST_F(HomePageTest, AModelWithoutHistoryShowsAFirstRunAtOnce) {
    std::unique_ptr<QWidget> page(HomePage::make(services));
    scheduler.runUntilIdle();
    auto* view = dynamic_cast<HomePageView*>(page.get());
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isFirstRun());
    EXPECT_FALSE(services.model->hasLoaded.get());
    settings.showsGuide.set(false);
    scheduler.runUntilIdle();
    EXPECT_FALSE(view->state()->showsGuide) << "the page follows the settings";
}

// The main window's home and the tray panel's are two pages over one set of
// services: the invitation one of them put up shows on the other, which
// may be opened later the same day.
TEST_F(HomePageTest, TheInvitationOnePagePutUpShowsOnTheOtherToo) {
    settings.hasCompletedOnboarding.set(true);
    services.invitation = HomePage::makeInvitation(settings);
    std::unique_ptr<QWidget> window(HomePage::make(services));
    scheduler.runUntilIdle();
    auto* first = dynamic_cast<HomePageView*>(window.get());
    ASSERT_TRUE(first && first->state());
    ASSERT_TRUE(first->state()->showsInvitation) << "a first showing";
    EXPECT_EQ(settings.teachInvitation.get().timesShown, 1);

    std::unique_ptr<QWidget> panel(HomePage::make(services));
    scheduler.runUntilIdle();
    auto* second = dynamic_cast<HomePageView*>(panel.get());
    ASSERT_TRUE(second && second->state());
    EXPECT_TRUE(second->state()->showsInvitation) << "the same card, not a second showing refused for today";
    EXPECT_EQ(settings.teachInvitation.get().timesShown, 1) << "counted once";

    services.invitation->dismiss();
    scheduler.runUntilIdle();
    EXPECT_FALSE(first->state()->showsInvitation);
    EXPECT_FALSE(second->state()->showsInvitation) << "declined on one page, gone from both";
}

// The page's services as the application gives them: following the
// harness's session, on its scheduler, at `now`.
HomePage::Services followingServices(SessionHarness& h, AppSettings& settings, std::shared_ptr<HomeModel> model,
                                     double now = 1773316800) {
    HomePage::Services services;
    services.model = std::move(model);
    services.settings = &settings;
    services.session = h.coordinator;
    services.main = &h.scheduler.main();
    services.clock = &h.scheduler.continuousClock();
    services.now = [now] { return Date::fromUnixSeconds(now); };
    return services;
}

// The session's stages run on the main thread: the page, which follows the
// session, draws nothing from the trigger's release until the text is in,
// and catches up after; a slow stage is shown all the same, a moment late.
TEST(HomePageFollowingTheSession, NothingIsDrawnWhileTheTextIsOnItsWay) {
    ensureApplication();
    SessionHarness h(/*ruleBasedCleanup=*/true);
    AppSettings settings{SettingsStore::inMemory()};
    std::unique_ptr<QWidget> page(
        HomePage::make(followingServices(h, settings, std::make_shared<HomeModel>(nullptr, DailyGoal::dictations(3)))));
    h.scheduler.runUntilIdle();
    auto* view = dynamic_cast<HomePageView*>(page.get());
    ASSERT_TRUE(view);

    std::vector<int> drawnAtInsert;
    h.paste->onInsert = [&](const std::string&) { drawnAtInsert.push_back(view->rebuildCount()); };
    h.speech->result.text = "the meeting is on tuesday";
    h.hold();
    ASSERT_TRUE(h.state().is<SessionState::Listening>());
    const int drawnAtKeyUp = view->rebuildCount();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
    EXPECT_EQ(drawnAtInsert, std::vector<int>{drawnAtKeyUp});
    EXPECT_GT(view->rebuildCount(), drawnAtKeyUp);

    // An engine that takes its time: the page shows that it writes.
    h.wait(seconds(5));
    h.speech->finishDelay = seconds(2);
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Transcribing>()) << caseName(h.state());
    const int drawnAfterKeyUp = view->rebuildCount();
    h.wait(ViewCatchUp::longestHold + milliseconds(10));
    EXPECT_GT(view->rebuildCount(), drawnAfterKeyUp);
    const auto* title = view->hero()->findChild<TextBlock*>("homeTitle");
    ASSERT_TRUE(title);
    EXPECT_TRUE(title->text().startsWith("Writing it down")) << title->text().toStdString();
}

// The stored dictations as the home page reads them, all of them today.
class TodaysHistory final : public testing::UnwritableHistoryBackend {
public:
    std::vector<DictationRecord> records; // newest first

    void add(const std::string& text, double at) {
        DictationRecord r;
        r.identifier = Uuid::random();
        r.createdAt = Date::fromUnixSeconds(at);
        r.dayKey = DayKey::make(r.createdAt, TimeZone::utc(), Calendar::gregorian(TimeZone::utc())).isoString();
        r.insertedText = text;
        r.insertedWordCount = std::int64_t(std::count(text.begin(), text.end(), ' ') + 1);
        r.wordsPerMinute = 140;
        r.targetBundleIdentifier = "org.xfce.mousepad";
        records.insert(records.begin(), r);
    }
    Result<std::vector<DictationRecord>> recentRecords(std::int64_t limit) override { return read(this, limit); }
    Result<std::vector<SessionSummary>> recentDictationStats(std::int64_t limit) override {
        return summaries(this, limit);
    }
    Result<DayDictationStats> dayStatistics(DayKey) override { return day(this); }

private:
    static Result<std::vector<DictationRecord>> read(TodaysHistory* self, std::int64_t limit) {
        co_return std::vector<DictationRecord>(self->records.begin(),
                                               self->records.begin() +
                                                   std::min<std::int64_t>(limit, std::int64_t(self->records.size())));
    }
    static Result<std::vector<SessionSummary>> summaries(TodaysHistory* self, std::int64_t) {
        std::vector<SessionSummary> out;
        for (auto r = self->records.rbegin(); r != self->records.rend(); ++r)
            out.push_back(SessionSummary::make(r->createdAt, TimeZone::utc(), r->targetBundleIdentifier,
                                               r->insertedWordCount, r->wordsPerMinute, 0, 0, false, 0, 0));
        co_return out;
    }
    static Result<DayDictationStats> day(TodaysHistory* self) {
        DayDictationStats stats;
        for (const DictationRecord& r : self->records) {
            ++stats.dictationCount;
            stats.insertedWordCount += r.insertedWordCount;
            stats.wordsPerMinute.push_back(r.wordsPerMinute);
        }
        co_return stats;
    }
};

// The texts the page shows now, each with what it reads.
std::map<const TextBlock*, QString> textsShown(const HomePageView& view) {
    std::map<const TextBlock*, QString> texts;
    // TextBlock has no meta-object of its own: a cast tells it from other widgets.
    for (const QWidget* widget : view.page()->findChildren<QWidget*>())
        if (const auto* text = dynamic_cast<const TextBlock*>(widget); text && text->isVisibleTo(view.page()))
            texts[text] = text->text();
    return texts;
}

bool isInside(const QObject* object, const QObject* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}

// A dictation changes on the page only what it changed: at key-down and at
// Done the headline's texts change in place, the text just typed takes the
// last dictation's card, and once the history is read again today's
// figures, the ring and the rest of today follow. The page is never built
// anew, and every other text keeps its layout.
TEST(HomePageFollowingTheSession, ADictationChangesOnlyWhatItChanged) {
    ensureApplication();
    SessionHarness h(/*ruleBasedCleanup=*/true);
    AppSettings settings{SettingsStore::inMemory()};
    const double now = 1773316800;
    auto history = std::make_shared<TodaysHistory>();
    history->add("Send the notes to the team.", now - 3600);
    history->add("The budget review moved to Friday.", now - 600);
    std::unique_ptr<QWidget> page(HomePage::make(followingServices(
        h, settings, std::make_shared<HomeModel>(history, DailyGoal::dictations(5), [] { return TimeZone::utc(); }),
        now)));
    page->resize(1000, 900);
    h.scheduler.runUntilIdle();
    auto* view = dynamic_cast<HomePageView*>(page.get());
    ASSERT_TRUE(view && view->leadCard() && view->todayCard() && view->todayDictations());
    const int builds = view->buildCount();
    HomeHeroView* const hero = view->hero();
    HomeTodayCard* const today = view->todayCard();
    const TextBlock* const title = hero->titleText();
    const TextBlock* const dictationsToday = today->cell(1)->numberText();
    const std::map<const TextBlock*, QString> idle = textsShown(*view);

    h.paste->onInsert = [&](const std::string& text) { history->add(text, now + 1); };
    h.speech->result.text = "the meeting is on tuesday";
    h.hold();
    ASSERT_TRUE(h.state().is<SessionState::Listening>());
    const std::map<const TextBlock*, QString> listening = textsShown(*view);
    EXPECT_EQ(view->buildCount(), builds) << "key-down builds nothing anew";
    std::vector<const TextBlock*> changed;
    for (const auto& [text, shown] : idle) {
        ASSERT_TRUE(listening.count(text)) << "made anew at key-down: " << shown.toStdString();
        if (listening.at(text) != shown) changed.push_back(text);
    }
    EXPECT_EQ(listening.size(), idle.size());
    for (const TextBlock* text : changed)
        EXPECT_TRUE(isInside(text, hero->findChild<QWidget*>("homeHeadline")))
            << "only the headline changes at key-down, not " << idle.at(text).toStdString();
    EXPECT_NE(title->text(), idle.at(title));

    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
    h.wait(seconds(1));
    ASSERT_EQ(history->records.size(), 3U);
    ASSERT_TRUE(view->leadCard()->text());
    EXPECT_EQ(view->leadCard()->text()->text().toStdString(), history->records.front().insertedText);
    EXPECT_EQ(dictationsToday->text(), "3") << "today's figure rolls in place";
    h.wait(seconds(10));
    EXPECT_EQ(view->buildCount(), builds) << "a dictation builds nothing anew";
    EXPECT_EQ(view->hero(), hero);
    EXPECT_EQ(view->todayCard(), today);
    EXPECT_EQ(hero->titleText(), title);
    EXPECT_EQ(title->text(), idle.at(title)) << "the headline is back where it was";
    for (const auto& [text, shown] : textsShown(*view)) {
        if (idle.count(text)) continue;
        EXPECT_TRUE(isInside(text, view->leadCard()) || isInside(text, view->todayDictations()) ||
                    isInside(text, hero->streakBlock()) || isInside(text, today->weekSection()))
            << "made anew though nothing it shows changed: " << shown.toStdString();
    }
}

// The stored dictations' change as the store tells it: every listener is
// called after each row written.
struct HistoryChanges {
    std::map<int, std::function<void()>> listeners;
    int next = 0;
    std::function<Subscription(std::function<void()>)> follower() {
        return [this](std::function<void()> told) {
            const int id = next++;
            listeners[id] = std::move(told);
            return Subscription([this, id] { listeners.erase(id); });
        };
    }
    void changed() {
        for (auto& [id, told] : std::map<int, std::function<void()>>(listeners)) told();
    }
};

// Home left open through dictations: under "Done. +5 words" today's goal
// line counts the dictation that just landed, also when its words are the
// same as the last one's (the last inserted text does not change) and when
// its row is stored only after the page's 0.6 s wait.
TEST(HomePageFollowingTheSession, TheGoalLineCountsEachDictationOnceItIsStored) {
    ensureApplication();
    SessionHarness h(/*ruleBasedCleanup=*/true);
    AppSettings settings{SettingsStore::inMemory()};
    const double now = 1773316800;
    auto history = std::make_shared<TodaysHistory>();
    history->add("Send the notes to the team.", now - 3600);
    history->add("The budget review moved to Friday.", now - 600);
    HistoryChanges changes;
    HomePage::Services services = followingServices(
        h, settings, std::make_shared<HomeModel>(history, DailyGoal::dictations(10), [] { return TimeZone::utc(); }),
        now);
    services.followHistory = changes.follower();
    std::unique_ptr<QWidget> page(HomePage::make(services));
    page->resize(890, 900);
    h.scheduler.runUntilIdle();
    auto* view = dynamic_cast<HomePageView*>(page.get());
    ASSERT_TRUE(view && view->hero());
    // The count of today's dictations that opens the goal line.
    const auto sentence = [&] {
        const std::string line = view->hero()->sentenceText()->text().toStdString();
        return line.substr(0, line.find(','));
    };
    EXPECT_EQ(sentence(), "2 dictations");

    bool storesLate = false;
    std::string pending;
    h.paste->onInsert = [&](const std::string& text) {
        if (storesLate) {
            pending = text;
            return;
        }
        history->add(text, now + 1);
        changes.changed();
    };
    h.speech->result.text = "the meeting is on tuesday";
    for (const char* expected : {"3 dictations", "4 dictations"}) {
        h.hold();
        h.release();
        ASSERT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
        h.wait(seconds(1));
        EXPECT_EQ(sentence(), expected) << "the same words again";
    }

    storesLate = true;
    h.hold();
    h.release();
    ASSERT_TRUE(h.state().is<SessionState::Done>()) << caseName(h.state());
    h.wait(seconds(1));
    ASSERT_FALSE(pending.empty());
    history->add(pending, now + 2);
    changes.changed();
    h.scheduler.runUntilIdle();
    EXPECT_EQ(sentence(), "5 dictations") << "a row stored after the wait";
}

// While the held microphone sends nothing at all, the headline says what
// the pill says and the bars rest; a buffer from the device brings the
// listening headline and its moving bars back. All of it in place.
TEST(HomePageFollowingTheSession, ASilentMicrophoneIsToldInPlaceUntilAudioComes) {
    ensureApplication();
    SessionHarness h;
    AppSettings settings{SettingsStore::inMemory()};
    std::unique_ptr<QWidget> page(
        HomePage::make(followingServices(h, settings, std::make_shared<HomeModel>(nullptr, DailyGoal::dictations(3)))));
    h.scheduler.runUntilIdle();
    auto* view = dynamic_cast<HomePageView*>(page.get());
    ASSERT_TRUE(view && view->hero() && view->hero()->waveform());
    HomeHeroView* const hero = view->hero();
    const int builds = view->buildCount();

    h.hold();
    ASSERT_TRUE(h.state().is<SessionState::Listening>());
    EXPECT_EQ(hero->titleText()->text().toStdString(), "Listening.");
    EXPECT_TRUE(hero->waveform()->frame().animates());
    h.wait(MicrophoneSilenceWatch::limit);
    ASSERT_TRUE(h.state().is<SessionState::Listening>());
    EXPECT_EQ(hero->titleText()->text().toStdString(), "The microphone is not available.");
    EXPECT_EQ(hero->findChild<QWidget*>("homeHeadline")
                  ->accessibleName()
                  .toStdString()
                  .rfind("The microphone is not available.", 0),
              0u);
    EXPECT_FALSE(hero->waveform()->frame().isActive);
    EXPECT_FALSE(hero->waveform()->frame().animates()) << "no bars that pretend to hear";
    ASSERT_TRUE(hero->startButton());
    EXPECT_EQ(hero->startButton()->text().toStdString(), "Stop") << "still listening";

    ASSERT_TRUE(h.capture->levels);
    h.capture->levels->yield(AudioLevel{0.4, h.now(), 0.05});
    h.scheduler.runUntilIdle();
    EXPECT_EQ(hero->titleText()->text().toStdString(), "Listening.");
    EXPECT_TRUE(hero->waveform()->frame().animates());
    EXPECT_GT(hero->waveform()->frame().buffer.levels.back(), 0);
    EXPECT_EQ(view->buildCount(), builds) << "the silence builds nothing anew";
    EXPECT_EQ(view->hero(), hero);
    h.release();
}

} // namespace
} // namespace quillotte
