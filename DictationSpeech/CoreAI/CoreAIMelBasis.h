#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace quillotte {

// The log-mel front end of the Whisper pair: 30 s of 16 kHz mono audio to
// 128 mel bins by 3000 frames (FFT length 400, hop 160, Slaney mel scale
// with Slaney area normalisation, log10 with a floor, an 8 dB range below
// the peak, rescaled). The direct 201-bin transform runs as matrix products
// against bases built once. Immutable; windows may be computed on any
// thread at once.
struct CoreAIMelBasis {
    static constexpr int sampleRate = 16000;
    static constexpr int windowLength = 400;
    static constexpr int hop = 160;
    static constexpr int frequencyBins = 201;
    static constexpr int melBins = 128;
    static constexpr int windowSamples = 480000;
    static constexpr int frames = 3000;
    static constexpr std::size_t outputCount = std::size_t(melBins) * frames;

    std::vector<float> window;     // 400: periodic Hann
    std::vector<float> filterbank; // 128 x 201, row-major
    std::vector<float> cosBasis;   // 201 x 400: cos(2 pi ((k n) mod 400) / 400)
    std::vector<float> sinBasis;   // 201 x 400: -sin of the same

    CoreAIMelBasis();

    static std::vector<float> hannWindow(std::size_t count);
    static std::vector<float> melFilterbank();
    // `pad` mirrored samples on each side, the edge samples not repeated.
    static std::vector<float> reflectPad(std::span<const float> samples, std::size_t pad);

    // 384,000 values, mel-major (mel bin m of frame t at m x 3000 + t). The
    // input is cut or padded with zeros to 480,000 samples.
    std::vector<float> logMel(std::span<const float> samples) const;
};

} // namespace quillotte
