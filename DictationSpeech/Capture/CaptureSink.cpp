/*
 * Routes each incoming chunk by mode, and within a session by which source is active. A session
 * starts on the plain source, fed first from the ring, and moves at most once to the focus source,
 * whose first chunk is lined up with the end of the plain audio. deliverLocked is the one path for
 * live chunks to the streams and the tally, and it runs with lock_ already held. beginSession
 * resets the per-session state that accept changes and endSession reports.
 */
#include "DictationSpeech/Capture/CaptureSink.h"

#include "DictationSpeech/Capture/AudioFormatBridge.h"
#include "DictationSpeech/Capture/SpeechLog.h"

#include <algorithm>
#include <cmath>

namespace quillotte {

namespace {

// Halves go away from zero, so 2.5 samples become 3.
std::int64_t roundHalfAway(double v) { return std::int64_t(std::round(v)); }

} // namespace

CaptureSink::CaptureSink(Duration ringCapacity) : ring_(ringCapacity) {}

void CaptureSink::startRing() {
    std::lock_guard guard(lock_);
    mode_ = Mode::ring;
}

void CaptureSink::stopRing() {
    std::lock_guard guard(lock_);
    // A running session keeps its mode and goes on; only the ring's contents are lost.
    if (mode_ == Mode::ring) mode_ = Mode::idle;
    ring_.removeAll();
}

void CaptureSink::clearRing() {
    std::lock_guard guard(lock_);
    ring_.removeAll();
}

void CaptureSink::setRingCapacity(Duration capacity) {
    std::lock_guard guard(lock_);
    // A changed capacity starts an empty ring, while setting the same one again keeps the audio
    // already held.
    if (ring_.capacity != capacity) ring_ = AudioRingBuffer(capacity);
}

std::int64_t CaptureSink::beginSession(AsyncStream<AudioChunk>::Continuation audio,
                                       AsyncStream<AudioLevel>::Continuation levels, Duration preRoll,
                                       std::optional<platform::SignpostInterval> firstBufferInterval,
                                       std::optional<AsyncStream<Handover>::Continuation> handover) {
    // Held until the mode changes, so a live chunk from an audio thread waits and cannot reach the
    // stream ahead of the pre-roll.
    std::lock_guard guard(lock_);
    std::vector<AudioChunk> head = ring_.suffix(preRoll);
    Duration span{};
    for (const AudioChunk& chunk : head) {
        span += chunk.duration();
        audio.yield(chunk);
    }
    preRollSpan_ = span;
    // The pre-roll now belongs to the session; emptying the ring keeps a later session from
    // receiving the same audio again.
    ring_.removeAll();
    audio_ = std::move(audio);
    levels_ = std::move(levels);
    activeSource_ = Source::plain;
    plainTimelineEnd_.reset();
    handover_.reset();
    handoverContinuation_ = std::move(handover);
    plainChunksAfterHandover_ = 0;
    handoverRefusals_ = 0;
    focusChunks_ = 0;
    handoverRefused_ = false;
    plainSampleRate_.reset();
    smoother_.value = 0;
    // Pre-roll chunks are counted here, but the peak and the levels cover live chunks alone.
    chunkCount_ = std::int64_t(head.size());
    peak_ = 0;
    if (head.empty()) {
        firstChunkAt_.reset();
        lastChunkAt_.reset();
        firstBufferInterval_ = std::move(firstBufferInterval);
    } else {
        firstChunkAt_ = head.front().capturedAt;
        lastChunkAt_ = head.back().capturedAt;
        // With pre-roll the first audio is already there, so the interval ends at once. Otherwise
        // it stays open until deliverLocked sees the first live chunk, or endSession if none
        // comes.
        if (firstBufferInterval) SpeechLog::signposter().endInterval(*firstBufferInterval);
        firstBufferInterval_.reset();
    }
    mode_ = Mode::session;
    return std::int64_t(head.size());
}

CaptureSink::Tally CaptureSink::endSession() {
    std::lock_guard guard(lock_);
    if (audio_) audio_->finish();
    if (levels_) levels_->finish();
    audio_.reset();
    levels_.reset();
    if (firstBufferInterval_) {
        SpeechLog::signposter().endInterval(*firstBufferInterval_);
        firstBufferInterval_.reset();
    }
    // Still open only when no hand-over took place; finishing it lets its reader stop waiting.
    if (handoverContinuation_) {
        handoverContinuation_->finish();
        handoverContinuation_.reset();
    }
    mode_ = Mode::idle;
    // The tally fields are read but not cleared, so currentChunkCount and currentPeak still answer
    // for this session until the next one begins.
    return Tally{firstChunkAt_, lastChunkAt_,   chunkCount_,  peak_,
                 handover_,     plainChunksAfterHandover_, focusChunks_, handoverRefusals_};
}

void CaptureSink::accept(std::vector<float> samples, double sampleRate, MonotonicTime capturedAt,
                         std::optional<MonotonicTime> hostTime, Source source) {
    std::lock_guard guard(lock_);
    switch (mode_) {
    case Mode::idle: return;
    case Mode::ring:
        // The ring holds plain audio only, so pre-roll never mixes the two sources.
        if (source == Source::focus) return;
        ring_.append(AudioChunk{std::move(samples), sampleRate, capturedAt});
        return;
    case Mode::session: break;
    }
    if (source == Source::plain) {
        // Once focus has taken over, late plain chunks are counted and dropped, or the same
        // stretch of sound would be delivered twice.
        if (activeSource_ == Source::focus) {
            ++plainChunksAfterHandover_;
            return;
        }
        plainSampleRate_ = sampleRate;
        // The end of this chunk on the host clock, which the first focus chunk is measured
        // against: 4800 samples at 48000 Hz end 100,000,000 ns after hostTime.
        if (hostTime)
            plainTimelineEnd_ =
                MonotonicTime{hostTime->nanoseconds + std::int64_t(double(samples.size()) / sampleRate * 1e9)};
        deliverLocked(std::move(samples), sampleRate, capturedAt);
        return;
    }
    if (activeSource_ == Source::focus) {
        ++focusChunks_;
        deliverLocked(std::move(samples), sampleRate, capturedAt);
        return;
    }
    // A refusal lasts for the rest of the session: plain stays active, focus chunks are dropped,
    // and the refusal count never exceeds 1.
    if (handoverRefused_) return;
    const auto refuse = [&] {
        handoverRefused_ = true;
        ++handoverRefusals_;
    };
    // Both sources feed one stream, so a focus rate unlike the last plain rate is refused rather
    // than changing the rate midway.
    if (plainSampleRate_ && *plainSampleRate_ != sampleRate) {
        refuse();
        return;
    }
    Handover made;
    if (hostTime && plainTimelineEnd_) {
        // Positive when the focus chunk starts before the plain audio ended (overlap), negative
        // when it starts after (a hole).
        const std::int64_t delta = plainTimelineEnd_->nanoseconds - hostTime->nanoseconds;
        if (delta > 0) {
            const std::int64_t trimmed = roundHalfAway(double(delta) * sampleRate / 1e9);
            // The chunk lies wholly inside audio already delivered. Plain stays active without a
            // refusal, and the next focus chunk is tried in the same way.
            if (std::int64_t(samples.size()) <= trimmed) return;
            // At 16000 Hz a 20 ms overlap cuts 320 samples from the front; capturedAt moves
            // forward by the same 20 ms to match the first sample kept.
            samples.erase(samples.begin(), samples.begin() + trimmed);
            capturedAt = MonotonicTime{capturedAt.nanoseconds + delta};
            made = Handover{*plainTimelineEnd_, trimmed, 0};
        } else if (delta < 0) {
            const std::int64_t hole = roundHalfAway(double(-delta) * sampleRate / 1e9);
            // A hole of up to 0.1 s is accepted and recorded, not filled: at 16000 Hz 1600 samples
            // pass and 1601 are refused.
            const std::int64_t limit = roundHalfAway(0.1 * sampleRate);
            if (hole > limit) {
                refuse();
                return;
            }
            made = Handover{*hostTime, 0, hole};
        } else {
            made = Handover{*hostTime, 0, 0};
        }
    } else if (hostTime) {
        made = Handover{*hostTime, 0, 0};
    } else {
        // Without a host time the two timelines cannot be compared, so the chunk is taken whole
        // and marked with its capture time.
        made = Handover{capturedAt, 0, 0};
    }
    handover_ = made;
    activeSource_ = Source::focus;
    ++focusChunks_;
    if (handoverContinuation_) {
        handoverContinuation_->yield(made);
        // There is one hand-over per session, so the stream closes right after its only value.
        handoverContinuation_->finish();
        handoverContinuation_.reset();
    }
    deliverLocked(std::move(samples), sampleRate, capturedAt);
}

// The caller must hold lock_. Level, peak and duration are all taken before the samples or the
// chunk are moved away.
void CaptureSink::deliverLocked(std::vector<float> samples, double sampleRate, MonotonicTime capturedAt) {
    const float rms = LevelSmoother::rootMeanSquare(samples);
    const double target = LevelSmoother::normalizedLevel(rms, levelFloorDecibels);
    float chunkPeak = 0;
    for (float s : samples) chunkPeak = std::max(chunkPeak, std::fabs(s));
    AudioChunk chunk{std::move(samples), sampleRate, capturedAt};
    const Duration length = chunk.duration();
    if (audio_) audio_->yield(std::move(chunk));
    ++chunkCount_;
    peak_ = std::max(peak_, chunkPeak);
    // Empty only if the session had no pre-roll and this is its first chunk.
    if (!firstChunkAt_) {
        firstChunkAt_ = capturedAt;
        if (firstBufferInterval_) {
            SpeechLog::signposter().endInterval(*firstBufferInterval_);
            firstBufferInterval_.reset();
        }
    }
    lastChunkAt_ = capturedAt;
    const double smoothed = smoother_.next(length, target);
    if (levels_) levels_->yield(AudioLevel{smoothed, capturedAt, double(rms)});
}

std::int64_t CaptureSink::currentChunkCount() const {
    std::lock_guard guard(lock_);
    return chunkCount_;
}

float CaptureSink::currentPeak() const {
    std::lock_guard guard(lock_);
    return peak_;
}

Duration CaptureSink::preRollSpan() const {
    std::lock_guard guard(lock_);
    return preRollSpan_;
}

bool CaptureSink::isInSessionForTesting() const {
    std::lock_guard guard(lock_);
    return mode_ == Mode::session;
}
bool CaptureSink::isRingModeForTesting() const {
    std::lock_guard guard(lock_);
    return mode_ == Mode::ring;
}
std::size_t CaptureSink::ringChunkCountForTesting() const {
    std::lock_guard guard(lock_);
    return ring_.chunks.size();
}

} // namespace quillotte
