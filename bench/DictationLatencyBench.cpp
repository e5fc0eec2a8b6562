// Key-up to text in the field, less the speech engine's own decode: what the
// application itself adds after the user lets go. The application's own
// objects (the composition root of quillotte --dictate-file) dictate a real
// recording 41 times into a Qt text field of another process; each time the
// span from the trigger's release to the field showing exactly its text
// after what it held (the dictation's inserted text, checked) is taken,
// and so is the engine's own finish of the same audio in that dictation
// (from the end of the audio it was given to its final result). Counters: p50 and p95 of
// the difference, in milliseconds, and the same of the whole span, and the
// first dictation's figure beside the median of the rest. Needs the
// test desktop:
//   scripts/with-desktop.sh build/bench/quillotte-bench-dictationlatency
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Settings/InMemorySettingsStorage.h"
#include "DictationCore/Settings/SettingsStore.h"
#include "DictationCore/Speech/ConfigurableSpeechEngine.h"
#include "Platform/Audio/WavFileInputEngine.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "TestSupport/Files/RunFolder.h"
#include "ZudavavozIze/App/DictateFileRoad.h"
#include "ZudavavozIze/App/DictationAppDelegate.h"
#include "ZudavavozIze/App/LinuxAppServices.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <X11/Xlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

using namespace quillotte;
namespace fs = std::filesystem;

std::int64_t uptimeNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The session's speech engine, timing its own decode of what was left when
// the audio ended: from the end of the audio it was given to the end of the
// segments it gives (its final result). Both streams pass through relays
// of its own, on the shared pool.
class TimedEngine final : public ConfigurableSpeechEngine {
public:
    explicit TimedEngine(std::shared_ptr<ConfigurableSpeechEngine> inner) : inner_(std::move(inner)) {}
    std::atomic<std::int64_t> audioEndedAt{0};
    std::atomic<std::int64_t> segmentsEndedAt{0};

    std::string identifier() const override { return inner_->identifier(); }
    SpeechEngineCapabilities capabilities() const override { return inner_->capabilities(); }
    Task<SpeechEngineAvailability> availability() override { return inner_->availability(); }
    Task<tl::expected<void, SpeechEngineError>> prepare(std::string locale) override {
        return inner_->prepare(std::move(locale));
    }
    Task<SpeechModelPreparationPlan> preparationPlan() override { return inner_->preparationPlan(); }
    Task<void> configure(SpeechEngineConfiguration configuration) override {
        return inner_->configure(std::move(configuration));
    }
    Task<SpeechEngineSessionDescriptor> sessionDescriptor() override { return inner_->sessionDescriptor(); }
    Task<tl::expected<AsyncStream<TranscriptSegment>, SpeechEngineError>>
    start(AsyncStream<AudioChunk> audio) override {
        auto in = AsyncStream<AudioChunk>::make(StreamBuffering::unbounded());
        spawnDetached(defaultPool(), relay<AudioChunk>(std::move(audio), in.continuation, &audioEndedAt));
        tl::expected<AsyncStream<TranscriptSegment>, SpeechEngineError> segments = co_await inner_->start(in.stream);
        if (!segments) co_return segments;
        auto out = AsyncStream<TranscriptSegment>::make(StreamBuffering::unbounded());
        spawnDetached(defaultPool(),
                      relay<TranscriptSegment>(std::move(*segments), out.continuation, &segmentsEndedAt));
        co_return out.stream;
    }
    Task<tl::expected<TranscriptResult, SpeechEngineError>> finish() override { return inner_->finish(); }
    // The engine's own decode of the last dictation, in milliseconds.
    double decodeMilliseconds() const { return double(segmentsEndedAt.load() - audioEndedAt.load()) / 1e6; }
    Task<void> cancel() override { return inner_->cancel(); }
    Task<std::string> modelBuild() override { return inner_->modelBuild(); }

private:
    template <class T>
    static Task<void> relay(AsyncStream<T> from, typename AsyncStream<T>::Continuation to,
                            std::atomic<std::int64_t>* endedAt) {
        while (true) {
            std::optional<T> value = co_await from.next();
            if (!value) break;
            to.yield(std::move(*value));
        }
        endedAt->store(uptimeNanoseconds());
        to.finish();
    }

    std::shared_ptr<ConfigurableSpeechEngine> inner_;
};

// Runs the main thread's events until `condition` holds, sleeping while
// there are none; a timer wakes the wait every 2 ms for conditions another
// thread sets. The times themselves are stamped where the events happen, so
// how soon the wait notices does not change them.
bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    QTimer wake;
    wake.start(2);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const double at = p * double(values.size() - 1);
    const auto low = std::size_t(at);
    const auto high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - double(low));
}

void DictationLatency(benchmark::State& state) {
    if (!std::getenv("DISPLAY") || !std::getenv("QUILLOTTE_DESKTOP")) {
        state.SkipWithError("no test desktop: run it inside scripts/with-desktop.sh");
        return;
    }
    const fs::path raw = "/usr/share/pocketsphinx/test/data/goforward.raw";
    const fs::path wav = runFolder() / "goforward.wav";
    // The program's settings, store and caches go there too.
    setenv("QUILLOTTE_HOME", (runFolder() / "home").c_str(), 1);
    const std::string convert =
        "sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " + raw.string() + " " + wav.string() + " pad 0 0.5";
    if (!fs::exists(raw) || std::system(convert.c_str()) != 0) {
        state.SkipWithError("needs pocketsphinx-testdata and sox");
        return;
    }
    static int argc = 1;
    static char name[] = "quillotte-bench-dictationlatency";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    (void)app;

    auto field = testing::FieldWindowProcess::start({"--multiline"});
    auto desktop = testing::X11TestDesktop::connect();
    if (!field || !desktop) {
        state.SkipWithError("the test desktop is not complete");
        return;
    }
    testing::eventually([&] {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(desktop->display(), field->window(), &attributes) &&
               attributes.map_state == IsViewable;
    });
    desktop->makeFrontmost(field->window());

    auto opened = platform::WavFileInputEngine::open(wav);
    if (!opened) {
        state.SkipWithError("the recording did not open");
        return;
    }
    std::shared_ptr<platform::WavFileInputEngine> input = std::move(*opened);
    // Kept to the end of the process, as in the application.
    auto* services = new LinuxAppServices(LinuxAppServices::Choices{input, false});
    AppServices appServices = services->services();
    auto* delegate = new DictationAppDelegate(SettingsStore::inMemory(), appServices, nullptr, {},
                                              AppEnvironment::Options{false, false});
    delegate->applicationDidFinishLaunching();
    auto engine =
        std::dynamic_pointer_cast<ConfigurableSpeechEngine>(delegate->environment()->speech().speechEngine.get());
    auto timed = std::make_shared<TimedEngine>(engine);
    delegate->environment()->coordinator()->setSpeechEngine(timed);

    // Enough that the 95th percentile is not set by the first dictation alone.
    constexpr int dictations = 41;
    std::vector<double> ours, whole, decode;
    const auto cpuSeconds = [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
               double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    };
    const double cpuBefore = cpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < dictations; ++i) {
            const std::string before = field->state().value_or(testing::FieldState{}).text;
            input->rewind();
            // The field is watched from a thread of its own, so the main
            // thread, where the insertion runs, never waits on the watch;
            // every text it shows is kept with when it was first seen.
            std::mutex seenLock;
            std::vector<std::pair<std::int64_t, std::string>> seen;
            std::atomic<bool> watching{true};
            std::thread watcher([&] {
                // Asked every half millisecond, not back to back: a field
                // kept busy answering would itself take longer to paste.
                std::string last = before;
                while (watching.load()) {
                    const auto now = field->state();
                    if (now && now->text != last) {
                        last = now->text;
                        std::lock_guard lock(seenLock);
                        seen.emplace_back(uptimeNanoseconds(), last);
                    }
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
                }
            });
            std::optional<DictateFileOutcome> outcome;
            spawnDetached(services->main(),
                          [](DictationAppDelegate* d, std::shared_ptr<platform::WavFileInputEngine> in,
                             std::optional<DictateFileOutcome>* out) -> Task<void> {
                              DictateFileOutcome o =
                                  co_await DictateFileRoad::dictate(d, in, std::nullopt, seconds(60));
                              *out = o;
                          }(delegate, input, &outcome));
            const bool finished = pumpUntil([&] { return outcome.has_value(); }, std::chrono::seconds(90));
            // The text has arrived when the field holds exactly what it held
            // before and the dictation's text after it, not when it grows.
            const std::string wanted = before + delegate->environment()->coordinator()->lastInsertedText();
            const auto arrivedAt = [&]() -> std::int64_t {
                std::lock_guard lock(seenLock);
                for (const auto& [at, text] : seen)
                    if (text == wanted) return at;
                return 0;
            };
            pumpUntil([&] { return arrivedAt() != 0; }, std::chrono::seconds(10));
            watching = false;
            watcher.join();
            if (!finished || !outcome->delivered) {
                state.SkipWithError(("a dictation failed: " + (outcome ? outcome->problem : "time-out")).c_str());
                return;
            }
            const std::int64_t inField = arrivedAt();
            if (!inField) {
                const std::string shown = seen.empty() ? before : seen.back().second;
                state.SkipWithError(
                    ("the field never showed the dictation's text: it holds \"" + shown + "\", not \"" + wanted + "\"")
                        .c_str());
                return;
            }
            const double span = double(inField - outcome->keyUpAt) / 1e6;
            const double finish = timed->decodeMilliseconds();
            whole.push_back(span);
            decode.push_back(finish);
            ours.push_back(span - finish);
            // The pill goes before the next dictation starts.
            pumpUntil([&] { return delegate->environment()->coordinator()->sessionState().is<SessionState::Idle>(); },
                      std::chrono::seconds(5));
        }
    }
    // Each dictation's figure, in order, for a reader who wants the outliers.
    std::string each;
    for (double v : ours) each += (each.empty() ? "" : " ") + std::to_string(int(v + 0.5));
    std::fprintf(stderr, "dictation latency, ours in ms, in order: %s\n", each.c_str());
    // The first dictation after start beside the others: the start warms
    // what the first one would otherwise pay for, so the two should match.
    state.counters["ours_first_ms"] = ours.front();
    state.counters["ours_rest_p50_ms"] = percentile(std::vector<double>(ours.begin() + 1, ours.end()), 0.5);
    state.counters["ours_p50_ms"] = percentile(ours, 0.5);
    state.counters["ours_p95_ms"] = percentile(ours, 0.95);
    state.counters["whole_p50_ms"] = percentile(whole, 0.5);
    state.counters["whole_p95_ms"] = percentile(whole, 0.95);
    state.counters["decode_p50_ms"] = percentile(decode, 0.5);
    state.counters["dictations"] = double(ours.size());
    // The processor time of this whole process (the application's threads
    // and the benchmark's waits) over the time passed, in cores.
    state.counters["process_cores_busy"] =
        (cpuSeconds() - cpuBefore) /
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
}
BENCHMARK(DictationLatency)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
