#pragma once

#include "DictationCore/Pill/WaveformSampleBuffer.h"
#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <optional>
#include <vector>

namespace quillotte {

// Which work the waveform's highlight sweep shows.
enum class WaveformWork { none, writing, tidying };

template <>
struct EnumTable<WaveformWork> {
    static constexpr std::array entries{EnumEntry{WaveformWork::none, "none"},
                                        EnumEntry{WaveformWork::writing, "writing"},
                                        EnumEntry{WaveformWork::tidying, "tidying"}};
};
template <>
struct RawValueTable<WaveformWork> : CaseNameRawValues<WaveformWork> {};

// The highlight that crosses the bars while a recording is written down
// (1.4 s, then a 0.25 s pause) or tidied up (1.0 s, no pause). Times in
// seconds, positions in bar units.
namespace WaveformSweep {

inline constexpr double writingTravel = 1.4;
inline constexpr double writingPause = 0.25;
inline constexpr double tidyingTravel = 1.0;
inline constexpr double baseOpacity = 0.55;
inline constexpr double reducedMotionOpacity = 0.7;
inline constexpr double halfWidth = 4;

double travel(WaveformWork work);
double pause(WaveformWork work);
std::optional<double> centre(int count, WaveformWork work, double elapsed);
double opacity(int index, std::optional<double> centre);
// The elapsed time to give a new work so that the highlight keeps its place.
double carriedElapsed(double elapsed, WaveformWork from, WaveformWork to);

} // namespace WaveformSweep

// What a waveform draws for one frame, in the view's own coordinates.
struct WaveformBar {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    double cornerRadius = 0;
    double opacity = 1;
};

struct WaveformFrame {
    WaveformSampleBuffer buffer{14};
    bool isActive = false;
    double scale = 1;
    bool fillsWidth = false;
    bool stillsUnderReduceMotion = false;
    WaveformWork work = WaveformWork::none;
    bool reduceMotion = false;

    // Whether the animation clock runs.
    bool animates() const;
    // The bars for a canvas of width × height at `elapsed` seconds of work.
    std::vector<WaveformBar> bars(double width, double height, double elapsed) const;
    // The natural width, 74.5 points times the scale.
    double naturalWidth() const;

    friend bool operator==(const WaveformFrame&, const WaveformFrame&) = default;
};

} // namespace quillotte
