// The ducker on a real PulseAudio server: the null sink "test_out" of the
// test desktop, with a tone from another client playing into it and the
// sink's monitor telling how loud it comes out.
#include "ZudavavozIze/Audio/AudioDucker.h"

#include "Platform/Audio/PulseVolumeControl.h"
#include "Platform/Audio/SoundServerStartGate.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"
#include "ZudavavozIze/tests/desktop/support/SinkMonitor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace quillotte {
namespace {

// Blocks of 50 ms: skip what was on the way when the volume changed, then
// average half a second.
constexpr std::size_t kSettle = 8, kMeasured = 10;

TEST(AudioDuckerDesktop, AnotherApplicationsToneDropsWhileDuckedAndComesBack) {
    std::shared_ptr<platform::PulseVolumeControl> pulse = platform::PulseVolumeControl::connect(20000);
    ASSERT_TRUE(pulse) << "no PulseAudio server: run inside scripts/with-desktop.sh";
    const auto sink = pulse->defaultOutputDevice();
    ASSERT_TRUE(sink);
    EXPECT_EQ(pulse->deviceUid(*sink), "test_out");
    EXPECT_EQ(pulse->deviceForUid("test_out"), sink);
    pulse->setVolume(*sink, 0.5f);
    ASSERT_NEAR(*pulse->volume(*sink), 0.5f, 0.001f);

    testing::SinkMonitor monitor;
    ASSERT_TRUE(monitor.recording());
    testing::TonePlayer tone;
    ASSERT_TRUE(tone.playing());
    ASSERT_GT(monitor.loudestDuring([] {}, 0.05, std::chrono::seconds(20)), 0.05) << "the tone is not heard";
    const double before = monitor.meanLevel(kSettle, kMeasured);

    ManualScheduler scheduler;
    platform::ScopedLogCapture logs;
    double now = 10;
    auto ducker = AudioDucker::make({pulse, scheduler.main(), scheduler.continuousClock(), milliseconds(150),
                                     milliseconds(500), [&] { return now; }});
    ducker->isDictating = true;
    ducker->lastConfirmed = now;
    ducker->turnDownOutput();
    EXPECT_NEAR(*pulse->volume(*sink), 0.1f, 0.001f);
    const double ducked = monitor.meanLevel(kSettle, kMeasured);
    ducker->restoreOutput();
    EXPECT_NEAR(*pulse->volume(*sink), 0.5f, 0.001f);
    const double after = monitor.meanLevel(kSettle, kMeasured);
    std::printf("[ LEVEL    ] tone before %.4f, ducked %.4f, after %.4f\n", before, ducked, after);
    // The volume goes to a fifth, and so does the tone's amplitude.
    EXPECT_GT(before, 0.05);
    EXPECT_LT(ducked, before * 0.35);
    EXPECT_GT(ducked, before * 0.1) << "lowered, not muted";
    EXPECT_NEAR(after, before, before * 0.15);
    const auto lines = logs->messages("Ducker");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("output restored, device"), std::string::npos);
    EXPECT_NE(lines[1].find(", landed"), std::string::npos) << "line: " << lines[1];
}

TEST(AudioDuckerDesktop, WithoutAServerNothingIsTurnedDown) {
    // A server address where none listens (put back after: later tests of
    // this process need the real one).
    const char* real = std::getenv("PULSE_SERVER");
    const std::string saved = real ? real : "";
    setenv("PULSE_SERVER", "unix:/nonexistent/quillotte-no-pulse", 1);
    EXPECT_EQ(platform::PulseVolumeControl::connect(2000), nullptr);
    auto none = makeSystemAudioOutputVolume();
    EXPECT_EQ(none->defaultOutputDevice(), std::nullopt);
    if (real) setenv("PULSE_SERVER", saved.c_str(), 1);
    else unsetenv("PULSE_SERVER");
}

TEST(AudioDuckerDesktop, VolumesMadeAfterASilentStartFindTheServerAtTheirFirstUse) {
    const char* real = std::getenv("PULSE_SERVER");
    ASSERT_NE(real, nullptr) << "run inside scripts/with-desktop.sh";
    const std::string saved = real;
    setenv("PULSE_SERVER", "unix:/nonexistent/quillotte-no-pulse", 1);
    // No server is no silence: the later connections of the start still ask.
    platform::SoundServerStartGate absent;
    EXPECT_EQ(makeSystemAudioOutputVolume(&absent)->defaultOutputDevice(), std::nullopt);
    EXPECT_FALSE(absent.serverFoundSilent());

    platform::SoundServerStartGate silent;
    silent.note(true);
    auto volumes = makeSystemAudioOutputVolume(&silent);
    EXPECT_EQ(volumes->defaultOutputDevice(), std::nullopt) << "still no server at the first use";
    setenv("PULSE_SERVER", saved.c_str(), 1);
    const auto sink = volumes->defaultOutputDevice();
    ASSERT_TRUE(sink) << "the server answers at a later use";
    EXPECT_EQ(volumes->deviceUid(*sink), "test_out");
}

// The test sink's volume in percent as the sound server's own tool reads it.
std::optional<int> sinkVolumePercent() {
    FILE* pipe = ::popen("pactl get-sink-volume test_out", "r");
    if (!pipe) return std::nullopt;
    char buffer[512] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    ::pclose(pipe);
    // "Volume: front-left: 32768 /  50% / -18.06 dB, ..."
    const std::string text(buffer, n);
    const auto percent = text.find('%');
    if (percent == std::string::npos) return std::nullopt;
    auto start = text.rfind(' ', percent);
    if (start == std::string::npos) return std::nullopt;
    return std::atoi(text.c_str() + start + 1);
}

// The test sink's volume of each channel in percent, as the sound server's
// own tool reads it.
std::vector<int> sinkChannelPercents() {
    FILE* pipe = ::popen("pactl get-sink-volume test_out", "r");
    if (!pipe) return {};
    char buffer[1024] = {};
    const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, pipe);
    ::pclose(pipe);
    // "Volume: front-left: 78642 / 120% / 4.75 dB,   front-right: ..."; the
    // balance line that follows has no '%'.
    const std::string text(buffer, std::min(std::string_view(buffer, n).find('\n'), n));
    std::vector<int> percents;
    for (auto percent = text.find('%'); percent != std::string::npos; percent = text.find('%', percent + 1)) {
        const auto start = text.rfind(' ', percent);
        if (start != std::string::npos) percents.push_back(std::atoi(text.c_str() + start + 1));
    }
    return percents;
}

// A volume the user set past 100% (the desktop allows it), and a balance
// between the channels, are what the dictation puts back.
TEST(AudioDuckerDesktop, AnAmplifiedVolumeAndItsBalanceComeBack) {
    std::shared_ptr<platform::PulseVolumeControl> pulse = platform::PulseVolumeControl::connect(20000);
    ASSERT_TRUE(pulse) << "no PulseAudio server: run inside scripts/with-desktop.sh";
    const auto sink = pulse->defaultOutputDevice();
    ASSERT_TRUE(sink);
    for (const char* volumes : {"120% 120%", "100% 70%"}) {
        SCOPED_TRACE(volumes);
        ASSERT_EQ(std::system((std::string("pactl set-sink-volume test_out ") + volumes).c_str()), 0);
        const std::vector<int> before = sinkChannelPercents();
        ASSERT_EQ(before.size(), 2u);

        ManualScheduler scheduler;
        auto ducker = AudioDucker::make({pulse, scheduler.main(), scheduler.continuousClock(), milliseconds(150),
                                         milliseconds(500), [] { return 10.0; }});
        ducker->isDictating = true;
        ducker->lastConfirmed = 10;
        ducker->turnDownOutput();
        const std::vector<int> lowered = sinkChannelPercents();
        ASSERT_EQ(lowered.size(), 2u);
        EXPECT_LT(lowered[0], before[0]);
        // Lowered alike: the louder channel stays the louder one.
        EXPECT_EQ(lowered[0] > lowered[1], before[0] > before[1]);
        ducker->restoreOutput();
        EXPECT_EQ(sinkChannelPercents(), before);
    }
    ASSERT_EQ(std::system("pactl set-sink-volume test_out 50%"), 0);
}

// The application itself, its trigger held through a long quiet stretch (the
// user thinking before the words): the waveform stays flat and nothing the
// ducker's owner watches changes, yet other audio stays down until the
// trigger goes up, and comes back after.
TEST(AudioDuckerInTheApplication, OtherAudioStaysDownThroughASilentPauseWhileTheTriggerIsHeld) {
    namespace fs = std::filesystem;
    if (!std::getenv("QUILLOTTE_DESKTOP")) GTEST_SKIP() << "needs scripts/with-desktop.sh";
    const fs::path raw = "/usr/share/pocketsphinx/test/data/goforward.raw";
    if (!fs::exists(raw)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    const fs::path work = fs::temp_directory_path() / ("quillotte-duck-pause-" + std::to_string(getpid()));
    fs::create_directories(work);
    const fs::path words = work / "goforward.wav";
    const fs::path pause = work / "pause.wav";
    ASSERT_EQ(std::system(("sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " + raw.string() + " " +
                           words.string() + " pad 0 1")
                              .c_str()),
              0);
    ASSERT_EQ(std::system(("sox -q -n -r 16000 -b 16 -c 1 " + pause.string() + " trim 0 6").c_str()), 0);
    ASSERT_EQ(std::system("pactl set-sink-volume test_out 50%"), 0);
    ASSERT_EQ(sinkVolumePercent(), 50);

    auto desktop = testing::X11TestDesktop::connect();
    ASSERT_TRUE(desktop);
    auto app = testing::AppProcess::start({});
    ASSERT_TRUE(app);
    ASSERT_TRUE(app->waitForLog("tap running, trigger"));
    ASSERT_TRUE(app->waitForLog("pill notice: Ready. Hold "));

    const testing::DesktopMicrophone microphone;
    desktop->press(testing::XKeys::rightAlt);
    microphone.queue(pause);
    ASSERT_TRUE(app->waitForLog("output turned down"));
    // A fifth of the amplitude; the server's percentages are cubic, so 50%
    // becomes 50% x the cube root of 0.2.
    const int lowered = 29;
    EXPECT_EQ(sinkVolumePercent(), lowered);
    ASSERT_TRUE(microphone.waitUntilPlayed(pause));
    EXPECT_EQ(sinkVolumePercent(), lowered) << "other audio came back during the pause";
    microphone.queue(words);
    ASSERT_TRUE(microphone.waitUntilPlayed(words));
    EXPECT_EQ(sinkVolumePercent(), lowered);
    desktop->release(testing::XKeys::rightAlt);

    ASSERT_TRUE(app->waitForLog("output restored"));
    EXPECT_TRUE(testing::eventually([] { return sinkVolumePercent() == 50; }));
    const std::string log = app->log();
    EXPECT_EQ(log.find("no dictation for"), std::string::npos) << log;
    EXPECT_EQ(app->countInLog("output turned down"), 1u) << log;
    EXPECT_EQ(app->terminate(), 0);
    std::error_code error;
    fs::remove_all(work, error);
}

} // namespace
} // namespace quillotte
