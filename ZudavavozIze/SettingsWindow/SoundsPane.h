#pragma once

#include "ZudavavozIze/Session/SoundCue.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>

namespace quillotte {

class AppSettings;

// The cues that mark a dictation: all on or off, each of the four on or
// off with a preview, and their loudness. The cues and volume sections are
// dimmed, not hidden, while sounds are off. Writes only the settings; the
// cue player reads them at every cue. Main thread.
class SoundsPane final : public QWidget {
public:
    // Plays the cue now, whatever the switches say.
    using Preview = std::function<void(SoundCue)>;

    SoundsPane(AppSettings& settings, Preview preview, QWidget* parent = nullptr);

    // "40%" and "40 percent" for 40.
    static std::string volumeText(std::int64_t percent);
    static std::string volumeAccessibilityValue(std::int64_t percent);
    // The slider's number as stored: rounded, halves away from zero, 0...100.
    static std::int64_t storedVolume(double value);
};

} // namespace quillotte
