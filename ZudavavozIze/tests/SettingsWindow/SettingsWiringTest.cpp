// The settings window as the application wires it, over an environment with
// fake backends: a speech engine chosen in the Speech pane is the engine
// once the window goes away, and a microphone chosen there reaches the
// capture engine while the window is still open.
#include "ZudavavozIze/App/Shell/SettingsWindowWiring.h"
#include "ZudavavozIze/App/Shell/ShellPages.h"
#include "ZudavavozIze/SettingsWindow/SettingsWindow.h"
#include "ZudavavozIze/SettingsWindow/SettingsWindowInstall.h"

#include "DictationUI/Settings/SettingsEditorial.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "Platform/Audio/FakeAudioDeviceCatalog.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/tests/App/EnvironmentHarness.h"
#include "ZudavavozIze/tests/support/RunTask.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using testing::ensureApplication;

void choose(SettingsChooserRow* row, const QString& title) {
    ASSERT_NE(row, nullptr);
    for (QAction* action : row->changeButton()->menu()->actions())
        if (action->text() == title) return action->trigger();
    FAIL() << "no choice " << title.toStdString();
}

TEST(SettingsWiring, TheChosenEngineAndMicrophoneReachTheRunningObjects) {
    ensureApplication();
    testing::EnvironmentHarness h;
    auto catalog = std::make_shared<platform::FakeAudioDeviceCatalog>();
    catalog->setDevices({{{"usb_mic", "USB microphone", 1, false}, 48000}, {{"built_in", "Built-in", 2, true}, 48000}},
                        "built_in");
    AppEnvironment& env = h.make();
    const std::string before = env.speech().speechEngine.get()->identifier();
    // The application's own wiring installs the sheet; the window below is
    // wired the same way, with this test's microphones.
    installSettingsWindowFor(env);
    SettingsWindowDependencies d;
    d.settings = &env.settings();
    d.main = &h.scheduler.main();
    d.inputDevices = [catalog] { return catalog->inputDevices(); };
    d.hooks.applyCaptureSettings = [&env] { env.coordinator()->applyCaptureSettings(); };
    d.hooks.reapplySettings = [&env] { env.switchSpeechEngine(); };
    auto window = std::make_unique<SettingsWindow>(env.settings(), SettingsWindowModel::Presentation::window, d.hooks,
                                                   settingsPaneBuilders(d));
    window->select(SettingsPane::voice);
    window->show();
    h.scheduler.runUntilIdle();

    choose(window->currentPane()->findChild<SettingsChooserRow*>("input"), "USB microphone");
    h.scheduler.runUntilIdle();
    const auto options = testing::runToEnd(h.scheduler, env.captureEngine()->currentOptions());
    EXPECT_EQ(options.inputDeviceUID, "usb_mic");

    const std::string other = before == "apple.speech-transcriber" ? "Pocketsphinx, with your dictionary"
                                                                    : "Pocketsphinx, general";
    choose(window->currentPane()->findChild<SettingsChooserRow*>("speechModel"), QString::fromStdString(other));
    EXPECT_EQ(env.speech().speechEngine.get()->identifier(), before); // not while the window is open
    window->close();
    h.scheduler.runUntilIdle();
    EXPECT_NE(env.speech().speechEngine.get()->identifier(), before);
    EXPECT_EQ(env.speech().speechEngine.get()->identifier(), env.settings().speechEngineIdentifier.get());
    EXPECT_TRUE(settingsSheetMaker());
}

// The Sounds pane's Preview, as the application wires it, plays the cue
// even when that cue's switch is off ("Done", by default).
TEST(SettingsWiring, PreviewPlaysTheCueWhoseSwitchIsOff) {
    ensureApplication();
    testing::EnvironmentHarness h;
    AppEnvironment& env = h.make();
    ASSERT_FALSE(env.settings().doneCueEnabled.get());
    env.settings().cueVolumePercent = 60;
    installSettingsWindowFor(env);
    ASSERT_TRUE(settingsSheetMaker());
    auto sheet = std::unique_ptr<QWidget>(settingsSheetMaker()([] {}));
    auto* window = dynamic_cast<SettingsWindow*>(sheet.get());
    ASSERT_NE(window, nullptr);
    window->select(SettingsPane::sounds);
    window->show();
    h.scheduler.runUntilIdle();
    auto* preview = window->currentPane()->findChild<QPushButton*>("preview.done");
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isEnabled());
    const auto before = h.cues->plays().size();
    preview->click();
    h.scheduler.runUntilIdle();
    const auto plays = h.cues->plays();
    ASSERT_EQ(plays.size(), before + 1);
    EXPECT_EQ(plays.back().first, "done");
    EXPECT_FLOAT_EQ(plays.back().second, 0.6f);
    EXPECT_FALSE(env.settings().doneCueEnabled.get()) << "a preview leaves the switch as it is";
}

// The installed settings reach into the environment they were installed
// for: once it is gone they make nothing, and the main window's settings box
// is the plain one.
TEST(SettingsWiring, OnceTheEnvironmentIsGoneTheInstalledSettingsMakeNothing) {
    ensureApplication();
    {
        testing::EnvironmentHarness h;
        installSettingsWindowFor(h.make());
        h.environment.reset();
        h.scheduler.runUntilIdle();
        ASSERT_TRUE(settingsSheetMaker());
        EXPECT_EQ(settingsSheetMaker()([] {}), nullptr);
        EXPECT_EQ(showSettingsWindow(), nullptr);
    }
    testing::EnvironmentHarness other;
    AppSettings& settings = other.make().settings();
    const auto box = std::unique_ptr<QWidget>(ShellPages::factories(settings).settingsBox([] {}));
    EXPECT_NE(box, nullptr);
}

} // namespace
} // namespace quillotte
