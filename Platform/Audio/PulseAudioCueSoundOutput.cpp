/*
 * Plays short named sounds through libpulse, one playback stream per play. create() starts the
 * loop's thread and connects; load() decodes a file into memory under a name; play() builds a
 * stream for that name, whose write callback feeds the samples from the event thread until none
 * are left and then asks for a drain. The loop's lock guards the two maps and the playback a
 * callback works on; teardown stops the loop's thread instead.
 */
#include "Platform/Audio/PulseAudioCueSoundOutput.h"

#include "Platform/Audio/SndfileAudioFileReader.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace quillotte::platform {

namespace {

// One playing sound: the stream and how much of the sound it has taken.
struct Playback {
    // Shared with the map of sounds, so a load() that replaces the name leaves the samples of a
    // sound still playing in place.
    std::shared_ptr<const AudioFileSamples> sound;
    std::size_t written = 0; // samples
    pa_stream* stream = nullptr;
};

// Runs on the event thread, with the loop locked, when the server has room. It writes the smaller
// of what is left and what fits: with 1000 samples, 900 of them written and room for 1024 bytes,
// 256 would fit and the last 100 go out. The null free callback makes libpulse copy the data.
void onWritable(pa_stream* stream, std::size_t bytes, void* user) {
    auto* playback = static_cast<Playback*>(user);
    const auto& samples = playback->sound->samples;
    const std::size_t left = samples.size() - playback->written;
    const std::size_t count = std::min(left, bytes / sizeof(float));
    if (count > 0) {
        pa_stream_write(stream, samples.data() + playback->written, count * sizeof(float), nullptr, 0, PA_SEEK_RELATIVE);
        playback->written += count;
    }
    // Once all is handed over the callback is removed, so it cannot ask for a second drain.
    if (playback->written == samples.size()) {
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa_operation* drain = pa_stream_drain(stream, nullptr, nullptr);
        if (drain) pa_operation_unref(drain);
    }
}

} // namespace

struct PulseAudioCueSoundOutput::Impl {
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    std::map<std::string, std::shared_ptr<const AudioFileSamples>> sounds;
    std::map<std::string, std::unique_ptr<Playback>> playing;

    // Stopping the thread first means no callback can run during the rest, which therefore needs
    // no lock. The loop is freed last because the streams and the context use its API.
    ~Impl() {
        if (loop) pa_threaded_mainloop_stop(loop);
        for (auto& [name, p] : playing)
            if (p->stream) {
                pa_stream_disconnect(p->stream);
                pa_stream_unref(p->stream);
            }
        if (context) {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        if (loop) pa_threaded_mainloop_free(loop);
    }

    // Needs the loop locked. The write callback is cleared before the erase, because its user
    // pointer is the Playback being destroyed.
    void stopLocked(const std::string& name) {
        const auto found = playing.find(name);
        if (found == playing.end()) return;
        if (pa_stream* s = found->second->stream) {
            pa_stream_set_write_callback(s, nullptr, nullptr);
            pa_stream_disconnect(s);
            pa_stream_unref(s);
        }
        playing.erase(found);
    }
};

std::unique_ptr<PulseAudioCueSoundOutput> PulseAudioCueSoundOutput::create(PulseConnectOutcome* outcome) {
    PulseConnectOutcome ignored;
    PulseConnectOutcome& ended = outcome ? *outcome : ignored;
    // Set beforehand, so the early returns below report an outcome too.
    ended = {PulseConnectOutcome::Step::loopNotStarted, PA_ERR_INTERNAL};
    auto impl = std::make_unique<Impl>();
    impl->loop = pa_threaded_mainloop_new();
    if (!impl->loop) return nullptr;
    impl->context = pa_context_new(pa_threaded_mainloop_get_api(impl->loop), "Quillotte sound cues");
    if (!impl->context) return nullptr;
    ended = pulseConnectContext(impl->loop, impl->context, true);
    if (!ended.isReady()) return nullptr;
    return std::unique_ptr<PulseAudioCueSoundOutput>(new PulseAudioCueSoundOutput(std::move(impl)));
}

PulseAudioCueSoundOutput::PulseAudioCueSoundOutput(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

PulseAudioCueSoundOutput::~PulseAudioCueSoundOutput() = default;

bool PulseAudioCueSoundOutput::load(const std::string& name, const std::filesystem::path& file) {
    auto sound = readAudioFile(file);
    // The channel limit also keeps the narrowing to eight bits in play() exact.
    if (!sound || sound->samples.empty() || sound->channels > PA_CHANNELS_MAX) return false;
    pa_threaded_mainloop_lock(d->loop);
    d->sounds[name] = std::make_shared<const AudioFileSamples>(std::move(*sound));
    pa_threaded_mainloop_unlock(d->loop);
    return true;
}

void PulseAudioCueSoundOutput::play(const std::string& name, float volume) {
    pa_threaded_mainloop_lock(d->loop);
    const auto found = d->sounds.find(name);
    if (found == d->sounds.end() || pa_context_get_state(d->context) != PA_CONTEXT_READY) {
        pa_threaded_mainloop_unlock(d->loop);
        return;
    }
    d->stopLocked(name);
    const AudioFileSamples& sound = *found->second;
    pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32LE, sound.sampleRate, static_cast<std::uint8_t>(sound.channels)};
    pa_stream* stream = pa_stream_new(d->context, ("cue " + name).c_str(), &sampleFormat, nullptr);
    if (!stream) {
        pa_threaded_mainloop_unlock(d->loop);
        return;
    }
    auto playback = std::make_unique<Playback>();
    playback->sound = found->second;
    playback->stream = stream;
    // The callback gets the heap object's address, which stays the same when the pointer moves
    // into the map below.
    pa_stream_set_write_callback(stream, onWritable, playback.get());
    pa_cvolume cv;
    // Out-of-range volumes are clamped: 1.7 plays as 1, -0.5 as silence.
    pa_cvolume_set(&cv, sampleFormat.channels, pa_sw_volume_from_linear(std::clamp(static_cast<double>(volume), 0.0, 1.0)));
    if (pa_stream_connect_playback(stream, nullptr, nullptr, PA_STREAM_NOFLAGS, &cv, nullptr) < 0) {
        pa_stream_unref(stream);
        pa_threaded_mainloop_unlock(d->loop);
        return;
    }
    d->playing[name] = std::move(playback);
    pa_threaded_mainloop_unlock(d->loop);
}

} // namespace quillotte::platform
