#pragma once

#include "DictationCore/Concurrency/Executor.h"
#include "Platform/Audio/CueSoundOutput.h"
#include "Platform/Log/Logger.h"
#include "ZudavavozIze/Session/SoundCuePlaying.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>

namespace quillotte {

// The sound settings, read at every play.
struct SoundCueSettings {
    bool soundsEnabled = true;
    bool startCueEnabled = true;
    bool stopCueEnabled = true;
    bool doneCueEnabled = false;
    bool errorCueEnabled = true;
    // Any value may be stored; it is clamped to 0...100.
    std::int64_t cueVolumePercent = 40;
};

// Plays the four cues of a dictation (start, stop, done, error), loaded once
// from "<cue>.caf" in the sounds folder. Both plays may be called
// from any thread: each becomes a job on the main executor, where the
// settings are read, so cues play in the order asked and never block the
// caller. The settings pane's preview (playPreview) ignores the switches.
class SoundCuePlayer final : public SoundCuePlaying {
public:
    // Loads every cue; a missing or unreadable file is logged once and that
    // cue stays silent. The output and the executor outlive the player.
    SoundCuePlayer(std::function<SoundCueSettings()> settings, platform::CueSoundOutput& output, Executor& main,
                   const std::filesystem::path& soundsFolder);

    void play(SoundCue cue) override;
    void play(SoundCue cue, float volumeScale) override;

    // Main executor: plays when the switches allow.
    void playIfEnabled(SoundCue cue, float volumeScale);
    // Main executor: plays whatever the switches say. Named apart from
    // play(cue): one name cannot be both the interface's gated play and this
    // ungated one, and sharing it would sound a switched-off cue in a dictation.
    void playPreview(SoundCue cue);

    // The volume of a play: the setting clamped to 0...100 as a fraction,
    // times the scale clamped to 0...1 (not a number counts as 0).
    static float volume(std::int64_t volumePercent, float scale);

private:
    void sound(SoundCue cue, float scale);

    std::function<SoundCueSettings()> settings_;
    platform::CueSoundOutput& output_;
    Executor& main_;
    std::set<SoundCue> loaded_;
    platform::Logger log_{"Sounds"};
};

} // namespace quillotte
