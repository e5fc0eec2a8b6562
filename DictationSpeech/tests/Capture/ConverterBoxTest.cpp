/*
 * Feeds buffers of known content through a ConverterBox and reads the result back channel by
 * channel, so that a swapped, mixed or lost channel shows as a wrong number. Constant levels test
 * how channels are mapped at an unchanged rate, and a tone on one side tests that a rate change
 * keeps the sides apart. A box is made for a pair of formats first and then converts; the rate
 * test keeps one box for its whole run, because the buffers form one stream.
 */
#include "DictationSpeech/Capture/ConverterBox.h"
#include "DictationSpeech/Capture/AudioFormatBridge.h"
#include "DictationSpeech/Capture/LevelSmoother.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quillotte {
namespace {

using platform::AudioFormat;
using platform::AudioPcmBuffer;

// A buffer of `frames` frames whose channel c holds the constant levels[c].
AudioPcmBuffer constantChannels(const AudioFormat& format, const std::vector<float>& levels, std::uint32_t frames) {
    std::vector<std::vector<float>> channels;
    for (float level : levels) channels.emplace_back(frames, level);
    // The levels go in as one float vector per channel, even for interleaved or int16 formats;
    // makeBuffer does the packing.
    auto buffer = AudioFormatBridge::makeBuffer(channels, format);
    EXPECT_TRUE(buffer);
    return *buffer;
}

TEST(ConverterBox, ATargetOfSeveralChannelsKeepsTheChannelsApart) {
    const AudioFormat stereo = AudioFormat::standard(16000, 2);
    const AudioFormat interleavedStereo{AudioFormat::CommonFormat::float32, 16000, 2, true};
    struct Case {
        std::string name;
        AudioFormat hardware;
        std::vector<float> input;
        AudioFormat target;
        std::vector<float> expected;
    };
    // Only the mono target mixes: (0.2 + -0.6) / 2 = -0.2. The other targets copy by channel
    // index, drop what has no place and fill what is missing with zeros, apart from mono input,
    // which is repeated.
    const std::vector<Case> cases{
        {"stereo, interleaved to deinterleaved", interleavedStereo, {0.2f, -0.6f}, stereo, {0.2f, -0.6f}},
        {"stereo int16 to float",
         {AudioFormat::CommonFormat::int16, 16000, 2, false},
         {0.5f, -0.25f},
         stereo,
         {0.5f, -0.25f}},
        {"mono feeds every channel", AudioFormat::monoFloat(16000), {0.3f}, stereo, {0.3f, 0.3f}},
        {"a third channel has no place", AudioFormat::standard(16000, 3), {0.1f, 0.2f, 0.9f}, stereo, {0.1f, 0.2f}},
        {"channels the hardware lacks are silent",
         interleavedStereo,
         {0.4f, -0.4f},
         AudioFormat::standard(16000, 4),
         {0.4f, -0.4f, 0.0f, 0.0f}},
        {"a mono target still averages", interleavedStereo, {0.2f, -0.6f}, AudioFormat::monoFloat(16000), {-0.2f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = ConverterBox::make(c.hardware, c.target);
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->isPassthrough());
        const auto out = box->convert(constantChannels(c.hardware, c.input, 480));
        ASSERT_TRUE(out);
        EXPECT_EQ(out->format(), c.target);
        // Both sides run at 16000 Hz, so the frame count must not change.
        EXPECT_EQ(out->frameLength(), 480u);
        for (std::uint32_t ch = 0; ch < c.expected.size(); ++ch) {
            const auto samples = AudioFormatBridge::channelSamples(*out, ch);
            ASSERT_EQ(samples.size(), 480u) << "channel " << ch;
            // The first and last samples are both read, so a fade or gap at either edge would
            // show. The tolerance leaves room for int16 steps of about 0.00003.
            EXPECT_NEAR(samples.front(), c.expected[ch], 1e-4) << "channel " << ch;
            EXPECT_NEAR(samples.back(), c.expected[ch], 1e-4) << "channel " << ch;
        }
    }
}

TEST(ConverterBox, ARateChangeConvertsEachChannelAsItsOwnStream) {
    // A tone on the left only: after the rate change the left carries it and
    // the right stays silent, buffer after buffer.
    const AudioFormat hardware{AudioFormat::CommonFormat::float32, 48000, 2, true};
    auto box = ConverterBox::make(hardware, AudioFormat::standard(16000, 2));
    ASSERT_TRUE(box);
    std::size_t frames = 0;
    std::vector<float> left;
    std::vector<float> right;
    for (int b = 0; b < 10; ++b) {
        std::vector<float> tone(4800);
        // The sample index counts on from earlier buffers, so the ten buffers of 100 ms join into
        // one unbroken second of tone.
        for (std::size_t i = 0; i < tone.size(); ++i)
            tone[i] = float(0.5 * std::sin(double(b * 4800 + int(i)) * 2764.6013 / 48000));
        auto in = AudioFormatBridge::makeBuffer(std::vector<std::vector<float>>{tone, std::vector<float>(4800, 0.0f)},
                                                hardware);
        ASSERT_TRUE(in);
        const auto out = box->convert(*in);
        if (!out) continue; // the filter may hold back the first buffer
        frames += out->frameLength();
        const auto l = AudioFormatBridge::channelSamples(*out, 0);
        const auto r = AudioFormatBridge::channelSamples(*out, 1);
        ASSERT_EQ(l.size(), r.size());
        left.insert(left.end(), l.begin(), l.end());
        right.insert(right.end(), r.begin(), r.end());
    }
    // 48000 frames at a third of the rate give 16000; the margin of 400 frames is 25 ms.
    EXPECT_NEAR(double(frames), 16000.0, 400.0); // one continuous second, less the filter's delay
    ASSERT_GT(left.size(), 8000u);
    // The last half second leaves out the filter's onset. A sine of amplitude 0.5 has a root mean
    // square of about 0.354.
    const std::vector<float> steady(left.end() - 8000, left.end());
    EXPECT_NEAR(LevelSmoother::rootMeanSquare(steady), 0.5 / std::sqrt(2.0), 0.01);
    // The whole right side is compared with exact zero, so the slightest leak from the left fails,
    // even at the start.
    EXPECT_EQ(LevelSmoother::rootMeanSquare(right), 0.0f);
}

TEST(ConverterBox, AnEmptyBufferOfSeveralChannelsGivesNothing) {
    auto box = ConverterBox::make(AudioFormat::standard(48000, 2), AudioFormat::standard(16000, 2));
    ASSERT_TRUE(box);
    auto empty = AudioPcmBuffer::make(AudioFormat::standard(48000, 2), 16);
    ASSERT_TRUE(empty);
    // Having no samples to give is reported as an empty optional, the same answer the rate test
    // skips over.
    EXPECT_FALSE(box->convert(*empty).has_value());
}

} // namespace
} // namespace quillotte
