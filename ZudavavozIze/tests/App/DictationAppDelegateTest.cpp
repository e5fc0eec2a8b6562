// The launch reads the guide's rig and says so, and the guide's own lines
// reach the application's log.
#include "ZudavavozIze/App/DictationAppDelegate.h"

#include "DictationUI/Guide/GuideLog.h"
#include "DictationUI/Guide/QuibRig.h"
#include "ZudavavozIze/App/GuideLogging.h"
#include "ZudavavozIze/tests/App/EnvironmentHarness.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

TEST(DictationAppDelegate, TheLaunchReadsTheGuideRigAndLogsTheAnswer) {
    // The stored guide.shown is what the expected line reports as "Show Quib false".
    testing::EnvironmentHarness h({{"guide.shown", SettingValue::ofBool(false)}});
    DictationAppDelegate delegate(SettingsStore(h.storage), h.services(), nullptr, DictationAppDelegate::Shell{},
                                  AppEnvironment::Options{false, false, false});
    ASSERT_TRUE(delegate.applicationDidFinishLaunching());
    // Runs what the launch left on the manual scheduler, so the log is read only when nothing is
    // waiting to run.
    h.scheduler.runUntilIdle();
    const std::vector<platform::LogEntry> entries = h.logs->entries("app");
    // rfind with position 0 can match only at the start of the message, which makes it a test for
    // the prefix.
    const auto line = std::find_if(entries.begin(), entries.end(),
                                   [](const platform::LogEntry& e) { return e.message.rfind("guide: ", 0) == 0; });
    // The iterator is dereferenced next, so a missing line has to end the test here.
    ASSERT_NE(line, entries.end());
    EXPECT_EQ(line->message, "guide: Show Quib false, rig loaded true");
    EXPECT_EQ(line->level, platform::LogLevel::info);
    EXPECT_TRUE(QuibRig::shared().has_value()) << "read at launch, before any guide is drawn";
    // The sink is set through a static call and outlasts the delegate; it is emptied so that later
    // tests do not write through it.
    GuideLog::setSink({});
}

TEST(DictationAppDelegate, UnderATestHostTheLaunchDoesNothing) {
    testing::EnvironmentHarness h;
    AppServices services = h.services();
    // Set before the services are moved into the delegate, since the local object is not to be
    // used after that.
    services.runsUnderTestHost = true;
    DictationAppDelegate delegate(SettingsStore(h.storage), std::move(services), nullptr, DictationAppDelegate::Shell{},
                                  AppEnvironment::Options{false, false, false});
    // The launch answers true although it did nothing; launchHandled is what tells the two cases
    // apart.
    EXPECT_TRUE(delegate.applicationDidFinishLaunching());
    h.scheduler.runUntilIdle();
    EXPECT_FALSE(delegate.launchHandled());
    EXPECT_EQ(delegate.formatting(), nullptr);
    EXPECT_TRUE(h.logs->messages("app").empty());
}

// A reopen answers what the shell's showing answers (the Dock window mode
// answers false whatever is on screen), not the flag it was given.
TEST(DictationAppDelegate, AReopenAnswersWhatTheShellsShowingAnswers) {
    testing::EnvironmentHarness h;
    std::vector<bool> asked;
    DictationAppDelegate::Shell shell;
    // Receives true and answers false, so a delegate that simply handed the flag back would fail
    // the check below.
    shell.showItself = [&asked](bool hasVisibleWindows) {
        asked.push_back(hasVisibleWindows);
        return false;
    };
    DictationAppDelegate delegate(SettingsStore(h.storage), h.services(), nullptr, shell,
                                  AppEnvironment::Options{false, false, false});
    EXPECT_FALSE(delegate.applicationShouldHandleReopen(true, std::nullopt));
    // One entry shows that the callback was asked exactly once and was given the flag unchanged.
    EXPECT_EQ(asked, std::vector<bool>{true});
}

TEST(GuideLogging, TheGuidesLinesGoToItsCategoryWithTheirArgumentsShown) {
    platform::ScopedLogCapture logs;
    // The capture already exists when the sink is installed and the two lines are written, so both
    // fall within it.
    GuideLogging::install();
    GuideLog::write(GuideLog::Event::rigDidNotLoad, "data handed in");
    GuideLog::write(GuideLog::Event::layerMissing, "quib-rig-hair", ":/guide");
    GuideLog::setSink({});
    const std::vector<platform::LogEntry> entries = logs->entries("Guide");
    // Both entries are read by index below, so any other count has to end the test.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].message, "guide rig did not load, QuibRig.json from data handed in");
    EXPECT_EQ(entries[1].message, "guide layer missing for quib-rig-hair, bundle :/guide");
    for (const platform::LogEntry& e : entries) EXPECT_EQ(e.level, platform::LogLevel::info);
}

} // namespace
} // namespace quillotte
