/*
 * Checks which cues reach the sound output, and how loud, with a fake output that records the
 * plays and a scheduler the test runs by hand. The player loads its cue files when it is made and
 * logs the ones it cannot use. An ordinary play is queued on the main executor, so it shows in the
 * output only after the scheduler has run.
 */
#include "ZudavavozIze/Sounds/SoundCuePlayer.h"

#include "Platform/Audio/FakeCueSoundOutput.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quillotte {
namespace {

using Plays = std::vector<std::pair<std::string, float>>;

class SoundCuePlayerTest : public ::testing::Test {
protected:
    // The player gets a function that reads the fixture's settings, not a copy, so a test can
    // change them after making the player. The function captures this, so the player must not
    // outlive the fixture.
    std::unique_ptr<SoundCuePlayer> make(std::filesystem::path folder = QUILLOTTE_SOUNDS_DIR) {
        return std::make_unique<SoundCuePlayer>([this] { return settings; }, output, scheduler.main(), folder);
    }

    platform::ScopedLogCapture logs;
    ManualScheduler scheduler;
    platform::FakeCueSoundOutput output;
    SoundCueSettings settings;
};

TEST_F(SoundCuePlayerTest, SwitchesDecideAndThePreviewIgnoresThem) {
    auto player = make();
    for (const SoundCue cue : allCases<SoundCue>()) player->play(cue);
    EXPECT_TRUE(output.plays().empty()); // played on the main executor only
    scheduler.runUntilIdle();
    // Done is off by default.
    EXPECT_EQ(output.plays(), (Plays{{"start", 0.4f}, {"stop", 0.4f}, {"error", 0.4f}}));

    settings.soundsEnabled = false;
    player->play(SoundCue::start);
    scheduler.runUntilIdle();
    EXPECT_EQ(output.plays().size(), 3u);
    // Heard although sounds are off and the done cue is off as well, and without running the
    // scheduler first.
    player->playPreview(SoundCue::done);
    EXPECT_EQ(output.plays().back(), (std::pair<std::string, float>{"done", 0.4f}));
}

TEST_F(SoundCuePlayerTest, VolumeIsClamped) {
    struct Row {
        std::int64_t percent;
        float scale;
        float volume;
    };
    // The percentage and the scale are each held between 0 and 1: 40 percent at scale 2 stays 0.4
    // and does not become 0.8, while 40 at 0.6 gives 0.24. A scale that is not a number gives
    // silence.
    const Row rows[] = {{150, 1, 1}, {-5, 1, 0}, {40, 2, 0.4f}, {40, -1, 0}, {40, 0.6f, 0.24f}, {40, NAN, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.percent) + " " + std::to_string(row.scale));
        EXPECT_FLOAT_EQ(SoundCuePlayer::volume(row.percent, row.scale), row.volume);
    }
}

TEST_F(SoundCuePlayerTest, AMissingCueIsLoggedOnceAndStaysSilent) {
    const auto folder = std::filesystem::temp_directory_path() / "quillotte-cues-test";
    std::filesystem::create_directories(folder);
    for (const char* name : {"start", "stop", "error"})
        std::filesystem::copy_file(std::filesystem::path(QUILLOTTE_SOUNDS_DIR) / (std::string(name) + ".caf"),
                                   folder / (std::string(name) + ".caf"),
                                   std::filesystem::copy_options::overwrite_existing);
    // The two failures differ: done has no file in the folder, while error has one that the output
    // refuses to load.
    output.makeUnreadable("error");
    settings.doneCueEnabled = true;
    auto player = make(folder);
    // Both messages are there before anything is played. The count after the plays is still 2, so
    // playing a silent cue adds none.
    EXPECT_EQ(logs->messages("Sounds"), (std::vector<std::string>{"cue done is missing from the bundle",
                                                                   "cue error could not be loaded"}));
    player->play(SoundCue::done);
    player->play(SoundCue::error);
    player->play(SoundCue::start, 0.5f);
    scheduler.runUntilIdle();
    // Only start is left to sound, at its 0.4 times the scale of 0.5.
    EXPECT_EQ(output.plays(), (Plays{{"start", 0.2f}}));
    EXPECT_EQ(logs->messages("Sounds").size(), 2u);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace quillotte
