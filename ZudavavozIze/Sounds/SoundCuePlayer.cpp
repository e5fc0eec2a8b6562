/*
 * Loads one sound per cue at construction and plays it on request. Both play overloads end in a
 * job on the main executor, which passes the switches in playIfEnabled and then the loaded check
 * in sound before it reaches the output. playPreview joins that path at sound, past the switches.
 */
#include "ZudavavozIze/Sounds/SoundCuePlayer.h"

#include <algorithm>
#include <cmath>

namespace quillotte {

SoundCuePlayer::SoundCuePlayer(std::function<SoundCueSettings()> settings, platform::CueSoundOutput& output,
                               Executor& main, const std::filesystem::path& soundsFolder)
    : settings_(std::move(settings)), output_(output), main_(main) {
    for (const SoundCue cue : allCases<SoundCue>()) {
        const std::string name(caseName(cue));
        const auto file = soundsFolder / (name + ".caf");
        if (!std::filesystem::exists(file)) {
            log_.error("cue %{public}s is missing from the bundle", name);
            continue;
        }
        if (!output_.load(name, file)) {
            log_.error("cue %{public}s could not be loaded", name);
            continue;
        }
        // Only cues the output accepted are recorded, so sound() drops the others without calling
        // the output.
        loaded_.insert(cue);
    }
}

void SoundCuePlayer::play(SoundCue cue) { play(cue, 1.0f); }

void SoundCuePlayer::play(SoundCue cue, float volumeScale) {
    main_.post([this, cue, volumeScale] { playIfEnabled(cue, volumeScale); });
}

float SoundCuePlayer::volume(std::int64_t volumePercent, float scale) {
    const float fraction = static_cast<float>(std::clamp<std::int64_t>(volumePercent, 0, 100)) / 100.0f;
    // NaN is tested first because std::clamp's comparisons would let it through. A setting of 40
    // with scale 0.5 gives 0.4 * 0.5 = 0.2.
    const float s = std::isnan(scale) ? 0.0f : std::clamp(scale, 0.0f, 1.0f);
    return fraction * s;
}

void SoundCuePlayer::playIfEnabled(SoundCue cue, float volumeScale) {
    const SoundCueSettings s = settings_();
    if (!s.soundsEnabled) return;
    // A cue that is not start, stop or done falls under the error switch.
    const bool enabled = cue == SoundCue::start  ? s.startCueEnabled
                         : cue == SoundCue::stop ? s.stopCueEnabled
                         : cue == SoundCue::done ? s.doneCueEnabled
                                                 : s.errorCueEnabled;
    if (enabled) sound(cue, volumeScale);
}

void SoundCuePlayer::playPreview(SoundCue cue) { sound(cue, 1.0f); }

void SoundCuePlayer::sound(SoundCue cue, float scale) {
    if (!loaded_.contains(cue)) return;
    output_.play(std::string(caseName(cue)), volume(settings_().cueVolumePercent, scale));
}

} // namespace quillotte
