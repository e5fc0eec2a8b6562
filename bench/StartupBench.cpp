// Start-up of the application as a user starts it: the time from starting
// the quillotte program until it is ready to dictate (the trigger watched
// and the speech engine warm, as its log says), then the processor time it
// takes over 5 s of idling and its resident size (and of it the anonymous
// memory: the recogniser's models and search, the heaps). The times when
// the log's first line and the trigger being watched were seen are given
// too. Medians of the starts. Each round starts a new
// process with a home of its own, as a user who has finished setting up
// (a fresh home would open the set-up window and never say it is ready).
// QUILLOTTE_STARTUP_OTHER_PROGRAM=PATH starts another build in turn with it.
// Needs the test desktop:
//   scripts/with-desktop.sh build/bench/quillotte-bench-startup
#include "TestSupport/Files/RunFolder.h"

#include <benchmark/benchmark.h>
#include <tl/expected.hpp>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string readFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// utime + stime of the process, in clock ticks.
long long cpuTicks(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) utime = std::stoll(field);
        if (i == 15) {
            stime = std::stoll(field);
            break;
        }
    }
    return utime + stime;
}

// A "Name:   123 kB" line of the process's status.
long long statusKilobytes(pid_t pid, std::string_view name) {
    std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(name, 0) == 0 && line.size() > name.size() && line[name.size()] == ':')
            return std::stoll(line.substr(name.size() + 1));
    }
    return -1;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One start's figures.
struct Start {
    double readyMs = 0, firstLineMs = 0, triggerMs = 0, idleCpuPercent = 0, rssMib = 0, anonMib = 0;
};

struct Figures {
    std::vector<double> readyMs, firstLineMs, triggerMs, cpuPercent, rssMib, anonMib;
    void add(const Start& s) {
        readyMs.push_back(s.readyMs);
        firstLineMs.push_back(s.firstLineMs);
        triggerMs.push_back(s.triggerMs);
        cpuPercent.push_back(s.idleCpuPercent);
        rssMib.push_back(s.rssMib);
        anonMib.push_back(s.anonMib);
    }
    void report(benchmark::State& state, const std::string& prefix) const {
        state.counters[prefix + "ready_ms"] = median(readyMs);
        state.counters[prefix + "ready_max_ms"] =
            readyMs.empty() ? 0 : *std::max_element(readyMs.begin(), readyMs.end());
        state.counters[prefix + "first_log_ms"] = median(firstLineMs);
        state.counters[prefix + "trigger_ms"] = median(triggerMs);
        state.counters[prefix + "idle_cpu_percent"] = median(cpuPercent);
        state.counters[prefix + "rss_mib"] = median(rssMib);
        state.counters[prefix + "anon_mib"] = median(anonMib);
    }
};

// Starts the program with a home of its own as a user who has finished
// setting up, waits until it is ready, lets it idle and ends it; the
// figures, or what went wrong.
tl::expected<Start, std::string> startOnce(const std::string& program) {
    const fs::path home = quillotte::freshFolder();
    const fs::path log = home / "log";
    fs::create_directories(home / "config");
    std::ofstream(home / "config" / "defaults.json")
        << R"({"version": 1, "values": {"dictation.onboarding.completed": {"bool": true}}})";
    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    environment.push_back("QUILLOTTE_HOME=" + home.string());
    environment.push_back("QUILLOTTE_LOG_STDERR=1");
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    const auto started = Clock::now();
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        fs::remove_all(home);
        return tl::unexpected("could not start " + program);
    }
    std::optional<Clock::time_point> ready, firstLine, trigger;
    bool ended = false;
    while (!ended && Clock::now() - started < std::chrono::seconds(30)) {
        const std::string text = readFile(log);
        if (!firstLine && !text.empty()) firstLine = Clock::now();
        if (!trigger && text.find("tap running") != std::string::npos) trigger = Clock::now();
        if (text.find("tap running") != std::string::npos && text.find("pill notice: Ready.") != std::string::npos) {
            ready = Clock::now();
            break;
        }
        ended = waitpid(pid, nullptr, WNOHANG) == pid;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!ready) {
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        const std::string text = readFile(log);
        fs::remove_all(home);
        return tl::unexpected(
            std::string(ended ? "quillotte ended before it was ready" : "quillotte did not get ready within 30 s") +
            "; its log ends: " + text.substr(text.size() > 600 ? text.size() - 600 : 0));
    }
    // Idle: no dictation, nothing on screen changes.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long long before = cpuTicks(pid);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    const long long after = cpuTicks(pid);
    const auto since = [&](Clock::time_point at) {
        return std::chrono::duration<double, std::milli>(at - started).count();
    };
    Start s;
    s.idleCpuPercent = double(after - before) / double(sysconf(_SC_CLK_TCK)) / 5.0 * 100.0;
    s.rssMib = double(statusKilobytes(pid, "VmRSS")) / 1024.0;
    s.anonMib = double(statusKilobytes(pid, "RssAnon")) / 1024.0;
    s.readyMs = since(*ready);
    s.firstLineMs = since(firstLine.value_or(*ready));
    s.triggerMs = since(trigger.value_or(*ready));
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    fs::remove_all(home);
    return s;
}

void Startup(benchmark::State& state) {
    if (!std::getenv("DISPLAY") || !std::getenv("QUILLOTTE_DESKTOP")) {
        state.SkipWithError("no test desktop: run it inside scripts/with-desktop.sh");
        return;
    }
    // Another build of the program to compare with, started in turn with
    // this one (the order alternating): its figures get the prefix "other_".
    const char* other = std::getenv("QUILLOTTE_STARTUP_OTHER_PROGRAM");
    Figures ours, others;
    int round = 0;
    for (auto _ : state) {
        std::vector<std::pair<std::string, Figures*>> order{{QUILLOTTE_PROGRAM, &ours}};
        if (other && *other) order.emplace(round % 2 ? order.begin() : order.end(), other, &others);
        ++round;
        for (auto& [program, figures] : order) {
            tl::expected<Start, std::string> start = startOnce(program);
            if (!start) {
                state.SkipWithError(start.error().c_str());
                return;
            }
            figures->add(*start);
        }
    }
    ours.report(state, "");
    if (other && *other) {
        others.report(state, "other_");
        state.counters["ready_ratio"] = median(ours.readyMs) / median(others.readyMs);
    }
}
BENCHMARK(Startup)->Iterations(9)->Unit(benchmark::kMillisecond);

} // namespace
