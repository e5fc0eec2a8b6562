#pragma once

#include "Platform/Audio/AudioInputEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <numbers>
#include <vector>

namespace quillotte::platform {

// What every microphone backend does, run against the fake and the real one.
// A fixture type provides:
//   static std::unique_ptr<AudioInputEngine> make();  following the default input
//   static void play(AudioInputEngine&, const std::vector<float>& mono);
//       sounds `mono` (at the default input's rate) on every channel of the
//       default input and returns once it has been played into it;
//   static std::string otherDevice();  an input whose format is otherFormat()
//   static AudioFormat otherFormat();  with more than one channel
//   static void playOnOtherDevice(AudioInputEngine&, const std::vector<float>& mono);
//       the same into the other input, at its rate
template <class Backend>
class AudioInputEngineContract : public ::testing::Test {
protected:
    // Odd on purpose: the backend's own fragments never line up with it.
    static constexpr std::uint32_t bufferSize = 1021;

    // What the tap saw: channel 0 of every buffer, in order, and whether each
    // buffer kept the promised size and format and the same sound on every
    // channel.
    struct Recording {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<float> samples;
        int buffers = 0;
        int shortBuffers = 0;
        int foreignFormats = 0;
        int framesWithChannelsApart = 0;

        int bufferCount() {
            std::lock_guard lock(mutex);
            return buffers;
        }
        // Waits (bounded) until `done(samples)` holds.
        template <class Done>
        bool waitFor(Done done, std::chrono::seconds limit = std::chrono::seconds(30)) {
            std::unique_lock lock(mutex);
            return changed.wait_for(lock, limit, [&] { return done(samples); });
        }
    };

    void SetUp() override {
        engine = Backend::make();
        ASSERT_TRUE(engine);
        format = engine->inputFormat();
        ASSERT_TRUE(format.isUsable());
    }

    tl::expected<void, AudioInputFailure> tap() {
        auto into = recording;
        const AudioFormat expected = format;
        return engine->installTap(
            bufferSize, format, [into, expected](const AudioPcmBuffer& buffer, std::optional<MonotonicTime>) {
                std::lock_guard lock(into->mutex);
                ++into->buffers;
                if (buffer.frameLength() != bufferSize) ++into->shortBuffers;
                if (!(buffer.format() == expected)) ++into->foreignFormats;
                const float* channel = buffer.floatChannel(0);
                if (!channel) return;
                for (std::uint32_t f = 0; f < buffer.frameLength(); ++f) {
                    const float first = channel[std::size_t(f) * buffer.stride()];
                    into->samples.push_back(first);
                    for (std::uint32_t c = 1; c < expected.channelCount; ++c)
                        if (std::abs(buffer.floatChannel(c)[std::size_t(f) * buffer.stride()] - first) > 1e-3f) {
                            ++into->framesWithChannelsApart;
                            break;
                        }
                }
                into->changed.notify_all();
            });
    }

    // Silence, four 250 ms steps of a 400 Hz tone at 0.1, 0.2, 0.4 and 0.8,
    // silence: a recording that drops, repeats or reorders audio breaks the
    // steps.
    std::vector<float> staircase() const {
        const double rate = format.sampleRate;
        std::vector<float> out(std::size_t(rate * 0.2), 0.0f);
        for (float level : {0.1f, 0.2f, 0.4f, 0.8f})
            for (std::size_t i = 0; i < std::size_t(rate * 0.25); ++i)
                out.push_back(level * float(std::sin(2 * std::numbers::pi * 400 * double(i) / rate)));
        out.resize(out.size() + std::size_t(rate * 0.4), 0.0f);
        return out;
    }

    // The RMS level of each 10 ms window that holds the tone.
    std::vector<double> loudWindows(const std::vector<float>& samples) const {
        const auto window = std::size_t(format.sampleRate / 100);
        std::vector<double> out;
        for (std::size_t start = 0; start + window <= samples.size(); start += window) {
            double sum = 0;
            for (std::size_t i = start; i < start + window; ++i) sum += double(samples[i]) * samples[i];
            const double rms = std::sqrt(sum / double(window));
            if (rms > 0.03) out.push_back(rms);
        }
        return out;
    }

    // The whole staircase has come through, with silence after it.
    bool heardStaircase(const std::vector<float>& samples) const {
        const auto window = std::size_t(format.sampleRate / 100);
        const auto loud = loudWindows(samples);
        if (loud.size() < 90 || loud.back() < 0.3) return false;
        // 100 ms of quiet after the last loud window.
        std::size_t quiet = 0;
        for (std::size_t end = samples.size(); end >= window && quiet < 10; end -= window) {
            double peak = 0;
            for (std::size_t i = end - window; i < end; ++i) peak = std::max(peak, double(std::abs(samples[i])));
            if (peak > 0.03) break;
            ++quiet;
        }
        return quiet >= 10;
    }

    // Every buffer full and of the tap's format, every channel alike, and
    // the staircase whole and in order.
    void expectTheStaircase() {
        std::lock_guard lock(recording->mutex);
        EXPECT_EQ(recording->shortBuffers, 0);
        EXPECT_EQ(recording->foreignFormats, 0);
        EXPECT_EQ(recording->framesWithChannelsApart, 0);
        EXPECT_EQ(recording->samples.size(), std::size_t(recording->buffers) * bufferSize);
        // One second of tone: a hundred windows, one more where the tone does not
        // start on a window's edge. A lost or repeated buffer is two windows or more.
        const auto loud = loudWindows(recording->samples);
        EXPECT_GE(loud.size(), 99u);
        EXPECT_LE(loud.size(), 102u);
        // Four steps in their order, each about twice the one before.
        ASSERT_GE(loud.size(), 4u);
        const std::size_t step = loud.size() / 4;
        std::vector<double> levels;
        for (std::size_t s = 0; s < 4; ++s) {
            std::vector<double> inStep(loud.begin() + std::ptrdiff_t(s * step),
                                       loud.begin() + std::ptrdiff_t((s + 1) * step));
            std::nth_element(inStep.begin(), inStep.begin() + std::ptrdiff_t(inStep.size() / 2), inStep.end());
            levels.push_back(inStep[inStep.size() / 2]);
        }
        for (std::size_t s = 1; s < 4; ++s) {
            EXPECT_GT(levels[s] / levels[s - 1], 1.7) << "step " << s;
            EXPECT_LT(levels[s] / levels[s - 1], 2.3) << "step " << s;
        }
        for (std::size_t i = 1; i < loud.size(); ++i) EXPECT_GE(loud[i], loud[i - 1] * 0.9) << "window " << i;
    }

    std::unique_ptr<AudioInputEngine> engine;
    AudioFormat format;
    std::shared_ptr<Recording> recording = std::make_shared<Recording>();
};

TYPED_TEST_SUITE_P(AudioInputEngineContract);

TYPED_TEST_P(AudioInputEngineContract, TheTapGetsFullBuffersOfItsFormatInOrder) {
    auto& engine = *this->engine;
    ASSERT_TRUE(this->tap());
    ASSERT_TRUE(engine.start());
    EXPECT_TRUE(engine.isRunning());
    TypeParam::play(engine, this->staircase());
    ASSERT_TRUE(this->recording->waitFor([this](const std::vector<float>& s) { return this->heardStaircase(s); }));
    engine.stop();
    EXPECT_FALSE(engine.isRunning());

    this->expectTheStaircase();
}

TYPED_TEST_P(AudioInputEngineContract, StopEndsDeliveryAndStartResumesIt) {
    auto& engine = *this->engine;
    ASSERT_TRUE(this->tap());
    ASSERT_TRUE(engine.start());
    // Starting what runs is no error.
    ASSERT_TRUE(engine.start());
    TypeParam::play(engine, this->staircase());
    ASSERT_TRUE(this->recording->waitFor([this](const std::vector<float>& s) { return this->heardStaircase(s); }));

    engine.stop();
    engine.stop();
    EXPECT_FALSE(engine.isRunning());
    const int afterStop = this->recording->bufferCount();
    TypeParam::play(engine, this->staircase());
    EXPECT_EQ(this->recording->bufferCount(), afterStop);

    // The same tap hears again after a new start.
    ASSERT_TRUE(engine.start());
    EXPECT_TRUE(engine.isRunning());
    TypeParam::play(engine, this->staircase());
    ASSERT_TRUE(this->recording->waitFor([this, afterStop](const std::vector<float>& s) {
        return this->heardStaircase(
            std::vector<float>(s.begin() + std::ptrdiff_t(afterStop) * this->bufferSize, s.end()));
    }));
    engine.stop();
}

TYPED_TEST_P(AudioInputEngineContract, ARemovedTapHearsNothingMore) {
    auto& engine = *this->engine;
    ASSERT_TRUE(this->tap());
    ASSERT_TRUE(engine.start());
    engine.removeTap();
    const int afterRemoval = this->recording->bufferCount();
    TypeParam::play(engine, this->staircase());
    EXPECT_EQ(this->recording->bufferCount(), afterRemoval);
    engine.stop();
    // Without a tap there is nothing to start.
    EXPECT_FALSE(engine.start());
    EXPECT_FALSE(engine.isRunning());
}

TYPED_TEST_P(AudioInputEngineContract, RefusesWhatCannotRecord) {
    auto& engine = *this->engine;
    auto ignore = [](const AudioPcmBuffer&, std::optional<MonotonicTime>) {};
    // Nothing tapped yet.
    const auto untapped = engine.start();
    ASSERT_FALSE(untapped);
    EXPECT_FALSE(untapped.error().description.empty());
    EXPECT_FALSE(engine.isRunning());

    const auto noFrames = engine.installTap(0, this->format, ignore);
    ASSERT_FALSE(noFrames);
    EXPECT_FALSE(noFrames.error().description.empty());
    EXPECT_FALSE(engine.installTap(this->bufferSize, AudioFormat{}, ignore));
    EXPECT_FALSE(engine.start());
    EXPECT_FALSE(engine.isRunning());
}

TYPED_TEST_P(AudioInputEngineContract, ThePinnedInputIsTheOneRecorded) {
    auto& engine = *this->engine;
    engine.pinDevice(TypeParam::otherDevice());
    this->format = engine.inputFormat();
    ASSERT_EQ(this->format, TypeParam::otherFormat());
    ASSERT_TRUE(this->tap());
    ASSERT_TRUE(engine.start());
    TypeParam::playOnOtherDevice(engine, this->staircase());
    ASSERT_TRUE(this->recording->waitFor([this](const std::vector<float>& s) { return this->heardStaircase(s); }));
    engine.stop();
    this->expectTheStaircase();
}

TYPED_TEST_P(AudioInputEngineContract, ThePinnedInputGivesItsFormat) {
    auto& engine = *this->engine;
    engine.pinDevice(TypeParam::otherDevice());
    EXPECT_EQ(engine.inputFormat(), TypeParam::otherFormat());
    // An input that is not there: the default one stands in.
    engine.pinDevice("no-such-input");
    EXPECT_EQ(engine.inputFormat(), this->format);
    engine.pinDevice(std::nullopt);
    EXPECT_EQ(engine.inputFormat(), this->format);
}

TYPED_TEST_P(AudioInputEngineContract, VoiceProcessingIsOnOnlyWhenEnablingWorked) {
    auto& engine = *this->engine;
    EXPECT_FALSE(engine.isVoiceProcessingEnabled());
    const auto enabled = engine.setVoiceProcessingEnabled(true);
    if (enabled) {
        EXPECT_TRUE(engine.isVoiceProcessingEnabled());
    } else {
        EXPECT_FALSE(engine.isVoiceProcessingEnabled());
        EXPECT_FALSE(enabled.error().description.empty());
    }
    ASSERT_TRUE(engine.setVoiceProcessingEnabled(false));
    EXPECT_FALSE(engine.isVoiceProcessingEnabled());
}

REGISTER_TYPED_TEST_SUITE_P(AudioInputEngineContract, TheTapGetsFullBuffersOfItsFormatInOrder,
                            StopEndsDeliveryAndStartResumesIt, ARemovedTapHearsNothingMore, RefusesWhatCannotRecord,
                            ThePinnedInputIsTheOneRecorded, ThePinnedInputGivesItsFormat,
                            VoiceProcessingIsOnOnlyWhenEnablingWorked);

} // namespace quillotte::platform
