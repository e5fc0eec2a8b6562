// Key-up to text in the running program, as a user waits for it: the tray
// program itself (quillotte, a process of its own) starts on the test
// desktop with its main window open on Home and a year of history in a
// store of its own, and dictates a real recording into a real GTK editor
// (Mousepad) and a real Qt editor (FeatherPad), by the default road and by
// each other road. The trigger is held as a user holds it (right Alt
// through XTest on X11, under openbox; the desktop portal's shortcut on
// sway) while the test microphone plays the recording; the editor's text is
// read from outside over the accessibility bus. A dictation is timed only
// when the editor holds exactly the sentence (one heard wrong is counted and
// shown); its time runs from the moment the key-up is sent to the moment
// the editor holds it. Counters per editor
// and road: p50, p95 and the first dictation, in milliseconds; the
// program's processor time per dictation (its own threads, from
// /proc/PID/stat; the main thread's alone, and each thread's on standard
// error) and its resident memory after the first and the last.
//   scripts/with-desktop.sh build/bench/quillotte-bench-programlatency
//   scripts/with-desktop.sh --wayland build/bench/quillotte-bench-programlatency
// Environment: QUILLOTTE_BENCH_DICTATIONS (50 per editor and road; 1000
// for the memory check), QUILLOTTE_BENCH_HISTORY (10000 dictations),
// QUILLOTTE_BENCH_PROGRAM (another build of the program, to compare),
// QUILLOTTE_BENCH_LOG (a file the program's log is added to, to see where
// the time went).
// Everything it writes goes into a temporary folder of its own.
#include "DictationCore/Calendar/Calendar.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Insights/Days/DayKey.h"
#include "DictationData/History/HistoryStore.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Store/DictationStore.h"
#include "Platform/Accessibility/AtspiTextFieldAccess.h"
#include "Platform/tests/desktop/helpers/support/ShortcutsPortalProcess.h"
#include "Platform/tests/desktop/helpers/support/X11TestDesktop.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "TestSupport/Files/RunFolder.h"
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"
#include "ZudavavozIze/tests/desktop/support/OpenboxProcess.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace quillotte;
namespace fs = std::filesystem;

const std::string sentence = "Go forward ten meters.";

std::int64_t uptimeNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

int numberFromEnvironment(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::max(1, std::atoi(value)) : fallback;
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const double at = p * double(values.size() - 1);
    const auto low = std::size_t(at);
    const auto high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (at - double(low));
}

std::string loadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The user and system time of a process (or of one of its threads), in
// seconds, from its stat file.
double processorSecondsOf(const fs::path& stat) {
    std::ifstream in(stat);
    std::string line;
    std::getline(in, line);
    if (line.empty()) return 0;
    // The name in parentheses may hold spaces: the fields count from its end.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stoull(field);
        if (i == 15) system = std::stoull(field);
    }
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

double processorSeconds(pid_t pid) { return processorSecondsOf("/proc/" + std::to_string(pid) + "/stat"); }

// The main thread's share alone: its thread id is the process's.
double mainThreadProcessorSeconds(pid_t pid) {
    return processorSecondsOf("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/stat");
}

// Each thread's processor time by its name, threads of one name added up.
std::map<std::string, double> processorSecondsByThread(pid_t pid) {
    std::map<std::string, double> byName;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream in(task.path() / "stat");
        std::string line;
        std::getline(in, line);
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos) continue;
        byName[line.substr(open + 1, close - open - 1)] += processorSecondsOf(task.path() / "stat");
    }
    return byName;
}

double residentMegabytes(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// A year of one person's dictations, written through the store as the
// program keeps them, ending now.
bool writeHistory(const fs::path& dataFolder, int count) {
    auto container = DictationStore::makeContainer(StoreConfiguration::local(), dataFolder);
    if (!container) return false;
    const TimeZone zone = TimeZone::current();
    const Calendar calendar = Calendar::gregorian(zone);
    const double now = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const double step = 365.0 * 86400.0 / double(count);
    const char* words[] = {"the",     "meeting", "moved",  "to",     "thursday", "please",  "send",   "notes",
                           "budget",  "review",  "thanks", "for",    "quick",    "call",    "later",  "draft",
                           "release", "branch",  "coffee", "friday", "team",     "project", "update", "report"};
    const char* apps[] = {"org.xfce.mousepad", "featherpad", "firefox", "thunderbird", "slack"};
    std::mt19937 random(20260101);
    {
        auto context = ModelContext::make(*container);
        if (!context) return false;
        for (int i = 0; i < count; ++i) {
            const Date at = Date::fromUnixSeconds(now - double(count - i) * step);
            auto row = std::make_shared<Dictation>(Uuid::random(), at, DayKey::make(at, zone, calendar).isoString(),
                                                   zone.identifier());
            std::string text;
            const int length = 8 + int(random() % 30);
            for (int w = 0; w < length; ++w) text += (w ? " " : "") + std::string(words[random() % std::size(words)]);
            text += ".";
            text[0] = char(std::toupper(text[0]));
            row->set(Dictation::rawTranscript, text);
            row->set(Dictation::cleanedText, text);
            row->set(Dictation::insertedText, text);
            row->set(Dictation::targetBundleIdentifier, std::string(apps[random() % std::size(apps)]));
            row->set(Dictation::speechEngineIdentifier, std::string("apple.speech-transcriber"));
            row->set(Dictation::insertedWordCount, std::int64_t(length));
            row->set(Dictation::speechDurationMilliseconds, std::int64_t(length * 400));
            row->set(Dictation::wordsPerMinute, 150.0);
            (*context)->insert(row);
            if ((i + 1) % 1000 == 0 && !(*context)->save()) return false;
        }
        if (!(*context)->save()) return false;
    }
    ManualScheduler scheduler;
    HistoryStore history(*container, scheduler.makeStrand(), scheduler.wallClock());
    auto handle = spawn(scheduler.main(), history.rebuildDailyRollups("this computer", Date::fromUnixSeconds(now)));
    scheduler.runUntilIdle();
    return handle.isFinished();
}

// What every editor and road share: the desktop, the recording, the home
// with its year of history, and the trigger.
struct Rig {
    bool wayland = false;
    fs::path work, recording, home;
    std::unique_ptr<testing::X11TestDesktop> desktop;
    std::unique_ptr<testing::OpenboxProcess> openbox;
    std::unique_ptr<testing::ShortcutsPortalProcess> portal;
    std::unique_ptr<platform::AtspiTextFieldAccess> access;
    int historyCount = 0;
    std::string problem;

    static Rig& shared() {
        static Rig* rig = make();
        return *rig;
    }
    void holdTrigger() {
        if (wayland)
            portal->press();
        else
            desktop->press(testing::XKeys::rightAlt);
    }
    void releaseTrigger() {
        if (wayland)
            portal->release();
        else
            desktop->release(testing::XKeys::rightAlt);
    }

private:
    static Rig* make() {
        auto* rig = new Rig;
        if (!std::getenv("QUILLOTTE_DESKTOP")) {
            rig->problem = "no test desktop: run it inside scripts/with-desktop.sh [--wayland]";
            return rig;
        }
        rig->wayland = std::getenv("WAYLAND_DISPLAY") && !std::getenv("DISPLAY");
        // The rig lives to the end of the process (its editors' and the
        // window manager's processes with it); its folder goes at exit.
        rig->work = runFolder();
        const fs::path raw = "/usr/share/pocketsphinx/test/data/goforward.raw";
        rig->recording = rig->work / "goforward.wav";
        const std::string convert = "sox -q -t raw -r 16000 -e signed-integer -b 16 -c 1 " + raw.string() + " " +
                                    rig->recording.string() + " pad 0 1";
        if (!fs::exists(raw) || std::system(convert.c_str()) != 0) {
            rig->problem = "needs pocketsphinx-testdata and sox";
            return rig;
        }
        rig->home = rig->work / "home";
        rig->historyCount = numberFromEnvironment("QUILLOTTE_BENCH_HISTORY", 10'000);
        if (!writeHistory(rig->home / "data", rig->historyCount)) {
            rig->problem = "the history could not be written";
            return rig;
        }
        if (rig->wayland) {
            rig->portal = testing::ShortcutsPortalProcess::start();
            if (!rig->portal) rig->problem = "the shortcuts portal did not start";
        } else {
            rig->desktop = testing::X11TestDesktop::connect();
            if (rig->desktop) rig->openbox = testing::OpenboxProcess::start(rig->desktop->display());
            if (!rig->openbox) rig->problem = "openbox did not come up";
        }
        rig->access = platform::AtspiTextFieldAccess::create();
        if (!rig->access) rig->problem = "no accessibility bus";
        return rig;
    }
};

// An editor started for one run, ended (by its process id) when this goes.
class Editor {
public:
    static std::unique_ptr<Editor> start(const std::string& program, const fs::path& config, bool wayland) {
        fs::create_directories(config);
        // The editor keeps its settings, its autosaves and its caches in the
        // run's folder, not in the user's home.
        std::vector<std::string> arguments{
            "env", "XDG_CONFIG_HOME=" + config.string(), "XDG_DATA_HOME=" + (config / "data").string(),
            "XDG_CACHE_HOME=" + (config / "cache").string(), "XDG_STATE_HOME=" + (config / "state").string()};
        // FeatherPad is a Qt 5 program, which takes X11 unless told.
        if (wayland) arguments.push_back("QT_QPA_PLATFORM=wayland");
        arguments.push_back(program);
        arguments.push_back(program == "featherpad" ? "--standalone" : "--disable-server");
        std::vector<char*> argv;
        for (auto& argument : arguments) argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, "env", nullptr, nullptr, argv.data(), environ) != 0) return nullptr;
        return std::unique_ptr<Editor>(new Editor(pid));
    }
    ~Editor() {
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
    }

private:
    explicit Editor(pid_t pid) : pid_(pid) {}
    pid_t pid_;
};

void ProgramLatency(benchmark::State& state, const char* editorProgram, const char* road) {
    Rig& rig = Rig::shared();
    if (!rig.problem.empty()) {
        state.SkipWithError(rig.problem.c_str());
        return;
    }
    if (std::system(("command -v " + std::string(editorProgram) + " >/dev/null").c_str()) != 0) {
        state.SkipWithError(("needs " + std::string(editorProgram)).c_str());
        return;
    }
    const int dictations = numberFromEnvironment("QUILLOTTE_BENCH_DICTATIONS", 50);

    // The main window open on Home, set-up done, the year kept, and the
    // road chosen.
    fs::create_directories(rig.home / "config");
    std::string values = R"("dictation.onboarding.completed": {"bool": true}, )"
                         R"("dictation.presentation.mode": {"string": "dockWindow"}, )"
                         R"("dictation.history.retention": {"string": "forever"})";
    if (*road) values += std::string(R"(, "dictation.insertion.defaultStrategy": {"string": ")") + road + "\"}";
    std::ofstream(rig.home / "config" / "defaults.json") << R"({"version": 1, "values": {)" << values << "}}";

    testing::AppProcess::Options options;
    options.home = rig.home;
    if (const char* program = std::getenv("QUILLOTTE_BENCH_PROGRAM")) testing::AppProcess::useProgram(program);
    auto app = testing::AppProcess::start(options);
    if (!app || !app->waitForLog("tap running, trigger", std::chrono::seconds(60)) ||
        !app->waitForLog("the history holds ", std::chrono::seconds(60))) {
        if (app) std::fprintf(stderr, "--- the program's log ---\n%s--- end ---\n", app->log().c_str());
        state.SkipWithError("the program did not come up");
        return;
    }
    {
        const std::string log = app->log();
        const auto at = log.find("the history holds ");
        const long held = std::atol(log.c_str() + at + std::strlen("the history holds "));
        if (held < rig.historyCount) {
            state.SkipWithError(("the history holds only " + std::to_string(held) + " dictations").c_str());
            return;
        }
    }
    if (rig.wayland && !rig.portal->waitUntilBound()) {
        state.SkipWithError("the program never bound the portal's shortcut");
        return;
    }
    // The editor after the program's window, so that the editor has the
    // focus, as when a user goes back to their writing.
    auto editor = Editor::start(editorProgram, rig.work / (std::string(editorProgram) + "-config"), rig.wayland);
    std::unique_ptr<platform::FocusedTextField> field;
    const bool focused = editor && testing::eventually(
                                       [&] {
                                           field = rig.access->focusedField();
                                           return field && field->value() == std::string();
                                       },
                                       std::chrono::seconds(30));
    if (!focused) {
        state.SkipWithError("the editor's text never had the focus");
        return;
    }

    const testing::DesktopMicrophone microphone;
    std::vector<double> spans;
    std::vector<std::string> wrong;
    // -1 when the first was heard wrong.
    double first = -1;
    double processorBefore = 0, mainThreadBefore = 0, residentFirst = 0;
    std::map<std::string, double> threadsBefore;
    for (auto _ : state) {
        for (int i = 0; i < dictations; ++i) {
            // An empty editor each time, so the text it should hold is known
            // whole.
            if (const std::optional<std::string> now = field->value(); now && !now->empty()) {
                const platform::TextRange all{0, std::int64_t(now->size())};
                if (!field->select(all) || !field->replaceSelection("", *now, all) ||
                    !testing::eventually([&] { return field->value() == std::string(); })) {
                    state.SkipWithError("the editor could not be emptied");
                    return;
                }
            }
            const std::size_t sessions = app->countInLog("signpost end \"session\"");
            const std::size_t captures = app->countInLog("capture begins");
            rig.holdTrigger();
            microphone.queue(rig.recording);
            if (!app->waitForCount("capture begins", captures + 1) || !microphone.waitUntilPlayed(rig.recording)) {
                rig.releaseTrigger();
                state.SkipWithError("the dictation never listened");
                return;
            }
            const std::int64_t keyUp = uptimeNanoseconds();
            rig.releaseTrigger();
            // Read from outside until the editor holds exactly the sentence;
            // a dictation heard wrong is counted, shown and left out of the
            // times once its session has ended.
            std::int64_t inEditor = 0;
            std::optional<std::string> seen;
            std::optional<std::int64_t> endedAt;
            for (int look = 0; uptimeNanoseconds() < keyUp + 20'000'000'000; ++look) {
                seen = field->value();
                if (seen == sentence) {
                    inEditor = uptimeNanoseconds();
                    break;
                }
                if (look % 100 == 99 && !endedAt && app->countInLog("signpost end \"session\"") > sessions)
                    endedAt = uptimeNanoseconds();
                if (endedAt && uptimeNanoseconds() > *endedAt + 1'000'000'000) break;
                std::this_thread::sleep_for(std::chrono::microseconds(300));
            }
            if (!app->waitForCount("signpost end \"session\"", sessions + 1)) {
                state.SkipWithError("the session never ended");
                return;
            }
            if (inEditor) {
                spans.push_back(double(inEditor - keyUp) / 1e6);
                if (i == 0) first = spans.back();
            } else {
                wrong.push_back(seen.value_or("<nothing>"));
                std::fprintf(stderr, "%s holds \"%s\", not \"%s\"\n", editorProgram, seen ? seen->c_str() : "<nothing>",
                             sentence.c_str());
            }
            if (i == 0) {
                processorBefore = processorSeconds(app->pid());
                mainThreadBefore = mainThreadProcessorSeconds(app->pid());
                threadsBefore = processorSecondsByThread(app->pid());
                residentFirst = residentMegabytes(app->pid());
            }
            // Resident memory along a long run, to see whether it levels off.
            if (const int done = i + 1; done == 25 || done == 100 || done == 250 || done % 500 == 0)
                std::fprintf(stderr, "%s, %s road: %.1f MB resident after %d dictations\n", editorProgram,
                             *road ? road : "the default", residentMegabytes(app->pid()), done);
        }
    }
    if (spans.empty()) {
        state.SkipWithError("no dictation gave exactly the sentence");
        return;
    }
    const double processorPerDictation =
        dictations > 1 ? (processorSeconds(app->pid()) - processorBefore) / double(dictations - 1) : 0;
    const double mainThreadPerDictation =
        dictations > 1 ? (mainThreadProcessorSeconds(app->pid()) - mainThreadBefore) / double(dictations - 1) : 0;
    const double residentLast = residentMegabytes(app->pid());
    // Where the processor time went, by thread, busiest first.
    std::vector<std::pair<double, std::string>> threads;
    for (const auto& [name, seconds] : processorSecondsByThread(app->pid()))
        if (dictations > 1) threads.emplace_back((seconds - threadsBefore[name]) / double(dictations - 1), name);
    std::sort(threads.rbegin(), threads.rend());
    std::string byThread;
    for (std::size_t t = 0; t < threads.size() && t < 8; ++t)
        if (threads[t].first > 0)
            byThread += (byThread.empty() ? "" : ", ") + threads[t].second + " " +
                        std::to_string(int(threads[t].first * 1000 + 0.5)) + " ms";
    std::string each;
    for (double v : spans) each += (each.empty() ? "" : " ") + std::to_string(int(v + 0.5));
    std::fprintf(stderr, "%s, %s, %s road: key-up to text in ms, in order: %s; %zu heard wrong (load %s)\n",
                 rig.wayland ? "sway" : "X11", editorProgram, *road ? road : "the default", each.c_str(), wrong.size(),
                 loadAverage().c_str());
    state.counters["keyup_to_text_p50_ms"] = percentile(spans, 0.5);
    state.counters["keyup_to_text_p95_ms"] = percentile(spans, 0.95);
    state.counters["keyup_to_text_first_ms"] = first;
    state.counters["dictations"] = double(spans.size());
    state.counters["heard_wrong"] = double(wrong.size());
    state.counters["history_dictations"] = double(rig.historyCount);
    std::fprintf(stderr, "processor time per dictation by thread: %s\n", byThread.c_str());
    state.counters["cpu_s_per_dictation"] = processorPerDictation;
    state.counters["main_thread_cpu_s_per_dictation"] = mainThreadPerDictation;
    state.counters["rss_first_mb"] = residentFirst;
    state.counters["rss_last_mb"] = residentLast;
    app->terminate();
    if (const char* keep = std::getenv("QUILLOTTE_BENCH_LOG")) std::ofstream(keep, std::ios::app) << app->log();
}

BENCHMARK_CAPTURE(ProgramLatency, Mousepad_Default, "mousepad", "")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(ProgramLatency, Mousepad_Paste, "mousepad", "paste")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(ProgramLatency, Mousepad_Typed, "mousepad", "typedUnicode")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(ProgramLatency, Mousepad_Accessibility, "mousepad", "accessibilityWrite")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(ProgramLatency, FeatherPad_Default, "featherpad", "")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(ProgramLatency, FeatherPad_Paste, "featherpad", "paste")->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(ProgramLatency, FeatherPad_Typed, "featherpad", "typedUnicode")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(ProgramLatency, FeatherPad_Accessibility, "featherpad", "accessibilityWrite")
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
