/*
 * Owns one PulseAudio event loop and one context, and turns the server's asynchronous answers into
 * plain return values. create() builds both and connects them. A query then starts an operation,
 * waits in waitLocked() while the event thread runs the callback, and reads what that callback
 * left in a struct on the caller's stack. Callers hold a Lock across the methods ending in Locked.
 */
#include "Platform/Audio/PulseAudioCaptureConnection.h"

#include "Platform/Audio/PulseContextConnection.h"

#include <pulse/pulseaudio.h>

namespace quillotte::platform {

tl::expected<std::shared_ptr<PulseAudioCaptureConnection>, AudioInputFailure> PulseAudioCaptureConnection::create(
    const std::string& clientName) {
    pa_threaded_mainloop* mainloop = pa_threaded_mainloop_new();
    if (!mainloop) return tl::unexpected(AudioInputFailure{PA_ERR_INTERNAL, "could not make the PulseAudio event loop"});
    pa_context* context = pa_context_new(pa_threaded_mainloop_get_api(mainloop), clientName.c_str());
    if (!context) {
        pa_threaded_mainloop_free(mainloop);
        return tl::unexpected(AudioInputFailure{PA_ERR_INTERNAL, "could not make a PulseAudio context"});
    }
    // From here the object owns the loop and the context, so the error returns below free them
    // through the destructor; before this it is done by hand.
    std::shared_ptr<PulseAudioCaptureConnection> connection(new PulseAudioCaptureConnection(mainloop, context));
    using Step = PulseConnectOutcome::Step;
    const PulseConnectOutcome outcome = pulseConnectContext(mainloop, context, false);
    switch (outcome.step) {
    case Step::ready:
        return connection;
    case Step::loopNotStarted:
        return tl::unexpected(AudioInputFailure{PA_ERR_INTERNAL, "could not start the PulseAudio event loop"});
    case Step::noAnswer:
        // isSilence() recognises this case by its code, so the two must change together.
        return tl::unexpected(AudioInputFailure{PA_ERR_TIMEOUT, "the PulseAudio server did not answer"});
    case Step::refused:
    case Step::failed:
        break;
    }
    return tl::unexpected(AudioInputFailure{outcome.error, pa_strerror(outcome.error)});
}

bool PulseAudioCaptureConnection::isSilence(const AudioInputFailure& failure) { return failure.code == PA_ERR_TIMEOUT; }

PulseAudioCaptureConnection::PulseAudioCaptureConnection(pa_threaded_mainloop* mainloop, pa_context* context)
    : mainloop_(mainloop), context_(context) {}

// The context is taken down under the lock, but the loop is stopped without it: stopping waits for
// the event thread, which may need the lock to finish. For the same reason the last reference must
// not be let go on the event thread.
PulseAudioCaptureConnection::~PulseAudioCaptureConnection() {
    pa_threaded_mainloop_lock(mainloop_);
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_set_subscribe_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    pa_threaded_mainloop_unlock(mainloop_);
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
}

bool PulseAudioCaptureConnection::isConnected() const {
    Lock lock(*this);
    return pa_context_get_state(context_) == PA_CONTEXT_READY;
}

bool PulseAudioCaptureConnection::inEventThread() const { return pa_threaded_mainloop_in_thread(mainloop_) != 0; }

// Callbacks already run with the loop's lock held, and libpulse forbids taking it there, so on the
// event thread this does nothing. Code shared by callbacks and other threads can thus use it in
// both.
PulseAudioCaptureConnection::Lock::Lock(const PulseAudioCaptureConnection& connection)
    : connection_(connection), locked_(!connection.inEventThread()) {
    if (locked_) pa_threaded_mainloop_lock(connection_.mainloop_);
}

PulseAudioCaptureConnection::Lock::~Lock() {
    if (locked_) pa_threaded_mainloop_unlock(connection_.mainloop_);
}

// True only if done() came true. It is asked before the context's state, so an answer that arrived
// just before the connection was lost still counts. Not for the event thread, which has to run the
// callbacks being waited for.
bool PulseAudioCaptureConnection::waitLocked(const std::function<bool()>& done) {
    bool failed = false;
    const bool answered = pulseWaitUntil(mainloop_, [&] {
        if (done()) return true;
        failed = pa_context_get_state(context_) != PA_CONTEXT_READY;
        return failed;
    });
    return answered && !failed;
}

namespace {

struct ServerQuery {
    pa_threaded_mainloop* mainloop;
    bool done = false;
    std::optional<std::string> defaultSource;
};

struct SourceQuery {
    pa_threaded_mainloop* mainloop;
    bool done = false;
    bool failed = false;
    std::vector<PulseAudioCaptureConnection::SourceInfo> sources;
};

} // namespace

std::optional<std::string> PulseAudioCaptureConnection::defaultSourceNameLocked() {
    ServerQuery query{mainloop_, false, std::nullopt};
    pa_operation* op = pa_context_get_server_info(
        context_,
        [](pa_context*, const pa_server_info* info, void* userdata) {
            auto* q = static_cast<ServerQuery*>(userdata);
            // A missing or empty name leaves the result empty, so callers see no default source.
            if (info && info->default_source_name && *info->default_source_name)
                q->defaultSource = std::string(info->default_source_name);
            q->done = true;
            pa_threaded_mainloop_signal(q->mainloop, 0);
        },
        &query);
    if (!op) return std::nullopt;
    const bool ok = waitLocked([&] { return query.done; });
    // The callback writes to query on this stack frame, so an operation given up on must be
    // cancelled before returning.
    if (!ok) pa_operation_cancel(op);
    pa_operation_unref(op);
    return ok ? query.defaultSource : std::nullopt;
}

std::optional<std::vector<PulseAudioCaptureConnection::SourceInfo>> PulseAudioCaptureConnection::sourcesLocked() {
    SourceQuery query{mainloop_, false, false, {}};
    pa_operation* op = pa_context_get_source_info_list(
        context_,
        [](pa_context*, const pa_source_info* info, int eol, void* userdata) {
            auto* q = static_cast<SourceQuery*>(userdata);
            // The callback runs once per source with eol at 0, then once more with it positive at
            // the end or negative on an error. Two sources make three calls, and only the last
            // wakes the waiter.
            if (eol < 0) q->failed = true;
            if (eol != 0) {
                q->done = true;
                pa_threaded_mainloop_signal(q->mainloop, 0);
                return;
            }
            // The name is what sources are matched and opened by, so one without it is of no use.
            if (!info || !info->name) return;
            SourceInfo s;
            s.name = info->name;
            s.description = info->description ? info->description : info->name;
            s.sampleRate = info->sample_spec.rate;
            s.channels = info->sample_spec.channels;
            s.isMonitor = info->monitor_of_sink != PA_INVALID_INDEX;
            if (info->driver) s.driver = info->driver;
            if (info->proplist) {
                // Set on sources that filter another one; the capture side compares it with the
                // microphone's name to find the right canceller.
                if (const char* master = pa_proplist_gets(info->proplist, "device.master_device")) s.masterDevice = master;
            }
            q->sources.push_back(std::move(s));
        },
        &query);
    if (!op) return std::nullopt;
    const bool ok = waitLocked([&] { return query.done; });
    if (!ok) pa_operation_cancel(op);
    pa_operation_unref(op);
    // A list cut short by an error is thrown away whole. An empty list is a valid answer and
    // differs from no answer.
    if (!ok || query.failed) return std::nullopt;
    return std::move(query.sources);
}

} // namespace quillotte::platform
