/*
 * Turns queued texts into samples and plays them one after another on a worker thread, reporting
 * one end per utterance. speak and stopSpeaking only change state under the Impl mutex and wake
 * the worker, which does the synthesis, the playback and the reports. A stop raises a counter; the
 * worker compares it with the value it noted when it took the utterance, and so learns that its
 * work is stale. A second, process-wide mutex covers espeak-ng and is held for a whole synthesis.
 */
#include "Platform/SpeechSynthesis/EspeakSpeechSynthesizer.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quillotte::platform {
namespace {

std::mutex& espeakMutex() {
    static std::mutex mutex;
    return mutex;
}

// espeak-ng's sample rate, or 0 when it could not be initialised. Once.
int initialisedRate() {
    // A failed initialisation is remembered too: the static is set once, so later calls return the
    // same 0 without another try.
    static const int rate = [] {
        std::lock_guard lock(espeakMutex());
        // Without DONT_EXIT a missing data folder ends the process.
        const int r = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 200, nullptr, espeakINITIALIZE_DONT_EXIT);
        return r > 0 ? r : 0;
    }();
    return rate;
}

// Borrows two objects of the synthesise call; they outlive its use because espeak_Synth returns
// only after the last callback in synchronous mode.
struct Synthesis {
    std::vector<float>* samples;
    const std::function<bool()>* shouldAbort;
};

int collect(short* wav, int count, espeak_EVENT* events) {
    auto* synthesis = events ? static_cast<Synthesis*>(events->user_data) : nullptr;
    if (!synthesis) return 0;
    // espeak-ng passes a null wav at the end of synthesis. Dividing by 32768 maps samples to
    // -1...1: 16384 becomes 0.5, -32768 becomes -1.
    if (wav && count > 0)
        for (int i = 0; i < count; ++i) synthesis->samples->push_back(static_cast<float>(wav[i]) / 32768.0f);
    return (*synthesis->shouldAbort)() ? 1 : 0;
}

std::vector<float> synthesise(const std::string& text, float rate, const std::function<bool()>& shouldAbort) {
    std::vector<float> samples;
    Synthesis synthesis{&samples, &shouldAbort};
    std::lock_guard lock(espeakMutex());
    // NaN and infinity have no meaningful rounding, so they are replaced before lround; the clamp
    // then bounds the rest, 20 words a minute becoming espeakRATE_MINIMUM.
    const float wpm = std::isfinite(rate) ? rate : float(espeakRATE_NORMAL);
    espeak_SetParameter(espeakRATE, std::clamp(int(std::lround(wpm)), espeakRATE_MINIMUM, espeakRATE_MAXIMUM), 0);
    espeak_SetSynthCallback(collect);
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &synthesis);
    return samples;
}

} // namespace

struct EspeakSpeechSynthesizer::Impl {
    struct Queued {
        UtteranceId id;
        std::string text;
        float rate;
    };

    std::shared_ptr<PulseAudioPcmPlayer> player;
    int rate = 0;

    mutable std::mutex mutex;
    std::condition_variable changed;
    EndReporter reporter;
    std::deque<Queued> queue;
    std::vector<UtteranceId> cancelled; // to report
    std::size_t outstanding = 0;        // queued, cancelled-not-yet-reported, or in progress
    // Changed under the mutex, so a waiting worker cannot miss it, but atomic because the
    // synthesis callback reads it without that lock.
    std::atomic<std::uint64_t> stops{0};
    bool shutdown = false;
    std::uint64_t playbackToken = 0;
    std::optional<PulseAudioPcmPlayer::PlaybackEnd> playbackEnd;
    std::thread worker;

    // Reports with the lock released; the utterance no longer counts as speaking.
    void report(std::unique_lock<std::mutex>& lock, UtteranceId id, UtteranceEnd end) {
        // Lowered before the reporter runs, so isSpeaking called from it no longer counts this
        // utterance. With the lock released, the reporter may also call speak or stopSpeaking
        // without deadlock.
        --outstanding;
        EndReporter r = reporter;
        lock.unlock();
        if (r) r(id, end);
        lock.lock();
    }

    void reportCancelled(std::unique_lock<std::mutex>& lock) {
        // Tested afresh each round, since report drops the lock and a stop may add entries
        // meanwhile.
        while (!cancelled.empty()) {
            const UtteranceId id = cancelled.front();
            cancelled.erase(cancelled.begin());
            report(lock, id, UtteranceEnd::cancelled);
        }
    }

    void cancelQueuedLocked() {
        // outstanding stays as it is; each entry is counted down when the worker reports it.
        for (const Queued& q : queue) cancelled.push_back(q.id);
        queue.clear();
    }

    void run() {
        std::unique_lock lock(mutex);
        while (true) {
            changed.wait(lock, [&] { return shutdown || !queue.empty() || !cancelled.empty(); });
            reportCancelled(lock);
            if (queue.empty()) {
                if (shutdown) return;
                continue;
            }
            const Queued utterance = std::move(queue.front());
            queue.pop_front();
            // Read under the lock that popped the utterance: an earlier stop would have taken it
            // from the queue, and a later one makes the values differ, say 3 noted and 4 now.
            const std::uint64_t generation = stops.load();
            lock.unlock();
            const std::function<bool()> aborted = [&] { return stops.load() != generation; };
            std::vector<float> samples = synthesise(utterance.text, utterance.rate, aborted);
            lock.lock();
            if (stops.load() != generation) {
                report(lock, utterance.id, UtteranceEnd::cancelled);
                continue;
            }
            // Set before play, because the end may arrive before play returns. A late end of an
            // earlier playback carries an older token and is ignored.
            const std::uint64_t token = ++playbackToken;
            playbackEnd.reset();
            lock.unlock();
            const auto playback = player->play(std::move(samples), double(rate), [this, token](PulseAudioPcmPlayer::PlaybackEnd end) {
                std::lock_guard inner(mutex);
                if (token == playbackToken) playbackEnd = end;
                changed.notify_all();
            });
            lock.lock();
            changed.wait(lock, [&] { return playbackEnd.has_value() || stops.load() != generation; });
            if (!playbackEnd) {
                // The end callback takes this mutex, so the player is called without it.
                lock.unlock();
                player->stop(playback);
                lock.lock();
            }
            // A stop that comes after the playback finished but before this check still yields
            // cancelled.
            const bool heard = stops.load() == generation && playbackEnd == PulseAudioPcmPlayer::PlaybackEnd::finished;
            report(lock, utterance.id, heard ? UtteranceEnd::finished : UtteranceEnd::cancelled);
        }
    }
};

std::unique_ptr<EspeakSpeechSynthesizer> EspeakSpeechSynthesizer::create(std::shared_ptr<PulseAudioPcmPlayer> player) {
    if (!player) return nullptr;
    const int rate = initialisedRate();
    if (rate <= 0) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->player = std::move(player);
    impl->rate = rate;
    // The pointer stays valid when the unique_ptr moves, and the destructor joins the worker
    // before Impl goes. Player and rate are set before the thread starts.
    Impl* raw = impl.get();
    impl->worker = std::thread([raw] { raw->run(); });
    return std::unique_ptr<EspeakSpeechSynthesizer>(new EspeakSpeechSynthesizer(std::move(impl)));
}

EspeakSpeechSynthesizer::EspeakSpeechSynthesizer(std::unique_ptr<Impl> impl) : d(std::move(impl)) {}

EspeakSpeechSynthesizer::~EspeakSpeechSynthesizer() {
    {
        std::lock_guard lock(d->mutex);
        d->shutdown = true;
        // Raising the counter ends a synthesis or playback in progress, so that join does not wait
        // for the whole text.
        d->stops.fetch_add(1);
        d->cancelQueuedLocked();
    }
    d->changed.notify_all();
    d->worker.join();
}

void EspeakSpeechSynthesizer::setEndReporter(EndReporter reporter) {
    std::lock_guard lock(d->mutex);
    d->reporter = std::move(reporter);
}

void EspeakSpeechSynthesizer::speak(UtteranceId id, std::string text, float rate) {
    {
        std::lock_guard lock(d->mutex);
        ++d->outstanding;
        d->queue.push_back({id, std::move(text), rate});
    }
    d->changed.notify_all();
}

bool EspeakSpeechSynthesizer::isSpeaking() const {
    std::lock_guard lock(d->mutex);
    return d->outstanding > 0;
}

void EspeakSpeechSynthesizer::stopSpeaking() {
    {
        std::lock_guard lock(d->mutex);
        d->stops.fetch_add(1);
        d->cancelQueuedLocked();
    }
    d->changed.notify_all();
}

int EspeakSpeechSynthesizer::sampleRate() const { return d->rate; }

} // namespace quillotte::platform
