/*
 * Turns audio samples into the normalised log-mel features of one fixed-size window. The
 * constructor computes the window, Fourier and filterbank tables once, and logMel only reads them.
 * There the samples are fitted, padded, framed, transformed to powers, folded into mel bands and
 * scaled.
 */
#include "DictationSpeech/CoreAI/CoreAIMelBasis.h"

#include "Platform/Accelerate/MatrixProduct.h"

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {

constexpr double twoPi = 6.283185307179586;

// Linear below the break and exponential above it; both pieces meet at 1000 Hz. The top point used
// below, about 45.2456, maps to 8000 Hz.
double melToHertz(double mel) {
    if (mel >= 14.999999999999998) return 1000.0 * std::exp((mel - 14.999999999999998) * 0.06875177742094912);
    return mel * 66.66666666666667;
}

} // namespace

CoreAIMelBasis::CoreAIMelBasis()
    : window(hannWindow(windowLength)), filterbank(melFilterbank()),
      cosBasis(std::size_t(frequencyBins) * windowLength), sinBasis(std::size_t(frequencyBins) * windowLength) {
    for (int k = 0; k < frequencyBins; ++k)
        for (int n = 0; n < windowLength; ++n) {
            // Whole turns are removed in integers, so the angle stays below twoPi and large
            // products cost no precision.
            const int r = (k * n) % windowLength;
            const double angle = twoPi * double(r) / double(windowLength);
            cosBasis[std::size_t(k) * windowLength + std::size_t(n)] = float(std::cos(angle));
            sinBasis[std::size_t(k) * windowLength + std::size_t(n)] = float(-std::sin(angle));
        }
}

// Divides by count, not count - 1, so the window is periodic: four points give 0, 0.5, 1, 0.5.
std::vector<float> CoreAIMelBasis::hannWindow(std::size_t count) {
    std::vector<float> w(count);
    for (std::size_t i = 0; i < count; ++i)
        w[i] = float(0.5 * (1.0 - std::cos(twoPi * double(i) / double(count))));
    return w;
}

std::vector<float> CoreAIMelBasis::melFilterbank() {
    // Band j spans points j to j + 2, overlapping its neighbours, hence two more points than
    // bands.
    std::vector<double> points(melBins + 2);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i] = melToHertz(double(i) / double(melBins + 1) * 45.245640471924965);
    std::vector<float> bank(std::size_t(melBins) * frequencyBins, 0.0f);
    for (int j = 0; j < melBins; ++j) {
        const double lower = points[std::size_t(j)], centre = points[std::size_t(j) + 1], upper = points[std::size_t(j) + 2];
        // The triangle's peak height, which gives each band an area of 1 over its width in hertz.
        const double scale = 2.0 / (upper - lower);
        for (int k = 0; k < frequencyBins; ++k) {
            const double f = double(k) * sampleRate / windowLength;
            double weight = 0;
            if (lower <= f && f <= centre)
                weight = (f - lower) * scale / (centre - lower);
            else if (centre < f && f <= upper)
                weight = (upper - f) * scale / (upper - centre);
            bank[std::size_t(j) * frequencyBins + std::size_t(k)] = float(weight);
        }
    }
    return bank;
}

// Mirrors without repeating the edge sample: a b c d with pad 2 becomes c b a b c d c b. Indices
// are clamped when pad exceeds the input, and inputs under two samples get zeros.
std::vector<float> CoreAIMelBasis::reflectPad(std::span<const float> x, std::size_t pad) {
    const std::size_t n = x.size();
    std::vector<float> out(n + 2 * pad, 0.0f);
    std::copy(x.begin(), x.end(), out.begin() + std::ptrdiff_t(pad));
    if (n < 2) return out;
    for (std::size_t i = 0; i < pad; ++i) {
        out[pad - 1 - i] = x[std::min(n - 1, i + 1)];
        out[pad + n + i] = x[n - 2 >= i ? n - 2 - i : 0];
    }
    return out;
}

std::vector<float> CoreAIMelBasis::logMel(std::span<const float> samples) const {
    // Shorter audio is filled with silence and longer audio is cut.
    std::vector<float> fitted(windowSamples, 0.0f);
    std::copy_n(samples.begin(), std::min<std::size_t>(samples.size(), windowSamples), fitted.begin());
    const std::vector<float> padded = reflectPad(fitted, windowLength / 2);

    // Every windowed frame as one row, so each transform is one matrix product: Linux has no Accelerate, and one
    // product over all frames gives the values of the per-frame products in far fewer calls.
    std::vector<float> framed(std::size_t(frames) * windowLength);
    for (int t = 0; t < frames; ++t) {
        const float* frame = padded.data() + std::size_t(t) * hop;
        float* row = framed.data() + std::size_t(t) * windowLength;
        for (int n = 0; n < windowLength; ++n) row[n] = frame[n] * window[std::size_t(n)];
    }
    std::vector<float> real(std::size_t(frames) * frequencyBins), imaginary(real.size());
    platform::multiplyByTransposed(framed, cosBasis, real, frames, frequencyBins, windowLength);
    platform::multiplyByTransposed(framed, sinBasis, imaginary, frames, frequencyBins, windowLength);
    for (std::size_t i = 0; i < real.size(); ++i) real[i] = real[i] * real[i] + imaginary[i] * imaginary[i];

    // mel-major energies: filterbank (128 x 201) times the powers (3000 x 201) transposed.
    std::vector<float> out(outputCount);
    platform::multiplyByTransposed(filterbank, real, out, melBins, frames, frequencyBins);
    float largest = -10.0f;
    for (float& v : out) {
        // Avoids the logarithm of zero; the floor of 1e-10 is -10 in log terms.
        v = v > 1e-10f ? std::log10(v) : -10.0f;
        largest = std::max(largest, v);
    }
    // Limits the range to 8 below the peak, then rescales: with a peak of 0 values run from -1 to
    // 1, and pure silence gives -1.5 throughout.
    for (float& v : out) v = (std::max(v, largest - 8.0f) + 4.0f) * 0.25f;
    return out;
}

} // namespace quillotte
