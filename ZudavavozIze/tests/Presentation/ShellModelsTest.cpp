/*
 * Covers the small models behind the main window, the settings page, the app menu and launch at
 * login. Most are plain functions or light objects checked by value, with tables where many inputs
 * share one rule. The system settings tests differ: they install an opener that is shared by the
 * whole process, so they put it back to null when they finish. The presentation section is tested
 * against the settings of a real environment harness, so a write is checked where it lands.
 */
#include "DictationUI/Shell/MainWindowFrame.h"
#include "Platform/Accessibility/FakeTextFieldAccess.h"
#include "Platform/Input/FakeKeyboard.h"
#include "ZudavavozIze/App/EnvironmentSessionServices.h"
#include "ZudavavozIze/Presentation/LaunchAtLogin.h"
#include "ZudavavozIze/Presentation/PresentationCommands.h"
#include "ZudavavozIze/Presentation/PresentationCopy.h"
#include "ZudavavozIze/Presentation/PresentationSettingsSection.h"
#include "ZudavavozIze/Presentation/SystemSettingsLink.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/tests/App/EnvironmentHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace quillotte {
namespace {

namespace fs = std::filesystem;

// The saved text is read as a list of numbers, with the third and fourth as width and height.
// Words are skipped before counting, so "x 0 y 0 1300 900" reads as 0 0 1300 900 and gives 1300 x
// 900. A size that is merely small is raised, 500 x 300 to 960 x 560, but a zero or negative side,
// or fewer than four numbers, discards the saved size for the default 1080 x 680.
TEST(MainWindowFrame, ThePanelTakesTheSavedSizeRaisedToTheMinimumOrTheDefault) {
    struct Row {
        const char* name;
        std::optional<std::string> saved;
        PanelBody body;
    };
    // clang-format off
    const Row rows[] = {
        {"eightNumbers",        "10 20 1200 800 0 0 1920 1080", {1200, 800, 52}},
        {"smallRaised",         "0 0 500 300",                  {960, 560, 52}},
        {"tooFewNumbers",       "0 0 1200",                     {1080, 680, 52}},
        {"zeroWidth",           "0 0 0 800",                    {1080, 680, 52}},
        {"negativeHeight",      "0 0 1200 -5",                  {1080, 680, 52}},
        {"nothingSaved",        std::nullopt,                   {1080, 680, 52}},
        {"wordsAreDropped",     "x 0 y 0 1300 900",             {1300, 900, 52}},
        {"extraSpaces",         "  5   6  1100  700 ",          {1100, 700, 52}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MainWindowFrame::fallbackPanelBody(row.saved), row.body);
    }
}

// The default window (1080 x 754 with its toolbar and menu bar, at least
// 960 x 634) on screens of several sizes, a 30-point title bar above it.
TEST(MainWindowFrame, TheFirstFrameFitsTheScreensFreeAreaNeverBelowTheMinimum) {
    using MainWindowFrame::Frame;
    // The available area may start away from 0,0, and the frame is placed relative to it. For
    // laptopPanelBelow the height is 740 - 30 = 710 and x is (1366 - 1080) / 2 = 143. On the
    // second screen the same x becomes 1920 + 143 = 2063. When the minimum does not fit, the frame
    // overhangs instead of shrinking further: 576 points of height still give 634, and the top
    // stays at 30 so that the title bar is on screen.
    struct Row {
        const char* name;
        Frame available;
        Frame frame;
    };
    // clang-format off
    const Row rows[] = {
        {"largeScreenKeepsTheDefault",   {0, 0, 1920, 1050},    {420, 148, 1080, 754}},
        {"laptopPanelBelow",             {0, 0, 1366, 740},     {143, 30, 1080, 710}},
        {"laptopPanelAbove",             {0, 28, 1366, 740},    {143, 58, 1080, 710}},
        {"laptopNoPanel",                {0, 0, 1366, 768},     {143, 30, 1080, 738}},
        {"secondScreen",                 {1920, 0, 1366, 740},  {2063, 30, 1080, 710}},
        {"justTallEnough",               {0, 0, 1080, 784},     {0, 30, 1080, 754}},
        {"tooSmallForTheMinimum",        {0, 0, 1024, 576},     {0, 30, 1024, 634}},
        {"tooNarrowForTheMinimum",       {0, 0, 800, 1000},     {0, 138, 960, 754}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MainWindowFrame::firstFrame(row.available, {1080, 754}, {960, 634}, 30), row.frame);
    }
}

// The text also carries the screen's frame, which reading back ignores. savedFrameSize keeps the
// size alone and returns the origin as 0,0.
TEST(MainWindowFrame, AFrameReadsBackAsWritten) {
    const MainWindowFrame::Frame frame{40, 30, 1200, 720};
    const std::string text = MainWindowFrame::frameText(frame, {0, 0, 1280, 800});
    EXPECT_EQ(MainWindowFrame::savedFrame(text), frame);
    EXPECT_EQ(MainWindowFrame::savedFrameSize(text), (MainWindowFrame::Frame{0, 0, 1200, 720}));
}

TEST(PresentationSettingsSection, TheSwitchChangesOnlyInTheWindowPresentation) {
    testing::EnvironmentHarness h;
    AppSettings& settings = h.make().settings();
    PresentationSettingsSection section(settings);
    // These rows are a snapshot of the first state, with the tray icon chosen by default. After a
    // choice the section must be asked for new rows, as is done below.
    auto rows = section.radioRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].title, "Tray icon with a panel");
    EXPECT_TRUE(rows[0].isSelected);
    EXPECT_FALSE(rows[1].isSelected);
    // The switch is shown as on while it is disabled, so its two properties have to be checked
    // separately.
    EXPECT_FALSE(section.keepIconSwitch().isEnabled);
    EXPECT_TRUE(section.keepIconSwitch().isOn);
    // The same call is made twice, around the change of presentation. Here it must leave the
    // setting alone; in the window presentation it must write false.
    section.setKeepsIcon(false);
    EXPECT_TRUE(settings.keepsMenuBarIconInDock.get()) << "disabled: nothing written";
    section.choose(AppPresentationMode::dockWindow);
    EXPECT_EQ(settings.presentationMode.get(), AppPresentationMode::dockWindow);
    EXPECT_TRUE(section.radioRows()[1].isSelected);
    EXPECT_TRUE(section.keepIconSwitch().isEnabled);
    section.setKeepsIcon(false);
    EXPECT_FALSE(settings.keepsMenuBarIconInDock.get());
}

// Records the link before giving its answer, so a page that was refused still appears in the list.
class RecordingOpener final : public SystemSettingsOpening {
public:
    bool open(SystemSettingsLink link) override {
        opened.push_back(link);
        return answer;
    }
    std::vector<SystemSettingsLink> opened;
    bool answer = true;
};

TEST(SystemSettingsLinks, OpenThroughTheOpenerSetAtLaunchAndNothingWithoutOne) {
    // The opener is global, so a value left by another test must be cleared before the case
    // without one can be checked.
    setSystemSettingsOpener(nullptr);
    EXPECT_FALSE(openSystemSettings(SystemSettingsLink::accessibility));
    auto opener = std::make_shared<RecordingOpener>();
    setSystemSettingsOpener(opener);
    EXPECT_TRUE(openSystemSettings(SystemSettingsLink::inputMonitoring));
    opener->answer = false;
    EXPECT_FALSE(openSystemSettings(SystemSettingsLink::keyboard)) << "a page that did not open is no success";
    EXPECT_EQ(opener->opened, (std::vector{SystemSettingsLink::inputMonitoring, SystemSettingsLink::keyboard}));
    // The checks above use EXPECT, which carries on after a failure, so this reset is still
    // reached. An ASSERT could return early and leave this opener set for later tests.
    setSystemSettingsOpener(nullptr);
}

// The pill's "Open Settings" after a refused grant opens that grant's page,
// as the set-up's and the tray's fixes do.
TEST(SystemSettingsLinks, ThePillsOpenSettingsOpensThePageOfTheRefusedGrant) {
    auto opener = std::make_shared<RecordingOpener>();
    setSystemSettingsOpener(opener);
    // Declared before services so that both fakes outlive the gate built on them.
    platform::FakeTextFieldAccess accessibility;
    platform::FakeKeyboard keyboard;
    EnvironmentSessionServices services(
        {nullptr, AccessibilityGate(accessibility, keyboard), nullptr, nullptr, {}, platform::Logger("Session")});
    services.openSettingsPage(SessionSettingsPage::microphonePrivacy);
    services.openSettingsPage(SessionSettingsPage::inputMonitoringPrivacy);
    EXPECT_EQ(opener->opened, (std::vector{SystemSettingsLink::microphone, SystemSettingsLink::inputMonitoring}));
    setSystemSettingsOpener(nullptr);
}

// Both flags are off in the first list and on in the second, so the paste item at index 5 and the
// pause item at index 6 change together while their positions stay put.
TEST(PresentationCommands, TheDictationMenuFollowsTheLastTranscriptAndThePause) {
    const auto idle = PresentationCommands::items({false, false});
    ASSERT_EQ(idle.size(), 7u);
    EXPECT_EQ(idle[2].title, "Open Quillotte");
    EXPECT_EQ(idle[2].shortcut, "Ctrl+N");
    EXPECT_EQ(idle[4].shortcut, "Ctrl+Y");
    EXPECT_FALSE(idle[5].isEnabled) << "nothing to paste before the first dictation";
    EXPECT_EQ(idle[6].title, "Pause dictation");
    const auto busy = PresentationCommands::items({true, true});
    EXPECT_TRUE(busy[5].isEnabled);
    EXPECT_EQ(busy[6].title, "Resume dictation");
}

// One is the sole count here with the singular; zero takes the plural. The flag adds the note
// about the raw transcript.
TEST(PresentationCopy, CountsWordsInTheLastDictationsLine) {
    EXPECT_EQ(PresentationCopy::words(1, false), "+1 word");
    EXPECT_EQ(PresentationCopy::words(0, false), "+0 words");
    EXPECT_EQ(PresentationCopy::words(12, true), "+12 words, raw transcript");
}

// The result says whether the request took hold, not whether the entry exists: switching off also
// answers true, and then no path is registered.
TEST(LaunchAtLogin, AnswersWhetherTheEntryReadsBackAsAsked) {
    platform::ScopedLogCapture logs;
    testing::FakeLoginItem item;
    EXPECT_TRUE(LaunchAtLogin::setEnabled(item, "/usr/bin/quillotte", true));
    EXPECT_EQ(item.registered, fs::path("/usr/bin/quillotte"));
    EXPECT_TRUE(LaunchAtLogin::setEnabled(item, "/usr/bin/quillotte", false));
    EXPECT_FALSE(item.registered);
}

} // namespace
} // namespace quillotte
