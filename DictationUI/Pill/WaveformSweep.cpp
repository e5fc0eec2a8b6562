/*
 * Computes the waveform's bars for a moment in time, including a highlight that sweeps across them
 * while work is going on. Elapsed time is folded into a cycle of travel and pause, the phase gives
 * the highlight's centre, and the distance from that centre gives a bar's opacity. Nothing is
 * stored between calls, so the caller supplies the elapsed time.
 */
#include "DictationUI/Pill/WaveformSweep.h"

#include "DictationUI/Pill/PillMetrics.h"

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace WaveformSweep {

double travel(WaveformWork work) {
    switch (work) {
    case WaveformWork::writing: return writingTravel;
    case WaveformWork::tidying: return tidyingTravel;
    case WaveformWork::none: break;
    }
    return 0;
}

double pause(WaveformWork work) { return work == WaveformWork::writing ? writingPause : 0; }

namespace {
double phaseOf(double elapsed, double cycle) {
    // fmod keeps the sign of its first argument: -0.25 in a cycle of 1 gives -0.25, which is
    // shifted to 0.75.
    double phase = std::fmod(elapsed, cycle);
    if (phase < 0) phase += cycle;
    return phase;
}
} // namespace

std::optional<double> centre(int count, WaveformWork work, double elapsed) {
    if (count < 1 || work == WaveformWork::none) return std::nullopt;
    const double t = travel(work);
    const double phase = phaseOf(elapsed, t + pause(work));
    if (phase >= t) return std::nullopt;
    // The centre starts one half width before the first bar and ends one half width past the last,
    // so the highlight enters and leaves without a jump. With 5 bars, half the travel puts it at
    // index 2, the middle bar.
    return (count - 1 + 2 * halfWidth) * phase / t - halfWidth;
}

double opacity(int index, std::optional<double> c) {
    if (!c) return baseOpacity;
    const double d = std::abs(index - *c);
    // Falls off linearly: full opacity at the centre, halfway to the base at half the half width.
    if (d < halfWidth) return baseOpacity + (1 - baseOpacity) * (1 - d / halfWidth);
    return baseOpacity;
}

// Keeps the highlight in place when the work changes: 30 percent through one travel becomes 30
// percent through the other. During a pause there is no highlight to carry over, so the sweep
// starts afresh.
double carriedElapsed(double elapsed, WaveformWork from, WaveformWork to) {
    if (from == WaveformWork::none || to == WaveformWork::none || from == to) return 0;
    const double phase = phaseOf(elapsed, travel(from) + pause(from));
    if (phase >= travel(from)) return 0;
    return phase / travel(from) * travel(to);
}

} // namespace WaveformSweep

bool WaveformFrame::animates() const {
    if (isActive) return !(stillsUnderReduceMotion && reduceMotion);
    if (reduceMotion) return false;
    return work != WaveformWork::none;
}

double WaveformFrame::naturalWidth() const { return PillMetrics::waveformWidth * std::max(scale, 0.1); }

std::vector<WaveformBar> WaveformFrame::bars(double width, double height, double elapsed) const {
    const double s = std::max(scale, 0.1);
    const std::vector<double>& levels = buffer.levels;
    const int n = static_cast<int>(levels.size());
    std::vector<WaveformBar> out;
    if (n == 0) return out;
    const double barWidth = PillMetrics::barWidth * s;
    const double naturalStep = PillMetrics::barPitch(s);
    double step = naturalStep;
    if (fillsWidth) {
        // Spreads the bars so the last one ends at the width: 5 bars of 4 in 100 give a step of
        // 24, and 4 * 24 + 4 = 100. A single bar would divide by zero, so it takes the natural
        // step.
        const double fitted = n < 2 ? naturalStep : (width - barWidth) / (n - 1);
        // Bars move closer together to fit but never further apart than the natural step; a width
        // below one bar stacks them at 0.
        step = fitted < 0 ? 0 : std::min(fitted, naturalStep);
    }
    const bool stilled = stillsUnderReduceMotion && reduceMotion;
    // Needs at least one level, which the early return for an empty buffer ensures.
    const double peak = *std::max_element(levels.begin(), levels.end());
    const WaveformWork sweepWork = reduceMotion ? WaveformWork::none : work;
    const std::optional<double> c = WaveformSweep::centre(std::max(n, 1), sweepWork, elapsed);
    double flat = 1;
    if (work != WaveformWork::none) flat = reduceMotion ? WaveformSweep::reducedMotionOpacity : WaveformSweep::baseOpacity;
    out.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double v = stilled ? peak : levels[static_cast<std::size_t>(i)];
        const double points = v <= 0 ? PillMetrics::restingBarHeight(i)
                                     : PillMetrics::barHeight(reduceMotion && !stilled, std::min(v, 1.0));
        const double h = points * s;
        WaveformBar bar;
        bar.x = i * step;
        bar.y = height / 2 - h / 2;
        bar.width = barWidth;
        bar.height = h;
        bar.cornerRadius = barWidth / 2;
        // In the pause there is no centre, and the flat value then equals the base opacity, so the
        // bars do not flicker.
        bar.opacity = sweepWork != WaveformWork::none && c ? WaveformSweep::opacity(i, c) : flat;
        out.push_back(bar);
    }
    return out;
}

} // namespace quillotte
