/*
 * Records from a PulseAudio source and hands the tap blocks of a fixed size. installTap() sets the
 * format and block size, start() picks the source, opens the stream and waits until it is ready,
 * and from then on onRead() feeds deliverLocked() on the event thread. Stream state is shared with
 * that thread, so the public calls that touch it take the connection's lock, and methods ending in
 * Locked expect it held. Closing goes through closeStreamLocked(), which leaves the tap in place
 * for another start().
 */
#include "Platform/Audio/PulseAudioCapture.h"

#include <pulse/pulseaudio.h>

#include <time.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace quillotte::platform {

namespace {

// Monotonic, so block times do not jump when the wall clock is set. The seconds are widened to 64
// bits before multiplying: 2 s and 500 ns give 2,000,000,500.
std::int64_t uptimeNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

} // namespace

struct PulseAudioCapture::Impl {
    std::shared_ptr<PulseAudioCaptureConnection> connection;
    std::optional<std::string> pinned;

    // Touched under the connection's lock (the event thread holds it too).
    pa_stream* stream = nullptr;
    // Frames per block, not samples. It must be above zero while a stream is open, or the loop in
    // deliverLocked() would never advance.
    std::uint32_t bufferSize = 0;
    AudioFormat tapFormat;
    TapHandler tap;
    ChangeHandler onChange;
    std::vector<float> pending; // interleaved frames not yet handed over
    // Atomic because isRunning() reads it without the lock.
    std::atomic<bool> running{false};
    bool stopping = false;
    std::atomic<bool> voiceProcessing{false};

    // Empty when nothing is pinned, when the sources cannot be listed, or when the pinned one is
    // not among them. start() turns each of these into the server's default, so a missing device
    // does not stop a recording.
    std::optional<std::string> sourceToOpenLocked() {
        if (!pinned) return std::nullopt;
        auto sources = connection->sourcesLocked();
        if (!sources) return std::nullopt;
        for (const auto& s : *sources)
            if (s.name == *pinned) return s.name;
        return std::nullopt;
    }

    // The source a voice-processing stream filters: the pinned one, else the
    // server's default.
    std::optional<std::string> masterSourceLocked() {
        if (auto pinnedSource = sourceToOpenLocked()) return pinnedSource;
        return connection->defaultSourceNameLocked();
    }

    // The echo-cancelling source over `master`, if the server has one.
    std::optional<std::string> echoCancellerLocked(const std::string& master) {
        // A source counts when its driver name contains the module's name and its master is
        // exactly the wanted source, so a canceller over another microphone is passed over.
        // Monitors are skipped because they carry what is played, not what is recorded. The first
        // match wins.
        auto sources = connection->sourcesLocked();
        if (!sources) return std::nullopt;
        for (const auto& s : *sources)
            if (!s.isMonitor && s.driver.find("module-echo-cancel") != std::string::npos && s.masterDevice == master)
                return s.name;
        return std::nullopt;
    }

    // What to record from: with voice processing the echo canceller over the
    // master source (a failure without one), else the pinned source or none
    // for the server's default.
    tl::expected<std::optional<std::string>, AudioInputFailure> recordingSourceLocked() {
        if (!voiceProcessing) return sourceToOpenLocked();
        // The default source has to be resolved to its name here, since a canceller is found by
        // the name of its master.
        const std::optional<std::string> master = masterSourceLocked();
        if (!master) return tl::unexpected(AudioInputFailure{PA_ERR_NOENTITY, "there is no input to filter"});
        if (auto canceller = echoCancellerLocked(*master)) return canceller;
        return tl::unexpected(AudioInputFailure{PA_ERR_NOENTITY, "no echo-cancelling source for " + *master});
    }

    // Queues the new samples and hands over as many whole blocks as they complete; the rest waits
    // for the next fragment. With a 4800-frame block, mono, 4000 frames queued and 1000 arriving,
    // one block goes out and 200 frames stay.
    void deliverLocked(const float* data, std::size_t frames) {
        const std::uint32_t channels = tapFormat.channelCount;
        pending.insert(pending.end(), data, data + frames * channels);
        const std::size_t blockSamples = std::size_t(bufferSize) * channels;
        std::size_t offset = 0;
        const std::int64_t now = uptimeNanoseconds();
        while (pending.size() - offset >= blockSamples) {
            // The newest frame arrived now; the block's first frame lies
            // everything still queued after it earlier.
            const std::size_t framesFromStart = (pending.size() - offset) / channels;
            // At 48 kHz with 10,000 frames queued and 4800-frame blocks, the first block starts
            // 208.3 ms before now and the second, with 5200 frames left, 108.3 ms before: exactly
            // one block length apart.
            const std::int64_t start =
                now - std::int64_t(double(framesFromStart) / tapFormat.sampleRate * 1e9);
            auto buffer = AudioPcmBuffer::make(tapFormat, bufferSize);
            if (buffer) {
                buffer->setFrameLength(bufferSize);
                std::copy(pending.begin() + std::ptrdiff_t(offset),
                          pending.begin() + std::ptrdiff_t(offset + blockSamples), buffer->floatChannel(0));
                if (tap) tap(*buffer, MonotonicTime{start});
            }
            // Advanced even when no buffer could be made: that block is lost, but the loop goes on
            // and later blocks keep their right times.
            offset += blockSamples;
        }
        // Erased once after the loop, so the remaining samples are shifted a single time however
        // many blocks went out.
        pending.erase(pending.begin(), pending.begin() + std::ptrdiff_t(offset));
    }

    static void onRead(pa_stream* s, std::size_t, void* userdata) {
        auto* self = static_cast<Impl*>(userdata);
        const void* data = nullptr;
        std::size_t bytes = 0;
        while (pa_stream_readable_size(s) > 0) {
            if (pa_stream_peek(s, &data, &bytes) < 0) return;
            // Nothing was taken from the queue, and pa_stream_drop() may only follow a peek that
            // returned data or a hole.
            if (bytes == 0) break;
            // In stereo a frame is 8 bytes, so a 7680-byte fragment holds 960 frames. A hole of
            // that size becomes 1920 zero samples, which keeps the later audio at its right time.
            const std::size_t frameBytes = sizeof(float) * self->tapFormat.channelCount;
            if (data) {
                self->deliverLocked(static_cast<const float*>(data), bytes / frameBytes);
            } else {
                // A hole: the server lost audio; hand over silence of its length.
                std::vector<float> silence(bytes / sizeof(float), 0.0f);
                self->deliverLocked(silence.data(), bytes / frameBytes);
            }
            pa_stream_drop(s);
        }
    }

    static void onState(pa_stream* s, void* userdata) {
        auto* self = static_cast<Impl*>(userdata);
        const pa_stream_state_t state = pa_stream_get_state(s);
        // Wakes start(), which waits for the stream to become ready or fail.
        pa_threaded_mainloop_signal(self->connection->mainloop(), 0);
        // exchange() lets only the first ending state report. While start() is still waiting,
        // running is false, so a failed connection comes back as its result and not through the
        // handler too.
        if ((state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) && !self->stopping &&
            self->running.exchange(false)) {
            if (self->onChange) self->onChange("the input stream ended");
        }
    }

    static void onMoved(pa_stream*, void* userdata) {
        auto* self = static_cast<Impl*>(userdata);
        if (self->onChange) self->onChange("the input stream moved to another source");
    }

    // Does nothing without a stream, so it can be called at any time under the lock. A stream that
    // ended by itself stays in place until this releases it.
    void closeStreamLocked() {
        if (!stream) return;
        stopping = true;
        // The callbacks carry a raw pointer to this object, so they are removed before
        // disconnecting; otherwise a late event could reach it after it is gone.
        pa_stream_set_read_callback(stream, nullptr, nullptr);
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_moved_callback(stream, nullptr, nullptr);
        pa_stream_disconnect(stream);
        pa_stream_unref(stream);
        stream = nullptr;
        // Leftover samples must not open the next recording.
        pending.clear();
        running = false;
        stopping = false;
    }
};

tl::expected<std::unique_ptr<PulseAudioCapture>, AudioInputFailure> PulseAudioCapture::create(
    std::shared_ptr<PulseAudioCaptureConnection> connection) {
    if (!connection || !connection->isConnected())
        return tl::unexpected(AudioInputFailure{PA_ERR_CONNECTIONREFUSED, "not connected to the sound server"});
    auto impl = std::make_unique<Impl>();
    impl->connection = std::move(connection);
    return std::unique_ptr<PulseAudioCapture>(new PulseAudioCapture(std::move(impl)));
}

PulseAudioCapture::PulseAudioCapture(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

PulseAudioCapture::~PulseAudioCapture() {
    // Released at the end of the body, before d and its reference to the connection go; the
    // connection may be destroyed with them.
    PulseAudioCaptureConnection::Lock lock(*d->connection);
    d->closeStreamLocked();
}

// Read at the next source lookup; an open stream stays on its source.
void PulseAudioCapture::pinDevice(std::optional<std::string> uid) { d->pinned = std::move(uid); }

AudioFormat PulseAudioCapture::inputFormat() {
    PulseAudioCaptureConnection::Lock lock(*d->connection);
    auto sources = d->connection->sourcesLocked();
    if (!sources) return {};
    // With voice processing on, the format is the canceller's own, which need not match the
    // microphone's.
    auto recording = d->recordingSourceLocked();
    if (!recording) return {};
    std::optional<std::string> name = *recording;
    if (!name) name = d->connection->defaultSourceNameLocked();
    if (!name) return {};
    for (const auto& s : *sources)
        if (s.name == *name) return AudioFormat{AudioFormat::CommonFormat::float32, s.sampleRate, s.channels, true};
    return {};
}

bool PulseAudioCapture::isVoiceProcessingEnabled() const { return d->voiceProcessing; }

tl::expected<void, AudioInputFailure> PulseAudioCapture::setVoiceProcessingEnabled(bool enabled) {
    PulseAudioCaptureConnection::Lock lock(*d->connection);
    if (!enabled) {
        d->voiceProcessing = false;
        return {};
    }
    // Checks now that a canceller exists but opens nothing; start() looks again, as it may have
    // gone by then. On failure the earlier setting stays.
    const std::optional<std::string> master = d->masterSourceLocked();
    if (!master) return tl::unexpected(AudioInputFailure{PA_ERR_NOENTITY, "there is no input to filter"});
    if (!d->echoCancellerLocked(*master))
        return tl::unexpected(AudioInputFailure{PA_ERR_NOENTITY, "no echo-cancelling source for " + *master});
    d->voiceProcessing = true;
    return {};
}

tl::expected<void, AudioInputFailure> PulseAudioCapture::installTap(std::uint32_t bufferSize, AudioFormat format,
                                                                    TapHandler handler) {
    // Refused before anything is changed, so an earlier tap stays in force.
    if (bufferSize == 0 || !format.isUsable() || format.commonFormat != AudioFormat::CommonFormat::float32 ||
        !format.interleaved)
        return tl::unexpected(AudioInputFailure{PA_ERR_INVALID, "the tap takes interleaved float32 audio"});
    PulseAudioCaptureConnection::Lock lock(*d->connection);
    d->bufferSize = bufferSize;
    d->tapFormat = format;
    d->tap = std::move(handler);
    // Samples queued under the old format would be split by the wrong channel count.
    d->pending.clear();
    return {};
}

void PulseAudioCapture::removeTap() {
    PulseAudioCaptureConnection::Lock lock(*d->connection);
    // Closed before bufferSize becomes zero, so that no fragment is cut into blocks of length
    // zero.
    d->closeStreamLocked();
    d->tap = nullptr;
    d->bufferSize = 0;
}

tl::expected<void, AudioInputFailure> PulseAudioCapture::start() {
    PulseAudioCaptureConnection::Lock lock(*d->connection);
    if (d->running) return {};
    if (!d->tap) return tl::unexpected(AudioInputFailure{PA_ERR_BADSTATE, "no tap is installed"});
    // Releases a stream that ended by itself; its pointer would be overwritten below.
    d->closeStreamLocked();
    pa_sample_spec sampleFormat{};
    sampleFormat.format = PA_SAMPLE_FLOAT32LE;
    sampleFormat.rate = std::uint32_t(d->tapFormat.sampleRate);
    sampleFormat.channels = std::uint8_t(d->tapFormat.channelCount);
    if (!pa_sample_spec_valid(&sampleFormat))
        return tl::unexpected(AudioInputFailure{PA_ERR_INVALID, "the input format cannot be recorded"});
    auto recording = d->recordingSourceLocked();
    if (!recording) return tl::unexpected(recording.error());
    const std::optional<std::string> source = *recording;
    pa_context* context = d->connection->context();
    d->stream = pa_stream_new(context, "Quillotte microphone", &sampleFormat, nullptr);
    if (!d->stream) {
        const int error = pa_context_errno(context);
        return tl::unexpected(AudioInputFailure{error, pa_strerror(error)});
    }
    pa_stream_set_read_callback(d->stream, &Impl::onRead, d.get());
    pa_stream_set_state_callback(d->stream, &Impl::onState, d.get());
    pa_stream_set_moved_callback(d->stream, &Impl::onMoved, d.get());
    pa_buffer_attr attr{};
    attr.maxlength = std::uint32_t(-1);
    // Asks for fragments of about 20 ms: 960 frames, or 3840 bytes, in mono at 48 kHz. About five
    // of them fill a 4800-frame block.
    attr.fragsize = std::uint32_t(pa_usec_to_bytes(20'000, &sampleFormat));
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_record(d->stream, source ? source->c_str() : nullptr, &attr, flags) < 0) {
        // Read before closing, whose own libpulse calls could replace the error.
        const int error = pa_context_errno(context);
        d->closeStreamLocked();
        return tl::unexpected(AudioInputFailure{error, pa_strerror(error)});
    }
    pa_stream* stream = d->stream;
    const bool ready = d->connection->waitLocked([stream] {
        const pa_stream_state_t state = pa_stream_get_state(stream);
        return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
    });
    // The wait also ends when the stream fails, so its state is checked again. If the wait ended
    // without libpulse recording an error, the code is zero and PA_ERR_UNKNOWN stands in for it.
    if (!ready || pa_stream_get_state(stream) != PA_STREAM_READY) {
        const int error = pa_context_errno(context);
        d->closeStreamLocked();
        return tl::unexpected(AudioInputFailure{error ? error : PA_ERR_UNKNOWN, pa_strerror(error ? error : PA_ERR_UNKNOWN)});
    }
    // Set under the lock held since the state check, so a stream that fails from here on is
    // reported by onState().
    d->running = true;
    return {};
}

void PulseAudioCapture::stop() {
    PulseAudioCaptureConnection::Lock lock(*d->connection);
    d->closeStreamLocked();
}

bool PulseAudioCapture::isRunning() const { return d->running; }

void PulseAudioCapture::setChangeHandler(ChangeHandler handler) {
    PulseAudioCaptureConnection::Lock lock(*d->connection);
    d->onChange = std::move(handler);
}

} // namespace quillotte::platform
