// Key-up to text on a Wayland desktop (sway): the application's own objects
// (the composition root of quillotte --dictate-file, on their Wayland
// backends) dictate a real recording into a Qt and a GTK field of another
// process, by each road the chain can take there: the accessibility write
// (the Wayland default), typing through the compositor's virtual keyboard,
// and paste through the data-control clipboard; and by the default road into
// Mousepad and into a field of the application's own window (as the set-up's
// practice field is). A dictation counts only when
// the field holds exactly the text it should, as the field itself tells;
// the time is from the trigger's release to the moment it does. Counters:
// p50 and p95 in milliseconds per field and road. Needs the sway test
// desktop:
//   scripts/with-desktop.sh --wayland=sway build/bench/quillotte-bench-waylanddictationlatency
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Settings/InMemorySettingsStorage.h"
#include "DictationCore/Settings/SettingsStore.h"
#include "Platform/Accessibility/AtspiTextFieldAccess.h"
#include "Platform/Audio/WavFileInputEngine.h"
#include "Platform/Input/VirtualKeyboardKeyPoster.h"
#include "Platform/Wayland/WaylandConnection.h"
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"
#include "Platform/tests/desktop/helpers/support/ShortcutsPortalProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "TestSupport/Files/RunFolder.h"
#include "ZudavavozIze/App/DictateFileRoad.h"
#include "ZudavavozIze/App/DictationAppDelegate.h"
#include "ZudavavozIze/App/LinuxAppServices.h"
#include "ZudavavozIze/Settings/AppSettings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace quillotte;
namespace fs = std::filesystem;

// Each run compares the field with this whole string, so the words, the capital and the full stop
// must all come out as written here. A dictation that differs by one character counts as a
// failure, not as a slower result.
const std::string sentence = "Go forward ten meters.";

// The value is set against the outcome's keyUpAt, so both must be readings of the same clock; the
// monotonic one does not jump when the time of day is set. The seconds are widened to 64 bits
// before the multiplication, so 12 s and 5 ns give 12,000,000,005.
std::int64_t uptimeNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Serves Qt's events on the calling thread until the condition holds, and returns false once the
// timeout has passed without it. The condition is tested before the deadline in each pass, so one
// that already holds succeeds even with a timeout of zero. It runs between batches of events and
// must be quick, as nothing else on this thread is served meanwhile.
bool pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // WaitForMoreEvents blocks while the event queue is empty. Without this timer a value set by
    // another thread, or the deadline itself, could go unnoticed until some unrelated event came.
    // The 2 ms tick is also roughly how finely a time taken inside the condition can be resolved.
    QTimer wake;
    wake.start(2);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Interpolates linearly between the two nearest sorted values. With nine values, p = 0.5 gives
// position 4, the middle one, and p = 0.95 gives 7.6, so values[7] plus 0.6 of the step to
// values[8]. The values must not be empty, since size() - 1 would wrap round. They are taken by
// copy, so the caller's list keeps the order of the dictations.
double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const double at = p * double(values.size() - 1);
    const auto low = std::size_t(at);
    // At p = 1 the position is the last element and has no upper neighbour, so the index is held
    // at the end.
    const auto high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - double(low));
}

// Printed beside the times, so that a slow run on a busy machine can be told from a slow program.
// Only the first three fields of the line are read.
std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// What every run shares: the recording, the user's keyboard (with no
// keyboard on the seat no window takes the focus) and the application's
// objects, kept to the end of the process as in the application.
struct Rig {
    fs::path wav;
    std::shared_ptr<platform::WaylandConnection> wayland;
    std::shared_ptr<platform::VirtualKeyboardKeyPoster> userKeyboard;
    // The same engine object is given to the application's services and to each dictation, so
    // rewinding it here rewinds what the application hears.
    std::shared_ptr<platform::WavFileInputEngine> input;
    LinuxAppServices* services = nullptr;
    DictationAppDelegate* delegate = nullptr;
    std::unique_ptr<testing::ShortcutsPortalProcess> portal;
    // Empty when the rig is complete. Otherwise it holds the reason to skip, and the members set
    // after the failing step are still null, so each benchmark tests it before it touches the
    // delegate or the services.
    std::string problem;

    // The rig is made on the first call and kept, whether it succeeded or not. After a failure the
    // remaining benchmarks skip with the same reason instead of trying the set-up again.
    static Rig& shared() {
        static Rig* rig = make();
        return *rig;
    }

private:
    // The order matters: the home folder is set in the environment before any application object
    // exists, QApplication comes before the objects that need its event loop, and the user's
    // keyboard is there before the first window asks for the focus. Each failure returns the
    // half-built rig with its problem set.
    static Rig* make() {
        auto* rig = new Rig;
        if (!std::getenv("WAYLAND_DISPLAY") || !std::getenv("QUILLOTTE_DESKTOP")) {
            rig->problem = "no Wayland test desktop: run it inside scripts/with-desktop.sh --wayland=sway";
            return rig;
        }
        const fs::path raw = "/usr/share/pocketsphinx/test/data/goforward.raw";
        rig->wav = runFolder() / "goforward.wav";
        // The program's settings, store and caches go there too.
        setenv("QUILLOTTE_HOME", (runFolder() / "home").c_str(), 1);
        // The raw file has no header, so its format is spelled out for sox: 16 kHz, signed 16-bit,
        // one channel. The pad adds nothing in front and half a second of silence after the
        // speech.
        const std::string convert = "sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " + raw.string() + " " +
                                    rig->wav.string() + " pad 0 0.5";
        // The existence test comes first, so sox is not started for a missing recording. A missing
        // sox also ends here, as the shell then returns a non-zero status.
        if (!fs::exists(raw) || std::system(convert.c_str()) != 0) {
            rig->problem = "needs pocketsphinx-testdata and sox";
            return rig;
        }
        // QApplication holds on to argc by reference and to the argv array, so these must live as
        // long as it does; locals of this function would be gone after the return.
        static int argc = 1;
        static char name[] = "quillotte-bench-waylanddictationlatency";
        static char* argv[] = {name, nullptr};
        static QApplication* app = new QApplication(argc, argv);
        (void)app;
        // The desktop's global shortcuts, as a session with a portal has
        // them: the trigger's watch and the accessibility road need them.
        rig->portal = testing::ShortcutsPortalProcess::start();
        rig->wayland = platform::WaylandConnection::open();
        // A connection that did not open leaves the keyboard null as well, so the single test of
        // userKeyboard below covers both failures.
        rig->userKeyboard = rig->wayland ? platform::VirtualKeyboardKeyPoster::create(rig->wayland) : nullptr;
        auto opened = platform::WavFileInputEngine::open(rig->wav);
        if (!rig->userKeyboard || !opened) {
            rig->problem = "no virtual keyboard, or the recording did not open";
            return rig;
        }
        rig->input = std::move(*opened);
        rig->services = new LinuxAppServices(LinuxAppServices::Choices{rig->input, false});
        rig->delegate = new DictationAppDelegate(SettingsStore::inMemory(), rig->services->services(), nullptr, {},
                                                 AppEnvironment::Options{false, false});
        rig->delegate->applicationDidFinishLaunching();
        // The wait comes after the launch, because the shortcuts are bound by the application and
        // not by the portal. A portal that did not start is passed over and does not fail the rig.
        if (rig->portal) rig->portal->waitUntilBound();
        return rig;
    }
};

// Runs one pairing of field toolkit and insertion road. For each dictation a new field process is
// started, the main thread serves the application while a second thread polls the field, and the
// span between the two time stamps is kept. The first failure skips the whole benchmark, so the
// percentiles are only worked out from a full set of nine.
void DictationLatencyOnWayland(benchmark::State& state, testing::FieldToolkit toolkit, InsertionStrategy road) {
    Rig& rig = Rig::shared();
    if (!rig.problem.empty()) {
        state.SkipWithError(rig.problem.c_str());
        return;
    }
    auto access = platform::AtspiTextFieldAccess::create();
    if (!access) {
        state.SkipWithError("no accessibility bus");
        return;
    }
    // The delegate is shared by all the benchmarks and keeps its settings between them, so each
    // one sets its road before it dictates; otherwise it would run with the road of the one
    // before.
    rig.delegate->settings().defaultInsertionStrategy = road;

    constexpr int dictations = 9;
    std::vector<double> spans;
    const std::string expected = sentence;
    for (auto _ : state) {
        for (int i = 0; i < dictations; ++i) {
            // An empty field each time, so each dictation's text is known
            // whole.
            auto field = testing::FieldWindowProcess::start({"--text", ""}, toolkit);
            // A field that did not start is caught before it is used. The focused field must also
            // read as empty, which shows that the accessibility bus has caught up with the new
            // window and is not still telling of the previous one.
            if (!field || !testing::eventually([&] {
                    auto focused = access->focusedField();
                    return focused && focused->value() == "";
                })) {
                state.SkipWithError("the field never had the focus");
                return;
            }
            // The recording was played by the dictation before, so it is set back to its start.
            rig.input->rewind();
            // Watched from a thread of its own, so the main thread, where
            // the insertion runs, never waits on the watch.
            std::atomic<std::int64_t> inField{0};
            // Lets the main thread end the watcher when the text never comes; without it the join
            // below would not return.
            std::atomic<bool> watching{true};
            std::thread watcher([&] {
                while (watching.load()) {
                    const auto seen = field->state();
                    if (seen && seen->text == expected) {
                        // Stamped after the read has come back, so the span includes the time of
                        // that read and up to one sleep of the poll, and can be slightly too long
                        // but not too short.
                        inField = uptimeNanoseconds();
                        return;
                    }
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
                }
            });
            std::optional<DictateFileOutcome> outcome;
            // The lambda is a coroutine without captures: what it needs comes in as parameters,
            // which are copied into the coroutine's frame. Captures would live in the temporary
            // closure, which is gone by the end of this statement, while the coroutine may still
            // be suspended.
            spawnDetached(rig.services->main(),
                          [](DictationAppDelegate* d, std::shared_ptr<platform::WavFileInputEngine> in,
                             std::optional<DictateFileOutcome>* out) -> Task<void> {
                              DictateFileOutcome o =
                                  co_await DictateFileRoad::dictate(d, in, std::nullopt, seconds(60));
                              *out = o;
                          }(rig.delegate, rig.input, &outcome));
            // The task runs on this thread, so it only goes forward while events are served here;
            // a plain blocking wait would stall the dictation.
            const bool finished = pumpUntil([&] { return outcome.has_value(); }, std::chrono::seconds(90));
            // The outcome can be there before the field shows the text to the watcher, so the
            // watcher gets up to 10 s more. The result is not needed, as inField is tested below.
            pumpUntil([&] { return inField.load() != 0; }, std::chrono::seconds(10));
            // The watcher is stopped and joined before any of the returns below: it uses locals of
            // this round, and destroying a thread that is still joinable terminates the program.
            watching = false;
            watcher.join();
            // When the wait timed out the first test decides, so the outcome is read only if it
            // was set. An outcome that was not delivered brings its own problem text.
            if (!finished || !outcome->delivered) {
                state.SkipWithError(("a dictation failed: " + (outcome ? outcome->problem : "time-out")).c_str());
                return;
            }
            if (!inField) {
                const auto seen = field->state();
                std::fprintf(stderr, "the field holds \"%s\", not \"%s\"\n", seen ? seen->text.c_str() : "<nothing>",
                             expected.c_str());
                state.SkipWithError("the field never held exactly the dictated text");
                return;
            }
            // Nanoseconds to milliseconds: a difference of 250,000,000 becomes 250.
            spans.push_back(double(inField.load() - outcome->keyUpAt) / 1e6);
            // Text in the field does not mean the session is over, so the next round waits for it
            // to be idle, for at most 5 s.
            pumpUntil(
                [&] { return rig.delegate->environment()->coordinator()->sessionState().is<SessionState::Idle>(); },
                std::chrono::seconds(5));
        }
    }
    std::string each;
    // Adding a half before the cut to int rounds to the nearest millisecond: 123.6 becomes 124.
    for (double v : spans) each += (each.empty() ? "" : " ") + std::to_string(int(v + 0.5));
    std::fprintf(stderr, "%s by %s, key-up to text in ms, in order: %s (load %s)\n",
                 std::string(testing::toolkitName(toolkit)).c_str(), std::string(rawValue(road)).c_str(), each.c_str(),
                 loadAverage().c_str());
    state.counters["keyup_to_text_p50_ms"] = percentile(spans, 0.5);
    state.counters["keyup_to_text_p95_ms"] = percentile(spans, 0.95);
    state.counters["dictations"] = double(spans.size());
}

// The set-up's practice field is a field of the application's own window:
// the accessibility road never writes into its own process, so the chain
// goes on past it. Here a field of the benchmark's own window, which sway
// gives the focus, with the default road; read where it lives, on the main
// thread, between the events the wait serves.
void DictationLatencyIntoOwnWindowOnWayland(benchmark::State& state) {
    Rig& rig = Rig::shared();
    if (!rig.problem.empty()) {
        state.SkipWithError(rig.problem.c_str());
        return;
    }
    rig.delegate->settings().defaultInsertionStrategy = InsertionStrategy::accessibilityWrite;
    constexpr int dictations = 9;
    std::vector<double> spans;
    for (auto _ : state) {
        for (int i = 0; i < dictations; ++i) {
            auto* window = new QPlainTextEdit;
            window->setWindowTitle(QStringLiteral("Practice"));
            window->resize(600, 200);
            window->show();
            // The editor must have the focus inside its window and the application must have a
            // focused window, since the text goes to whatever has the focus.
            if (!pumpUntil([&] { return window->hasFocus() && QGuiApplication::focusWindow(); },
                           std::chrono::seconds(10))) {
                state.SkipWithError("the window never had the focus");
                return;
            }
            rig.input->rewind();
            std::optional<DictateFileOutcome> outcome;
            spawnDetached(rig.services->main(),
                          [](DictationAppDelegate* d, std::shared_ptr<platform::WavFileInputEngine> in,
                             std::optional<DictateFileOutcome>* out) -> Task<void> {
                              DictateFileOutcome o =
                                  co_await DictateFileRoad::dictate(d, in, std::nullopt, seconds(60));
                              *out = o;
                          }(rig.delegate, rig.input, &outcome));
            std::int64_t inField = 0;
            // One wait does two jobs: it stamps the first moment the text matches and goes on
            // until the outcome is there too, in whichever order they come. The test of inField
            // keeps a later pass from overwriting the first stamp.
            const bool arrived = pumpUntil(
                [&] {
                    if (!inField && window->toPlainText().toStdString() == sentence) inField = uptimeNanoseconds();
                    return inField && outcome.has_value();
                },
                std::chrono::seconds(90));
            // The wait only succeeds with the outcome set, so it can be read once arrived is known
            // to be true.
            if (!arrived || !outcome->delivered) {
                std::fprintf(stderr, "the window holds \"%s\"\n", window->toPlainText().toStdString().c_str());
                state.SkipWithError("the window never held exactly the dictated text");
                return;
            }
            spans.push_back(double(inField - outcome->keyUpAt) / 1e6);
            pumpUntil(
                [&] { return rig.delegate->environment()->coordinator()->sessionState().is<SessionState::Idle>(); },
                std::chrono::seconds(5));
            // Deleted before the next round, so the next window does not have to compete with this
            // one for the focus.
            delete window;
        }
    }
    std::string each;
    for (double v : spans) each += (each.empty() ? "" : " ") + std::to_string(int(v + 0.5));
    std::fprintf(stderr, "own window by the default road, key-up to text in ms, in order: %s (load %s)\n", each.c_str(),
                 loadAverage().c_str());
    state.counters["keyup_to_text_p50_ms"] = percentile(spans, 0.5);
    state.counters["keyup_to_text_p95_ms"] = percentile(spans, 0.95);
    state.counters["dictations"] = double(spans.size());
}
BENCHMARK(DictationLatencyIntoOwnWindowOnWayland)->Iterations(1)->Unit(benchmark::kSecond);

// A GTK editor of its own kind, Mousepad (a GtkSourceView), by the default
// road; its text read through the accessibility bus, where the focused
// field tells it.
void DictationLatencyIntoMousepadOnWayland(benchmark::State& state) {
    Rig& rig = Rig::shared();
    if (!rig.problem.empty()) {
        state.SkipWithError(rig.problem.c_str());
        return;
    }
    if (std::system("command -v mousepad >/dev/null") != 0) {
        state.SkipWithError("needs mousepad");
        return;
    }
    auto access = platform::AtspiTextFieldAccess::create();
    if (!access) {
        state.SkipWithError("no accessibility bus");
        return;
    }
    rig.delegate->settings().defaultInsertionStrategy = InsertionStrategy::accessibilityWrite;
    constexpr int dictations = 9;
    std::vector<double> spans;
    for (auto _ : state) {
        for (int i = 0; i < dictations; ++i) {
            // The child does nothing but replace itself with the editor. If that fails it leaves
            // through _exit, which skips the exit handlers and the stdio buffers copied from this
            // process.
            const pid_t editor = fork();
            if (editor == 0) {
                // With its server off the editor does not hand over to an instance already
                // running, so the process killed below is the one that owns the window.
                execlp("mousepad", "mousepad", "--disable-server", static_cast<char*>(nullptr));
                _exit(127);
            }
            // Gives nothing unless the focus is in a text area, so a focused field of another kind
            // cannot pass for the editor. The main thread and the watcher both use it, but in
            // turn: before the watcher starts and after it has been joined.
            auto focusedText = [&]() -> std::optional<std::string> {
                auto focused = access->focusedField();
                if (!focused || focused->role() != platform::FieldRole::textArea) return std::nullopt;
                return focused->value();
            };
            // An absent value differs from an empty string, so this waits for a focused text area
            // that is really empty, not merely for the lack of one.
            if (!testing::eventually([&] { return focusedText() == std::string(); })) {
                ::kill(editor, SIGKILL);
                state.SkipWithError("mousepad's text never had the focus");
                return;
            }
            rig.input->rewind();
            std::atomic<std::int64_t> inField{0};
            std::atomic<bool> watching{true};
            std::thread watcher([&] {
                while (watching.load()) {
                    if (focusedText() == sentence) {
                        inField = uptimeNanoseconds();
                        return;
                    }
                    std::this_thread::sleep_for(std::chrono::microseconds(500));
                }
            });
            std::optional<DictateFileOutcome> outcome;
            spawnDetached(rig.services->main(),
                          [](DictationAppDelegate* d, std::shared_ptr<platform::WavFileInputEngine> in,
                             std::optional<DictateFileOutcome>* out) -> Task<void> {
                              DictateFileOutcome o =
                                  co_await DictateFileRoad::dictate(d, in, std::nullopt, seconds(60));
                              *out = o;
                          }(rig.delegate, rig.input, &outcome));
            const bool finished = pumpUntil([&] { return outcome.has_value(); }, std::chrono::seconds(90));
            pumpUntil([&] { return inField.load() != 0; }, std::chrono::seconds(10));
            watching = false;
            watcher.join();
            // Read while the editor still runs, for the message below. The editor is then killed
            // outright, which leaves it no chance to ask about the unsaved text, and waited for,
            // so that no zombie is left.
            const std::optional<std::string> seen = focusedText();
            ::kill(editor, SIGKILL);
            int status = 0;
            ::waitpid(editor, &status, 0);
            if (!finished || !outcome->delivered || !inField) {
                std::fprintf(stderr, "mousepad holds \"%s\"\n", seen ? seen->c_str() : "<nothing>");
                state.SkipWithError("mousepad never held exactly the dictated text");
                return;
            }
            spans.push_back(double(inField.load() - outcome->keyUpAt) / 1e6);
            pumpUntil(
                [&] { return rig.delegate->environment()->coordinator()->sessionState().is<SessionState::Idle>(); },
                std::chrono::seconds(5));
        }
    }
    std::string each;
    for (double v : spans) each += (each.empty() ? "" : " ") + std::to_string(int(v + 0.5));
    std::fprintf(stderr, "mousepad by the default road, key-up to text in ms, in order: %s (load %s)\n", each.c_str(),
                 loadAverage().c_str());
    state.counters["keyup_to_text_p50_ms"] = percentile(spans, 0.5);
    state.counters["keyup_to_text_p95_ms"] = percentile(spans, 0.95);
    state.counters["dictations"] = double(spans.size());
}
// The body makes its nine dictations itself, so one iteration is fixed; the library would
// otherwise choose the number by repeating the whole run. The latencies are in the counters, while
// the time in seconds covers the full round with its windows and waits.
BENCHMARK(DictationLatencyIntoMousepadOnWayland)->Iterations(1)->Unit(benchmark::kSecond);

using testing::FieldToolkit;
// The second argument only names the case in the report, and the rest are passed on to the
// function. These registrations pair each of the two toolkits with each of the three roads.
BENCHMARK_CAPTURE(DictationLatencyOnWayland, QtAccessibility, FieldToolkit::qt, InsertionStrategy::accessibilityWrite)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(DictationLatencyOnWayland, GtkAccessibility, FieldToolkit::gtk, InsertionStrategy::accessibilityWrite)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(DictationLatencyOnWayland, QtTyped, FieldToolkit::qt, InsertionStrategy::typedUnicode)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(DictationLatencyOnWayland, GtkTyped, FieldToolkit::gtk, InsertionStrategy::typedUnicode)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(DictationLatencyOnWayland, QtPaste, FieldToolkit::qt, InsertionStrategy::paste)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(DictationLatencyOnWayland, GtkPaste, FieldToolkit::gtk, InsertionStrategy::paste)
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
