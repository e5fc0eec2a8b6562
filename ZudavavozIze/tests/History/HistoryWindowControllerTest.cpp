#include "ZudavavozIze/History/HistoryWindowController.h"

#include "DictationUI/History/HistoryWindowView.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "ZudavavozIze/Presentation/ActivationPolicy.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QLabel>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillotte {
namespace {

using testing::ensureApplication;

class HistoryWindowControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        ActivationPolicy::resetForTesting();
        ActivationPolicy::presentsInMenuBar = true;
    }
    void TearDown() override { ActivationPolicy::resetForTesting(); }
};

TEST_F(HistoryWindowControllerTest, OneWindowCountedWhileOpenWhoseInsightsAreReadAgainOnEverySwitch) {
    int historyPages = 0, insightsPages = 0, reloads = 0;
    HistoryWindowController controller({[&] { ++historyPages; return new QLabel("history"); },
                                        [&] { ++insightsPages; return new QLabel("insights"); },
                                        [&](QWidget* page) { reloads += page != nullptr; }});
    controller.show(1.25);
    ASSERT_TRUE(controller.isVisible());
    EXPECT_EQ(controller.window()->windowTitle(), "History");
    EXPECT_EQ(ActivationPolicy::openWindowCount, 1);
    EXPECT_EQ(ActivationPolicy::current(), ActivationPolicy::Policy::regular);
    EXPECT_EQ(historyPages, 1);
    EXPECT_EQ(insightsPages, 0) << "the Insights page is made when it is first shown";

    controller.view()->picker()->button(int(HistoryWindowSection::insights))->click();
    EXPECT_EQ(controller.window()->windowTitle(), "Insights");
    controller.view()->picker()->button(int(HistoryWindowSection::history))->click();
    controller.view()->picker()->button(int(HistoryWindowSection::insights))->click();
    EXPECT_EQ(insightsPages, 1);
    EXPECT_EQ(reloads, 2);

    controller.show(1.0);
    EXPECT_EQ(ActivationPolicy::openWindowCount, 1) << "an open window is brought forward, not counted again";
    EXPECT_EQ(controller.view()->section(), HistoryWindowSection::history);
    controller.window()->close();
    EXPECT_EQ(ActivationPolicy::openWindowCount, 0);
    EXPECT_EQ(ActivationPolicy::current(), ActivationPolicy::Policy::accessory);
    controller.show(1.0);
    EXPECT_EQ(historyPages, 1) << "the window is kept, not made again";
    EXPECT_EQ(ActivationPolicy::openWindowCount, 1);
}

// The presentation asks the window for a section: the window shows it at its
// next show, or at once while it is open, and clears the request.
TEST_F(HistoryWindowControllerTest, ARequestedSectionIsShownOnceAndCleared) {
    HistoryWindowController controller(
        {[] { return new QLabel("history"); }, [] { return new QLabel("insights"); }, [](QWidget*) {}});
    HistoryWindowController::SectionRequest requested;
    controller.followRequests(requested);
    requested.set(HistoryWindowSection::insights);
    EXPECT_EQ(requested.get(), HistoryWindowSection::insights) << "kept until the window shows";
    controller.show(1.0);
    EXPECT_EQ(controller.view()->section(), HistoryWindowSection::insights);
    EXPECT_EQ(requested.get(), std::nullopt);
    EXPECT_EQ(controller.window()->windowTitle(), "Insights");

    requested.set(HistoryWindowSection::history);
    EXPECT_EQ(controller.view()->section(), HistoryWindowSection::history) << "an open window follows at once";
    EXPECT_EQ(requested.get(), std::nullopt);
    controller.view()->picker()->button(int(HistoryWindowSection::insights))->click();
    controller.show(1.0);
    EXPECT_EQ(controller.view()->section(), HistoryWindowSection::history) << "no request: the History section";
    controller.window()->close();
}

// A new window opens at 980 by 620; one the user resized keeps its size when
// it is shown again.
TEST_F(HistoryWindowControllerTest, ANewWindowOpensAtItsDefaultSizeAndKeepsTheUsersSize) {
    HistoryWindowController controller(
        {[] { return new QLabel("history"); }, [] { return new QLabel("insights"); }, [](QWidget*) {}});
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
    HistoryWindowController controller(
        {[] { return new QLabel("history"); }, [] { return new QLabel("insights"); }, [](QWidget*) {}});
    auto source = std::make_shared<ViewEnvironmentSource>();
    ViewEnvironment large;
    large.readingScale = 1.5;
    source->set(large);
    controller.followEnvironment(source);
    controller.show(1.0);
    EXPECT_EQ(controller.view()->environment().readingScale, 1.5);
    ViewEnvironment calm = large;
    calm.reduceMotion = true;
    source->set(calm);
    EXPECT_TRUE(controller.view()->environment().reduceMotion);
    controller.window()->close();
}

} // namespace
} // namespace quillotte
