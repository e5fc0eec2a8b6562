// The settings panes against the test desktop's sound server: the Sounds
// pane's switch reaches the cue player that plays through PulseAudio, and
// the Speech pane lists the server's own microphones.
#include "DictationUI/Kit/Fonts.h"
#include "DictationUI/Kit/TextBlock.h"
#include "DictationUI/Settings/SettingsEditorial.h"
#include "Platform/Audio/PulseAudioCaptureConnection.h"
#include "Platform/Audio/PulseAudioCueSoundOutput.h"
#include "Platform/Audio/PulseAudioDeviceCatalog.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/Settings/AppSettings.h"
#include "ZudavavozIze/SettingsWindow/SoundsPane.h"
#include "ZudavavozIze/SettingsWindow/VoicePane.h"
#include "ZudavavozIze/Sounds/SoundCuePlayer.h"
#include "ZudavavozIze/tests/desktop/support/SinkMonitor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QToolButton>

#include <gtest/gtest.h>

#include <chrono>

namespace quillotte {
namespace {

// Puts settings panes built in the test process in front of a real PulseAudio server and checks
// both ends. The AppSettings object is what the parts share: the pane writes to it on a click or a
// menu choice, and the cue player or the test reads it back. One test measures the sound that
// comes out of the sink, the other compares the microphone menu with the device catalogue. Widgets
// need a QApplication, so this function has to run before a pane is made.
void ensureApplication() {
    // The fonts are loaded only together with the first QApplication; later calls do nothing.
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "quillotte-settings-desktop-test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    Fonts::load();
}

TEST(SettingsPanesDesktop, PlaySoundsOffInThePaneSilencesTheCuesOfTheRunningPlayer) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    ensureApplication();
    auto output = platform::PulseAudioCueSoundOutput::create();
    ASSERT_TRUE(output) << "no PulseAudio server";
    ManualScheduler scheduler;
    AppSettings settings{SettingsStore::inMemory()};
    settings.cueVolumePercent = 100;
    // As the application builds its player: the settings are read at every cue.
    SoundCuePlayer player(
        [&settings] {
            // The lambda holds the settings by reference, so a click in the pane counts from the
            // next cue on. The values are passed by position: the main switch, the four cues, then
            // the volume.
            return SoundCueSettings{settings.soundsEnabled.get(),   settings.startCueEnabled.get(),
                                    settings.stopCueEnabled.get(),  settings.doneCueEnabled.get(),
                                    settings.errorCueEnabled.get(), settings.cueVolumePercent.get()};
        },
        *output, scheduler.main(), QUILLOTTE_SOUNDS_DIR);
    SoundsPane pane(settings, [&player](SoundCue cue) { player.play(cue); });
    pane.show();
    auto* playSounds = pane.findChild<SettingsSwitchRow*>("playSounds");
    ASSERT_NE(playSounds, nullptr);
    ASSERT_EQ(playSounds->toggle()->accessibleName(), "Play sounds");

    testing::SinkMonitor monitor;
    // Checked first because a monitor that records nothing would also report silence, and the
    // first half would pass without proving anything.
    ASSERT_TRUE(monitor.recording());
    playSounds->toggle()->click();
    ASSERT_FALSE(settings.soundsEnabled.get());
    const double silent = monitor.loudestDuring(
        [&] {
            player.playIfEnabled(SoundCue::start, 1);
            // The scheduler moves only when told to, so work the player queues on it runs here,
            // inside the measured stretch.
            scheduler.runUntilIdle();
        },
        0.02, std::chrono::seconds(1));
    EXPECT_LT(silent, 0.02);

    playSounds->toggle()->click();
    ASSERT_TRUE(settings.soundsEnabled.get());
    // The same cue, player and monitor as before, with only the switch changed. A loud reading
    // here shows that the quiet one came from the switch.
    const double heard = monitor.loudestDuring(
        [&] {
            player.playIfEnabled(SoundCue::start, 1);
            scheduler.runUntilIdle();
        },
        0.02, std::chrono::seconds(20));
    EXPECT_GT(heard, 0.02);
}

TEST(SettingsPanesDesktop, TheSpeechPaneListsTheSoundServersMicrophonesAndPinsOne) {
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    ensureApplication();
    auto connection = platform::PulseAudioCaptureConnection::create("quillotte-settings-test");
    ASSERT_TRUE(connection) << "no PulseAudio server";
    // The callback below shares ownership of the catalogue, which is built on the connection.
    // `connection` is declared before the pane and so outlives it.
    auto catalog = std::make_shared<platform::PulseAudioDeviceCatalog>(*connection);
    AppSettings settings{SettingsStore::inMemory()};
    // A stored identifier that is not among the server's sources puts the pane into its "Not
    // connected" state. It is set before the pane is built.
    settings.inputDeviceUID = "unplugged_mic";
    VoicePane::Services s;
    s.settings = &settings;
    s.inputDevices = [catalog] { return catalog->inputDevices(); };
    VoicePane pane(s);
    pane.show();
    auto* input = pane.findChild<SettingsChooserRow*>("input");
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->valueText()->text(), "Not connected");
    // isVisible() is true only when the parents are shown as well, which is why pane.show() comes
    // first.
    EXPECT_TRUE(pane.findChild<QWidget*>("microphoneMissing")->isVisible());

    // The server's pipe sources are offered after "System default".
    QMenu* menu = input->changeButton()->menu();
    ASSERT_NE(menu, nullptr);
    QAction* pinned = nullptr;
    // The menu shows names while the settings store identifiers, so the action is found through
    // the name of the device whose uid is test_mic48.
    for (QAction* action : menu->actions())
        for (const auto& device : catalog->inputDevices())
            if (device.uid == "test_mic48" && action->text() == QString::fromStdString(device.name)) pinned = action;
    ASSERT_NE(pinned, nullptr) << "test_mic48 is not offered";
    // Fires the action without opening the menu. No event loop runs before the checks below, so
    // the setting, the warning and the row's text must all change within this call.
    pinned->trigger();
    EXPECT_EQ(settings.inputDeviceUID.get(), "test_mic48");
    EXPECT_FALSE(pane.findChild<QWidget*>("microphoneMissing")->isVisible());
    EXPECT_NE(input->valueText()->text(), "Not connected");
}

} // namespace
} // namespace quillotte
