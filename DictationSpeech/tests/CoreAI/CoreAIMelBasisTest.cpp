/*
 * Checks the log-mel features that the encoder receives. A slow, direct version of the formula in
 * double precision serves as the reference for a real recording, while short synthetic inputs
 * cover silence, over-long audio, padding and the tables. Features are stored one mel bin after
 * another, 128 rows of 3000 frames, and the index arithmetic in the checks relies on that.
 */
#include "DictationSpeech/CoreAI/CoreAIMelBasis.h"

#include "Platform/Audio/SndfileAudioFileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

using namespace quillotte;

namespace {

constexpr const char* librivox = "/usr/share/pocketsphinx/test/data/librivox";

// The published Whisper front end written out directly in double precision:
// reflect padding, a periodic Hann window, the 201-bin DFT, Slaney's mel
// scale with area normalisation, log10 with a floor, the 8-unit range.
std::vector<double> referenceLogMel(std::vector<float> input) {
    const int n = 400, hop = 160, bins = 201, mels = 128, frames = 3000;
    // Pads with silence or cuts to 30 s at 16000 Hz; with a hop of 160 that makes the 3000 frames.
    input.resize(480000, 0.0f);
    std::vector<double> x(input.begin(), input.end());
    std::vector<double> padded(x.size() + 400);
    for (std::size_t i = 0; i < padded.size(); ++i) {
        // Shifts by half a window, so that frame t is centred on sample t * 160. Index -200 reads
        // sample 200, and index 480000, one past the end, reads 479998: the edge sample itself is
        // not repeated.
        long j = long(i) - 200;
        if (j < 0) j = -j;
        if (j >= long(x.size())) j = 2 * (long(x.size()) - 1) - j;
        padded[i] = x[std::size_t(j)];
    }
    const double pi = std::acos(-1.0);
    std::vector<double> window(n);
    // Dividing by n and not n - 1 makes the window periodic: it starts at 0, peaks at 1 for i =
    // 200 and does not return to 0 at its last sample.
    for (int i = 0; i < n; ++i) window[std::size_t(i)] = 0.5 - 0.5 * std::cos(2 * pi * i / n);

    // Linear up to 1000 Hz and logarithmic above. The branches meet at 15 mel, as 1000 / (200 / 3)
    // is 15.
    const auto hzToMel = [](double f) { return f < 1000 ? f / (200.0 / 3) : 15 + std::log(f / 1000) / (std::log(6.4) / 27); };
    const auto melToHz = [](double m) { return m < 15 ? m * (200.0 / 3) : 1000 * std::exp((m - 15) * (std::log(6.4) / 27)); };
    // Two more points than bins, because triangle m spans the points m, m + 1 and m + 2.
    std::vector<double> points(mels + 2);
    for (int i = 0; i < mels + 2; ++i) points[std::size_t(i)] = melToHz(hzToMel(8000) * i / (mels + 1));
    std::vector<double> bank(std::size_t(mels) * bins);
    for (int m = 0; m < mels; ++m)
        for (int k = 0; k < bins; ++k) {
            // Bins lie 16000 / 400 = 40 Hz apart.
            const double f = k * 40.0, lo = points[std::size_t(m)], c = points[std::size_t(m) + 1], hi = points[std::size_t(m) + 2];
            const double rising = (f - lo) / (c - lo), falling = (hi - f) / (hi - c);
            // The smaller slope gives the triangle and the 0 cuts off what lies outside it.
            // Scaling by 2 / (hi - lo) gives each triangle an area of 1, so wide bands do not
            // outweigh narrow ones.
            bank[std::size_t(m) * bins + std::size_t(k)] = std::max(0.0, std::min(rising, falling)) * 2 / (hi - lo);
        }

    std::vector<double> cosine(std::size_t(bins) * n), sine(cosine.size());
    for (int k = 0; k < bins; ++k)
        for (int i = 0; i < n; ++i) {
            // The remainder keeps the angle within one turn, which leaves the value unchanged and
            // saves precision for large products.
            cosine[std::size_t(k) * n + std::size_t(i)] = std::cos(2 * pi * ((k * i) % n) / n);
            sine[std::size_t(k) * n + std::size_t(i)] = std::sin(2 * pi * ((k * i) % n) / n);
        }
    std::vector<double> out(std::size_t(mels) * frames);
    std::vector<double> frame(n), power(bins);
    for (int t = 0; t < frames; ++t) {
        // The last frame ends at 2999 * 160 + 399 = 480239, inside the 480400 padded samples.
        for (int i = 0; i < n; ++i) frame[std::size_t(i)] = padded[std::size_t(t * hop + i)] * window[std::size_t(i)];
        for (int k = 0; k < bins; ++k) {
            double re = 0, im = 0;
            for (int i = 0; i < n; ++i) {
                re += frame[std::size_t(i)] * cosine[std::size_t(k) * n + std::size_t(i)];
                im -= frame[std::size_t(i)] * sine[std::size_t(k) * n + std::size_t(i)];
            }
            power[std::size_t(k)] = re * re + im * im;
        }
        for (int m = 0; m < mels; ++m) {
            double e = 0;
            for (int k = 0; k < bins; ++k) e += bank[std::size_t(m) * bins + std::size_t(k)] * power[std::size_t(k)];
            // The floor keeps the logarithm finite for silence: 1e-10 becomes -10.
            out[std::size_t(m) * frames + std::size_t(t)] = std::log10(std::max(e, 1e-10));
        }
    }
    // The range hangs on the loudest value of the whole window, so this step has to wait until
    // every frame is done.
    const double top = *std::max_element(out.begin(), out.end());
    for (double& v : out) v = (std::max(v, top - 8) + 4) / 4;
    return out;
}

std::vector<float> librivoxSpeech() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(librivox))
        if (entry.path().extension() == ".wav") files.push_back(entry.path());
    // A directory is listed in no fixed order; sorting makes the joined recording the same on each
    // run.
    std::sort(files.begin(), files.end());
    std::vector<float> samples;
    // Files that cannot be read or are not 16000 Hz mono are left out, as nothing here resamples.
    for (const auto& file : files)
        if (auto wav = platform::readAudioFile(file); wav && wav->sampleRate == 16000 && wav->channels == 1)
            samples.insert(samples.end(), wav->samples.begin(), wav->samples.end());
    return samples;
}

} // namespace

TEST(CoreAIMelBasis, MatchesTheDirectFormulaOnARealRecording) {
    if (!std::filesystem::exists(librivox)) GTEST_SKIP() << "pocketsphinx-testdata is not installed";
    const std::vector<float> speech = librivoxSpeech();
    // Without this a folder with no usable files would compare two windows of silence and pass.
    ASSERT_GT(speech.size(), 16000u * 10);
    const CoreAIMelBasis basis;
    const auto ours = basis.logMel(speech);
    const auto reference = referenceLogMel(speech);
    ASSERT_EQ(ours.size(), reference.size());
    double largest = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < ours.size(); ++i)
        if (const double d = std::abs(double(ours[i]) - reference[i]); d > largest) {
            largest = d;
            at = i;
        }
    // The flat index splits into bin and frame because each bin holds 3000 values in a row.
    EXPECT_LE(largest, 1e-4) << "at mel bin " << at / 3000 << ", frame " << at % 3000;
    // The recording is speech, not silence: the range clamp is not everything.
    EXPECT_GT(*std::max_element(ours.begin(), ours.end()) - *std::min_element(ours.begin(), ours.end()), 1.0f);
}

TEST(CoreAIMelBasis, FitsAnyLengthToOneWindow) {
    const CoreAIMelBasis basis;
    // Silence sits at log10(1e-10) = -10, and (-10 + 4) / 4 is -1.5. The peak is -10 too, so the
    // range limit changes nothing.
    EXPECT_EQ(basis.logMel(std::vector<float>(480000, 0.0f)), std::vector<float>(384000, -1.5f));
    EXPECT_EQ(basis.logMel({}), std::vector<float>(384000, -1.5f));

    std::vector<float> longer(500000);
    for (std::size_t i = 0; i < longer.size(); ++i) longer[i] = 0.2f * std::sin(float(i) * 0.01f) * float(i % 7);
    // Samples past 480000 must have no effect.
    EXPECT_EQ(basis.logMel(longer), basis.logMel(std::span(longer).first(480000)));

    // One second of sound: the frames that see only padding sit at the floor.
    std::vector<float> second(16000);
    for (std::size_t i = 0; i < second.size(); ++i) second[i] = 0.5f * std::sin(float(i) * 0.2f);
    const auto features = basis.logMel(second);
    ASSERT_EQ(features.size(), 384000u);
    const float top = *std::max_element(features.begin(), features.end());
    // Undoes the scaling of the peak, goes down 8 units and scales again. A top feature of 1 is a
    // log value of 0, so the floor is -8, or -1 as a feature. The -10 takes over when the peak is
    // very quiet.
    const float floor = (std::max(-10.0f, top * 4 - 4 - 8) + 4) * 0.25f;
    // The last frame of bin 0, far beyond the one second of sound.
    EXPECT_FLOAT_EQ(features[2999], floor);
    EXPECT_FLOAT_EQ(*std::min_element(features.begin(), features.end()), floor);
    // Mel-major: bin 1 of frame 0 lies 3000 values after bin 0 of frame 0.
    EXPECT_NE(features[0], features[3000]);
}

TEST(CoreAIMelBasis, TablesFollowTheirFormulas) {
    const CoreAIMelBasis basis;
    EXPECT_EQ(basis.window.size(), 400u);
    EXPECT_EQ(basis.window[0], 0.0f);
    EXPECT_EQ(basis.window[200], 1.0f);
    EXPECT_TRUE(CoreAIMelBasis::hannWindow(0).empty());
    EXPECT_EQ(basis.filterbank.size(), 128u * 201u);
    EXPECT_EQ(basis.cosBasis.size(), 201u * 400u);
    // Bin 1 at sample 100 is a quarter turn. The cosine is compared with the rounded library
    // result, which is not exactly 0. The sine table holds negated values, hence -1.
    EXPECT_FLOAT_EQ(basis.cosBasis[1 * 400 + 100], 0.0f + float(std::cos(6.283185307179586 * 100 / 400)));
    EXPECT_FLOAT_EQ(basis.sinBasis[1 * 400 + 100], -1.0f);
    // Row 0's triangle runs from 0 Hz to about 47 Hz: only bin 1 (40 Hz) lies inside it.
    EXPECT_EQ(basis.filterbank[0], 0.0f);
    for (int k = 2; k < 201; ++k) EXPECT_EQ(basis.filterbank[std::size_t(k)], 0.0f) << k;
    EXPECT_GT(basis.filterbank[1], 0.0f);
    // No row is empty.
    for (int m = 0; m < 128; ++m) {
        // A triangle narrower than the 40 Hz bin spacing could fall between two bins, and its
        // feature would then ignore the sound.
        float sum = 0;
        for (int k = 0; k < 201; ++k) sum += basis.filterbank[std::size_t(m) * 201 + std::size_t(k)];
        EXPECT_GT(sum, 0.0f) << m;
    }
}

TEST(CoreAIMelBasis, ReflectPaddingMirrorsWithoutRepeatingTheEdges) {
    EXPECT_EQ(CoreAIMelBasis::reflectPad(std::vector<float>{1, 2, 3, 4}, 2), (std::vector<float>{3, 2, 1, 2, 3, 4, 3, 2}));
    EXPECT_EQ(CoreAIMelBasis::reflectPad(std::vector<float>{1, 2, 3}, 0), (std::vector<float>{1, 2, 3}));
    // Nothing to mirror leaves just the padding, two zeros on each side. A single sample has no
    // neighbour to mirror either, so it gets zeros around it.
    EXPECT_EQ(CoreAIMelBasis::reflectPad({}, 2), std::vector<float>(4, 0.0f));
    EXPECT_EQ(CoreAIMelBasis::reflectPad(std::vector<float>{7}, 2), (std::vector<float>{0, 0, 7, 0, 0}));
}
