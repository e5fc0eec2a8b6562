/*
 * Drives the live preview loop on a manual clock, so decode times are exact and no real time has
 * to pass. The fixture plays the decoder: it records each window, sleeps for a set time and
 * returns a set answer, while the text the loop emits is collected. A test offers a buffer of some
 * length, learns whether a decode began, and then advances the clock to let that decode end.
 */
#include "DictationSpeech/Whisper/LiveTextPreviewLoop.h"

#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

using namespace quillotte;

namespace {

// Decodes take `took` of the manual clock, which is also the loop's reading.
struct Fixture {
    ManualScheduler scheduler;
    Duration took = milliseconds(200);
    std::optional<std::string> answer = std::string("hello");
    std::vector<std::size_t> decoded;
    std::vector<std::string> emitted;
    std::shared_ptr<LiveTextPreviewLoop> loop;

    static Task<std::optional<std::string>> decode(Fixture* f, std::vector<float> window) {
        // Recorded before the sleep, so a test can check the window as soon as offer() returns,
        // with the clock still standing.
        f->decoded.push_back(window.size());
        if (!window.empty()) f->firstSample = window.front();
        auto slept = co_await sleep(f->scheduler.continuousClock(), f->took);
        (void)slept;
        co_return f->answer;
    }
    float firstSample = 0;

    explicit Fixture(Duration cadence = seconds(1)) {
        loop = LiveTextPreviewLoop::make(
            scheduler.makeStrand(), cadence, 16000, 6.0,
            [this] { return scheduler.continuousClock().now().duration(Instant{}); },
            [this](std::vector<float> w) { return decode(this, std::move(w)); },
            [this](std::string text) { emitted.push_back(std::move(text)); });
    }

    // A decode still waiting on the manual clock is ended with the loop.
    ~Fixture() {
        // Stopped in the destructor body, while the scheduler and the vectors that the callbacks
        // reach through this still exist.
        run(loop->stop());
    }

    // The task must finish without the clock moving, since its value is read straight after the
    // scheduler goes idle.
    template <class T>
    T run(Task<T> task) {
        auto handle = spawn(scheduler.main(), std::move(task));
        scheduler.runUntilIdle();
        EXPECT_TRUE(handle.isFinished());
        return *handle.finishedValue();
    }
    void run(Task<void> task) {
        auto handle = spawn(scheduler.main(), std::move(task));
        scheduler.runUntilIdle();
    }
    // The length is that of the whole recording so far, not of the new audio alone. Sample i holds
    // the value i, so the first sample of a window tells where it was cut: 100000 - 96000 = 4000.
    bool offer(std::size_t length) {
        std::vector<float> buffer(length);
        for (std::size_t i = 0; i < length; ++i) buffer[i] = float(i);
        return run(loop->tick(buffer));
    }
};

} // namespace

TEST(LiveTextPreviewLoop, StartsADecodeOfTheNewestWindowOncePerSecondOfNewAudio) {
    Fixture f;
    EXPECT_EQ(f.loop->samplesPerTick(), 16000);
    EXPECT_EQ(f.loop->windowSamples(), 96000);
    EXPECT_FALSE(f.offer(15999));
    // A tick refused for too little audio leaves the mark where it was, so small growths add up to
    // a full tick.
    EXPECT_EQ(f.run(f.loop->samplesAtLastTick()), 0);
    EXPECT_TRUE(f.offer(16000));
    EXPECT_EQ(f.decoded, std::vector<std::size_t>{16000});
    f.scheduler.advance(seconds(1));
    EXPECT_EQ(f.emitted, std::vector<std::string>{"hello"});

    EXPECT_TRUE(f.offer(100000));
    EXPECT_EQ(f.decoded.back(), 96000u);
    EXPECT_EQ(f.firstSample, 4000.0f);
    // Enough growth while that decode runs: dropped, but counted as seen.
    EXPECT_FALSE(f.offer(116000));
    EXPECT_EQ(f.run(f.loop->droppedTicks()), 1);
    // The mark moved although no decode began, so the next start needs 116000 + 16000 = 132000
    // samples; 120000 brings only 4000 new ones.
    EXPECT_EQ(f.run(f.loop->samplesAtLastTick()), 116000);
    f.scheduler.advance(seconds(1));
    EXPECT_FALSE(f.offer(120000)); // too little new audio
    EXPECT_TRUE(f.offer(132000));
}

TEST(LiveTextPreviewLoop, ASlowDecodeHalvesTheRateAndAQuickOneRestoresIt) {
    Fixture f;
    // Longer than the one-second cadence, so the loop then asks for two ticks of new audio: after
    // the start at 16000, the next comes at 48000.
    f.took = milliseconds(1200);
    EXPECT_TRUE(f.offer(16000));
    f.scheduler.advance(seconds(2));
    EXPECT_TRUE(f.run(f.loop->isHalfRate()));
    EXPECT_FALSE(f.offer(32000)); // one tick since the last start: held back
    f.took = seconds(1);
    EXPECT_TRUE(f.offer(48000));
    f.scheduler.advance(seconds(2));
    EXPECT_FALSE(f.run(f.loop->isHalfRate())); // exactly the cadence: full rate
    // Back at full rate, one tick after 48000 is enough.
    EXPECT_TRUE(f.offer(64000));
}

TEST(LiveTextPreviewLoop, NothingIsEmittedForEmptyTextOrAfterStop) {
    Fixture f;
    f.answer = std::string("");
    EXPECT_TRUE(f.offer(16000));
    f.scheduler.advance(seconds(1));
    f.answer = std::nullopt;
    EXPECT_TRUE(f.offer(32000));
    f.scheduler.advance(seconds(1));
    EXPECT_TRUE(f.emitted.empty());

    f.answer = std::string("late");
    EXPECT_TRUE(f.offer(48000));
    // The decode is still asleep when the loop stops; advancing the clock past its end must not
    // bring out its text.
    f.run(f.loop->stop());
    f.scheduler.advance(seconds(1));
    EXPECT_TRUE(f.emitted.empty());
    EXPECT_FALSE(f.run(f.loop->isRunning()));
    // There are 48000 new samples here, enough for a decode, but a stopped loop starts none.
    EXPECT_FALSE(f.offer(96000));
    Fixture zero(Duration{});
    // A cadence of zero would work out at no samples per tick; the loop keeps at least one.
    EXPECT_EQ(zero.loop->samplesPerTick(), 1);
}
