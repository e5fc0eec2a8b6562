/*
 * Plays buffers of mono float samples, each on its own libpulse stream, and reports how each
 * ended. play() registers a playback under a fresh id and connects its stream; the event thread
 * then writes the samples, drains, and gets the result. Drain, stream failure, stop() and teardown
 * all go through Impl::end, which takes the entry out of the map, so whichever comes first decides
 * the outcome and the handler runs once. The map is touched only with the loop locked or its
 * thread stopped.
 */
#include "Platform/Audio/PulseAudioPcmPlayer.h"

#include "Platform/Audio/PulseContextConnection.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace quillotte::platform {

struct PulseAudioPcmPlayer::Impl {
    struct Playback {
        // Lets the static callbacks, which receive only a Playback, reach end().
        Impl* owner = nullptr;
        PlaybackId id = 0;
        std::vector<float> samples;
        std::size_t written = 0;
        pa_stream* stream = nullptr;
        EndHandler onEnd;
    };

    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    // Starts at 1 and only grows, so 0 is never handed out and stopping an old id cannot hit a
    // newer playback.
    PlaybackId nextId = 1;
    std::map<PlaybackId, std::unique_ptr<Playback>> playing;

    // With the thread stopped no callback can interfere, so the playbacks still running are ended
    // here without the lock, and their handlers get `stopped` on the destroying thread.
    ~Impl() {
        if (loop) pa_threaded_mainloop_stop(loop);
        while (!playing.empty()) end(playing.begin()->first, PlaybackEnd::stopped);
        if (context) {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        if (loop) pa_threaded_mainloop_free(loop);
    }

    // Both callbacks go before the disconnect, because the stream's resulting change to terminated
    // would otherwise reach onState with a Playback that is being destroyed.
    static void release(Playback& p) {
        if (!p.stream) return;
        pa_stream_set_write_callback(p.stream, nullptr, nullptr);
        pa_stream_set_state_callback(p.stream, nullptr, nullptr);
        pa_stream_disconnect(p.stream);
        pa_stream_unref(p.stream);
        p.stream = nullptr;
    }

    // The stream goes, then the handler runs. With the loop locked (or stopped).
    void end(PlaybackId id, PlaybackEnd how) {
        // An id that is not in the map has already ended, or never started, and is ignored. The
        // entry leaves the map before the handler runs. The Playback dies when this returns, so a
        // callback must not touch its pointer after calling end().
        const auto found = playing.find(id);
        if (found == playing.end()) return;
        std::unique_ptr<Playback> playback = std::move(found->second);
        playing.erase(found);
        release(*playback);
        if (playback->onEnd) playback->onEnd(how);
    }

    static void onDrained(pa_stream*, int success, void* user) {
        auto* p = static_cast<Playback*>(user);
        p->owner->end(p->id, success ? PlaybackEnd::finished : PlaybackEnd::failed);
    }

    // Writes what fits, in whole floats; libpulse copies it, as no free callback is given. With
    // samples left over it returns and waits for the next call.
    static void onWritable(pa_stream* stream, std::size_t bytes, void* user) {
        auto* p = static_cast<Playback*>(user);
        const std::size_t count = std::min(p->samples.size() - p->written, bytes / sizeof(float));
        if (count > 0) {
            pa_stream_write(stream, p->samples.data() + p->written, count * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE);
            p->written += count;
        }
        if (p->written < p->samples.size()) return;
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        // The drain ends once the server has played out what it was given.
        if (pa_operation* drain = pa_stream_drain(stream, onDrained, p))
            pa_operation_unref(drain);
        else
            p->owner->end(p->id, PlaybackEnd::failed);
    }

    // Catches a stream that dies by itself, for example when the connection is lost. A deliberate
    // release has removed this callback first.
    static void onState(pa_stream* stream, void* user) {
        auto* p = static_cast<Playback*>(user);
        const pa_stream_state_t state = pa_stream_get_state(stream);
        if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) p->owner->end(p->id, PlaybackEnd::failed);
    }
};

std::unique_ptr<PulseAudioPcmPlayer> PulseAudioPcmPlayer::create(const std::string& clientName) {
    auto impl = std::make_unique<Impl>();
    impl->loop = pa_threaded_mainloop_new();
    if (!impl->loop) return nullptr;
    impl->context = pa_context_new(pa_threaded_mainloop_get_api(impl->loop), clientName.c_str());
    if (!impl->context) return nullptr;
    if (!pulseConnectContext(impl->loop, impl->context, true).isReady()) return nullptr;
    return std::unique_ptr<PulseAudioPcmPlayer>(new PulseAudioPcmPlayer(std::move(impl)));
}

PulseAudioPcmPlayer::PulseAudioPcmPlayer(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

PulseAudioPcmPlayer::~PulseAudioPcmPlayer() = default;

PulseAudioPcmPlayer::PlaybackId PulseAudioPcmPlayer::play(std::vector<float> samples, double sampleRate,
                                                          EndHandler onEnd) {
    pa_threaded_mainloop_lock(d->loop);
    const PlaybackId id = d->nextId++;
    // A NaN rate fails the comparisons. The lower bound of 1 keeps the rounded rate from becoming
    // 0.
    const bool usable = sampleRate >= 1 && sampleRate <= PA_RATE_MAX && std::isfinite(sampleRate);
    if (samples.empty() || !usable || pa_context_get_state(d->context) != PA_CONTEXT_READY) {
        pa_threaded_mainloop_unlock(d->loop);
        // Called after unlocking. An empty buffer at a valid rate counts as played: no samples at
        // 16000 give `finished`, no samples at rate 0 give `failed`.
        if (onEnd) onEnd(samples.empty() && usable ? PlaybackEnd::finished : PlaybackEnd::failed);
        return id;
    }
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32LE, static_cast<std::uint32_t>(std::lround(sampleRate)), 1};
    pa_stream* stream = pa_stream_new(d->context, "speech", &spec, nullptr);
    if (!stream) {
        pa_threaded_mainloop_unlock(d->loop);
        if (onEnd) onEnd(PlaybackEnd::failed);
        return id;
    }
    auto playback = std::make_unique<Impl::Playback>();
    playback->owner = d.get();
    playback->id = id;
    playback->samples = std::move(samples);
    playback->stream = stream;
    playback->onEnd = std::move(onEnd);
    Impl::Playback* p = playback.get();
    // Registered before the callbacks and the connect, so that end() can find the playback from
    // the moment anything can fail. The lock held here keeps the event thread out until the setup
    // is complete.
    d->playing.emplace(id, std::move(playback));
    pa_stream_set_write_callback(stream, Impl::onWritable, p);
    pa_stream_set_state_callback(stream, Impl::onState, p);
    if (pa_stream_connect_playback(stream, nullptr, nullptr, PA_STREAM_NOFLAGS, nullptr, nullptr) < 0)
        d->end(id, PlaybackEnd::failed);
    pa_threaded_mainloop_unlock(d->loop);
    return id;
}

void PulseAudioPcmPlayer::stop(PlaybackId id) {
    pa_threaded_mainloop_lock(d->loop);
    d->end(id, PlaybackEnd::stopped);
    pa_threaded_mainloop_unlock(d->loop);
}

} // namespace quillotte::platform
