/*
 * Drives the history window's controller with real Qt widgets, showing, closing and clicking as a
 * user would. The tests separate what outlives a close, the window object and its size, from what
 * an opening makes anew: the view, its pages and their models. Clicks, section requests and
 * environment changes act at once, whereas the reads made on opening are tasks that wait for the
 * manual scheduler. The count of open windows is static state of ActivationPolicy, so the fixture
 * resets it around each test.
 */
#include "ZudavavozIze/History/HistoryWindowController.h"

#include "DictationUI/History/HistoryWindowView.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "ZudavavozIze/History/HistoryPage.h"
#include "ZudavavozIze/Presentation/ActivationPolicy.h"
#include "ZudavavozIze/tests/History/FakeHistoryBackend.h"

#include "DictationCore/Concurrency/Sleep.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace quillotte {
namespace {

using testing::ensureApplication;

// Two plain pages, read by nobody.
HistoryWindowController::Pages labelPages() {
    // Only the two page factories are set, each making a new widget per call, because an opening
    // after a close asks for the pages again. Without the scheduler and the read callbacks the
    // window still opens, so tests of sections, size and environment can do without them.
    HistoryWindowController::Pages pages;
    pages.history = [] { return new QLabel("history"); };
    pages.insights = [] { return new QLabel("insights"); };
    return pages;
}

// ActivationPolicy is shared by the whole process. Resetting it both before and after keeps a
// count left by one test out of the next.
class HistoryWindowControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is made.
        ensureApplication();
        ActivationPolicy::resetForTesting();
        // With this set, the policy is expected to be regular while a window is open and accessory
        // once none is.
        ActivationPolicy::presentsInMenuBar = true;
    }
    void TearDown() override { ActivationPolicy::resetForTesting(); }
};

TEST_F(HistoryWindowControllerTest, OneWindowCountedWhileOpenWhoseInsightsAreReadAgainOnEverySwitch) {
    // Declared before the controller, whose callbacks capture them by reference, so that they
    // outlive it.
    int historyPages = 0, insightsPages = 0, reloads = 0;
    // The initialiser goes by position: a member inserted or moved in Pages would shift what each
    // entry feeds. The last callback adds one only when it is handed a page, so the count of
    // reloads also shows that the page was passed.
    HistoryWindowController controller({[&] {
                                            ++historyPages;
                                            return new QLabel("history");
                                        },
                                        [&] {
                                            ++insightsPages;
                                            return new QLabel("insights");
                                        },
                                        nullptr, nullptr, nullptr, [&](QWidget* page) { reloads += page != nullptr; }});
    controller.show(1.25);
    ASSERT_TRUE(controller.isVisible());
    EXPECT_EQ(controller.window()->windowTitle(), "History");
    EXPECT_EQ(ActivationPolicy::openWindowCount, 1);
    EXPECT_EQ(ActivationPolicy::current(), ActivationPolicy::Policy::regular);
    EXPECT_EQ(historyPages, 1);
    EXPECT_EQ(insightsPages, 1) << "both pages, with their models, come with the window's content";
    EXPECT_EQ(reloads, 0) << "showing the window is no switch";

    // Buttons are found by the section's integer value. The three clicks go to Insights, to
    // History and to Insights again: two arrivals at Insights, so two reloads, while the page
    // itself is not made a second time.
    controller.view()->picker()->button(int(HistoryWindowSection::insights))->click();
    EXPECT_EQ(controller.window()->windowTitle(), "Insights");
    controller.view()->picker()->button(int(HistoryWindowSection::history))->click();
    controller.view()->picker()->button(int(HistoryWindowSection::insights))->click();
    EXPECT_EQ(insightsPages, 1);
    EXPECT_EQ(reloads, 2);

    controller.show(1.0);
    EXPECT_EQ(ActivationPolicy::openWindowCount, 1) << "an open window is brought forward, not counted again";
    EXPECT_EQ(controller.view()->section(), HistoryWindowSection::insights) << "and keeps its section";
    EXPECT_EQ(reloads, 2) << "keeping the section is no switch";
    EXPECT_EQ(historyPages, 1) << "an open window keeps its content";
    // Taken before closing, to tell after the next show whether the same window came back.
    QWidget* const window = controller.window();
    controller.window()->close();
    EXPECT_EQ(ActivationPolicy::openWindowCount, 0);
    EXPECT_EQ(ActivationPolicy::current(), ActivationPolicy::Policy::accessory);
    // There is no view between a close and the next show, so a caller has to check before using
    // it.
    EXPECT_EQ(controller.view(), nullptr);
    controller.show(1.0);
    EXPECT_EQ(controller.window(), window) << "the window is kept";
    EXPECT_EQ(historyPages, 2) << "its content is made again";
    EXPECT_EQ(insightsPages, 2);
    EXPECT_EQ(ActivationPolicy::openWindowCount, 1);
    controller.window()->close();
}

// Opening the window reads the history, and only once that read has ended,
// the insights; a switch to Insights on an open window is no opening.
TEST_F(HistoryWindowControllerTest, OpeningReadsTheHistoryThenTheInsights) {
    ManualScheduler scheduler;
    std::vector<std::string> reads;
    // Static functions taking pointers, not capturing lambdas: a coroutine's frame copies its
    // parameters, but a lambda's captures stay in the lambda object, which may be gone when the
    // coroutine resumes.
    struct Reads {
        static Task<void> history(ManualScheduler* s, std::vector<std::string>* log) {
            // The pause keeps the history read open for one second of the manual clock. An
            // insights read that did not wait would land between "begins" and "ends" in the log.
            log->push_back("history begins");
            (void)co_await sleep(s->continuousClock(), seconds(1));
            log->push_back("history ends");
        }
        static Task<void> insights(std::vector<std::string>* log) {
            log->push_back("insights");
            co_return;
        }
    };
    HistoryWindowController::Pages pages;
    pages.history = [] { return new QLabel("history"); };
    pages.insights = [] { return new QLabel("insights"); };
    pages.main = &scheduler.main();
    pages.loadHistory = [&](QWidget*) { return Reads::history(&scheduler, &reads); };
    pages.loadInsightsOnce = [&](QWidget*) { return Reads::insights(&reads); };
    pages.reloadInsights = [&](QWidget*) { reads.push_back("insights again"); };
    HistoryWindowController controller(std::move(pages));
    controller.show(1.0);
    // Runs what is ready without moving the clock, so the history read stops at its sleep and the
    // insights must not have started.
    scheduler.runUntilIdle();
    EXPECT_EQ(reads, std::vector<std::string>{"history begins"});
    scheduler.advance(seconds(1));
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(reads, (std::vector<std::string>{"history begins", "history ends", "insights"}));

    controller.show(1.0);
    scheduler.runUntilIdle();
    EXPECT_EQ(reads.size(), 3u) << "bringing an open window forward reads nothing";
    controller.view()->picker()->button(int(HistoryWindowSection::insights))->click();
    // The reload callback is called directly by the click, so its entry is there without running
    // the scheduler.
    EXPECT_EQ(reads.back(), "insights again");

    controller.window()->close();
    // Emptied so that the second opening can be compared with the full sequence: a new opening
    // reads both again, in the same order.
    reads.clear();
    controller.show(1.0);
    // The read has not started yet here. The expected log needs advance() to start it before
    // moving the clock, or its one-second sleep would not have ended.
    scheduler.advance(seconds(1));
    EXPECT_EQ(reads, (std::vector<std::string>{"history begins", "history ends", "insights"}));
    controller.window()->close();
    // Gives tasks left over from the closed window their turn while the log and the scheduler
    // still exist.
    scheduler.runUntilIdle();
}

// The history page's search, selection and fix editor belong to the opened
// window: closing it and opening it again starts afresh.
TEST_F(HistoryWindowControllerTest, AWindowOpenedAgainStartsWithAFreshSearchSelectionAndEditor) {
    ManualScheduler scheduler;
    auto backend = std::make_shared<testing::FakeHistoryBackend>();
    backend->rows = {testing::dictation("2026-03-14", 11, "Lunch moved to Tuesday."),
                     testing::dictation("2026-03-14", 9, "The café opens at nine.")};
    HistoryPage::Services history;
    history.model.backend = backend;
    history.model.now = [] { return Date::fromUnixSeconds(1773489600); };
    history.model.timeZone = &TimeZone::utc;
    history.main = &scheduler.main();
    // The controller starts the read through loadHistory. If the page read on its own as well, the
    // count of reads below would be 2.
    history.loadsWhenShown = false;
    HistoryWindowController::Pages pages;
    // The services are captured by value, so each opening builds a new page, with a new model,
    // from the same settings and the same backend.
    pages.history = [history] { return HistoryPage::make(history); };
    pages.insights = [] { return new QLabel("insights"); };
    pages.main = &scheduler.main();
    pages.loadHistory = [](QWidget* page) { return HistoryPage::load(page); };
    HistoryWindowController controller(std::move(pages));
    // Looks the page up again on each call, because closing the window discards the view it
    // belongs to.
    const auto modelShown = [&] {
        return HistoryPage::modelOf(controller.view()->page(HistoryWindowSection::history));
    };

    controller.show(1.0);
    scheduler.runUntilIdle();
    auto first = modelShown();
    ASSERT_TRUE(first);
    EXPECT_EQ(backend->readCalls, 1) << "the window reads once on opening, the page not again";
    EXPECT_EQ(first->selectedIdentifier.get(), backend->rows[0].identifier);
    // The search hides row 0, so the selection moves to row 1 before the editor opens. Query,
    // selection and editor now all differ from their starting state, and anything carried over to
    // the next opening would show.
    first->setQuery("cafe");
    first->beginFix();
    ASSERT_TRUE(first->isEditingFix.get());
    ASSERT_EQ(first->selectedIdentifier.get(), backend->rows[1].identifier);

    controller.window()->close();
    controller.show(1.0);
    scheduler.runUntilIdle();
    auto again = modelShown();
    ASSERT_TRUE(again);
    EXPECT_NE(again, first);
    EXPECT_EQ(again->query(), "");
    EXPECT_FALSE(again->isEditingFix.get());
    EXPECT_EQ(again->fixDraft.get(), "");
    EXPECT_EQ(again->selectedIdentifier.get(), backend->rows[0].identifier);
    EXPECT_EQ(again->records.get().size(), 2u);
    controller.window()->close();
    scheduler.runUntilIdle();
}

// The presentation asks the window for a section: the window shows it at its
// next show, or at once while it is open, and clears the request.
TEST_F(HistoryWindowControllerTest, ARequestedSectionIsShownOnceAndCleared) {
    HistoryWindowController controller(labelPages());
    HistoryWindowController::SectionRequest requested;
    controller.followRequests(requested);
    // Set while there is no view to switch, so the request has to wait; the next show takes it in
    // place of the usual start at History.
    requested.set(HistoryWindowSection::insights);
    EXPECT_EQ(requested.get(), HistoryWindowSection::insights) << "kept until the window shows";
    controller.show(1.0);
    EXPECT_EQ(controller.view()->section(), HistoryWindowSection::insights);
    EXPECT_EQ(requested.get(), std::nullopt);
    EXPECT_EQ(controller.window()->windowTitle(), "Insights");

    // When set() returns, the request has already been taken: the section has changed and the
    // value is back to nullopt, with no event loop run in between. Clearing it keeps a later show
    // from jumping to an old request.
    requested.set(HistoryWindowSection::history);
    EXPECT_EQ(controller.view()->section(), HistoryWindowSection::history) << "an open window follows at once";
    EXPECT_EQ(requested.get(), std::nullopt);
    controller.window()->close();
}

// Shown again while open, the window keeps the section the user left it on;
// a section asked for by the caller wins; an opening starts at History.
TEST_F(HistoryWindowControllerTest, AnOpenWindowKeepsItsSectionUntilItOpensAnew) {
    HistoryWindowController controller(labelPages());
    controller.show(1.0);
    EXPECT_EQ(controller.view()->section(), HistoryWindowSection::history);
    // Moves off the starting section first; at History, a kept section and a reset one would look
    // the same.
    controller.view()->picker()->button(int(HistoryWindowSection::insights))->click();
    controller.show(1.0);
    EXPECT_EQ(controller.view()->section(), HistoryWindowSection::insights);
    EXPECT_EQ(controller.window()->windowTitle(), "Insights");

    controller.show(1.0, HistoryWindowSection::history);
    EXPECT_EQ(controller.view()->section(), HistoryWindowSection::history);
    EXPECT_EQ(controller.window()->windowTitle(), "History");

    // Leaves the window on Insights before closing, so that a section carried over to the new view
    // would be noticed.
    controller.view()->picker()->button(int(HistoryWindowSection::insights))->click();
    controller.window()->close();
    controller.show(1.0);
    EXPECT_EQ(controller.view()->section(), HistoryWindowSection::history) << "a new view starts at History";
    EXPECT_EQ(controller.window()->windowTitle(), "History");
    controller.window()->close();
}

// A new window opens at 980 by 620; one the user resized keeps its size when
// it is shown again.
TEST_F(HistoryWindowControllerTest, ANewWindowOpensAtItsDefaultSizeAndKeepsTheUsersSize) {
    HistoryWindowController controller(labelPages());
    controller.show(1.0);
    EXPECT_EQ(controller.window()->size(), QSize(980, 620));
    controller.window()->resize(1200, 800);
    controller.window()->close();
    controller.show(1.0);
    EXPECT_EQ(controller.window()->size(), QSize(1200, 800));
    controller.window()->close();
}

// The window draws by the application's environment and follows it while open.
TEST_F(HistoryWindowControllerTest, TheWindowFollowsTheApplicationsEnvironment) {
    HistoryWindowController controller(labelPages());
    auto source = std::make_shared<ViewEnvironmentSource>();
    ViewEnvironment large;
    large.readingScale = 1.5;
    // Set before the controller follows the source and before a view exists, so the new view has
    // to pick up the current value and not wait for a change.
    source->set(large);
    controller.followEnvironment(source);
    controller.show(1.0);
    EXPECT_EQ(controller.view()->environment().readingScale, 1.5);
    // A copy of the first environment with one field changed; setting it has to reach the view
    // that is already open, without another show.
    ViewEnvironment calm = large;
    calm.reduceMotion = true;
    source->set(calm);
    EXPECT_TRUE(controller.view()->environment().reduceMotion);
    controller.window()->close();
}

} // namespace
} // namespace quillotte
