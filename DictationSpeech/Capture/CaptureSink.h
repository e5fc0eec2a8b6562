#pragma once

#include "DictationCore/Audio/AudioChunk.h"
#include "DictationCore/Audio/AudioLevel.h"
#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationSpeech/Capture/AudioRingBuffer.h"
#include "DictationSpeech/Capture/LevelSmoother.h"
#include "Platform/Log/SignpostInterval.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

namespace quillotte {

// Where the audio threads meet the capture engine. Every converted tap
// buffer of either capture graph arrives here as one mono chunk and becomes,
// under one lock, nothing (idle), an entry of the warm ring (ring) or a chunk
// of the running session with a smoothed level (session). It keeps the
// session's tally and the bookkeeping of a hand-over from the plain graph to
// the voice-processing graph. Every operation is synchronous, callable from
// any thread, and holds the lock for its whole body; it never calls back into
// the engine and never logs.
class CaptureSink {
public:
    enum class Source { plain, focus };

    struct Handover {
        MonotonicTime at;
        std::int64_t trimmedSamples = 0;
        std::int64_t holeSamples = 0;
        friend bool operator==(const Handover&, const Handover&) = default;
    };

    struct Tally {
        std::optional<MonotonicTime> firstChunkAt;
        std::optional<MonotonicTime> lastChunkAt;
        std::int64_t chunkCount = 0;
        float peak = 0;
        std::optional<Handover> handover;
        std::int64_t plainChunksAfterHandover = 0;
        std::int64_t focusChunks = 0;
        std::int64_t handoverRefusals = 0;
        friend bool operator==(const Tally&, const Tally&) = default;
    };

    static constexpr float levelFloorDecibels = -50;

    explicit CaptureSink(Duration ringCapacity);

    void startRing();
    void stopRing();
    void clearRing();
    void setRingCapacity(Duration capacity);

    // Yields the pre-roll into `audio` and enters session mode; answers the
    // number of pre-roll chunks.
    std::int64_t beginSession(AsyncStream<AudioChunk>::Continuation audio,
                              AsyncStream<AudioLevel>::Continuation levels, Duration preRoll,
                              std::optional<platform::SignpostInterval> firstBufferInterval,
                              std::optional<AsyncStream<Handover>::Continuation> handover);
    Tally endSession();
    void accept(std::vector<float> samples, double sampleRate, MonotonicTime capturedAt,
                std::optional<MonotonicTime> hostTime, Source source);
    float currentPeak() const;
    // The chunks of the current or last session, its pre-roll included.
    std::int64_t currentChunkCount() const;
    Duration preRollSpan() const;

    // For tests.
    bool isInSessionForTesting() const;
    bool isRingModeForTesting() const;
    std::size_t ringChunkCountForTesting() const;

private:
    enum class Mode { idle, ring, session };

    void deliverLocked(std::vector<float> samples, double sampleRate, MonotonicTime capturedAt);

    mutable std::mutex lock_;
    Mode mode_ = Mode::idle;
    std::optional<AsyncStream<AudioChunk>::Continuation> audio_;
    std::optional<AsyncStream<AudioLevel>::Continuation> levels_;
    AudioRingBuffer ring_;
    LevelSmoother smoother_{milliseconds(40), milliseconds(120), 0};
    std::optional<MonotonicTime> firstChunkAt_;
    std::optional<MonotonicTime> lastChunkAt_;
    std::int64_t chunkCount_ = 0;
    float peak_ = 0;
    std::optional<platform::SignpostInterval> firstBufferInterval_;
    Source activeSource_ = Source::plain;
    std::optional<MonotonicTime> plainTimelineEnd_;
    std::optional<Handover> handover_;
    std::optional<AsyncStream<Handover>::Continuation> handoverContinuation_;
    std::int64_t plainChunksAfterHandover_ = 0;
    std::int64_t handoverRefusals_ = 0;
    bool handoverRefused_ = false;
    Duration preRollSpan_{};
    std::optional<double> plainSampleRate_;
    std::int64_t focusChunks_ = 0;
};

} // namespace quillotte
