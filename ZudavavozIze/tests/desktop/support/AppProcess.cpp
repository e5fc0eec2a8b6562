/*
 * Runs the program under test as a child process and follows it through its log. start() sends the
 * child's standard error to a file in its home folder, and the log and wait calls read that file
 * afresh at each look, so they work while the child runs and after it ends. ended_ records that
 * the child has been reaped, after which its pid must not be signalled or waited for again. The
 * remaining code passes recordings through a folder's queue and played subfolders, and lists paths
 * whose mode grants rights to group or others.
 */
#include "ZudavavozIze/tests/desktop/support/AppProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace quillotte::testing {

namespace fs = std::filesystem;

namespace {

// Starts from this process's own environment; a change with a value replaces or adds the variable,
// one without a value removes it. Splitting at the first equals sign keeps later ones in the
// value: A=b=c gives A the value b=c.
std::vector<std::string> childEnvironment(const std::map<std::string, std::optional<std::string>>& changes) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos) variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    for (const auto& [name, value] : changes) {
        if (value)
            variables[name] = *value;
        else
            variables.erase(name);
    }
    std::vector<std::string> out;
    for (const auto& [name, value] : variables) out.push_back(name + "=" + value);
    return out;
}

// While this path is empty, start() runs QUILLOTTE_PROGRAM.
fs::path& otherProgram() {
    static fs::path program;
    return program;
}

} // namespace

void AppProcess::useProgram(fs::path program) { otherProgram() = std::move(program); }

std::unique_ptr<AppProcess> AppProcess::start(Options options) { return start(std::move(options), "/dev/null"); }

std::unique_ptr<AppProcess> AppProcess::start(Options options, const fs::path& standardOutput) {
    // Only a home made here is deleted by the destructor. A home given by the caller stays, so
    // another start can find what the earlier one left in it.
    const bool ownsHome = options.home.empty();
    fs::path home = options.home;
    if (ownsHome) {
        char pattern[] = "/tmp/quillotte-app-XXXXXX";
        if (!mkdtemp(pattern)) {
            ADD_FAILURE() << "mkdtemp: " << std::strerror(errno);
            return nullptr;
        }
        home = pattern;
        if (options.setupCompleted) {
            fs::create_directories(home / "config");
            std::ofstream(home / "config" / "defaults.json")
                << R"({"version": 1, "values": {"dictation.onboarding.completed": {"bool": true}}})";
        }
    }
    // The number gives each start its own log, so a second start on the same home does not
    // truncate the first one's.
    static int starts = 0;
    const fs::path logFile = home / ("quillotte-" + std::to_string(++starts) + ".log");
    // emplace leaves an existing entry alone, so the caller's setting wins over these defaults,
    // even an entry without a value, which removes the variable.
    options.environment.emplace("QUILLOTTE_HOME", home.string());
    options.environment.emplace("QUILLOTTE_LOG_STDERR", "1");
    options.environment.emplace("QUILLOTTE_LOG_LEVEL", "info");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, standardOutput.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // argv and envp point into the buffers of program, arguments and environment, so these must
    // stay alive and unchanged until posix_spawn returns.
    std::string program = otherProgram().empty() ? std::string(QUILLOTTE_PROGRAM) : otherProgram().string();
    std::vector<std::string> arguments = options.arguments;
    std::vector<char*> argv{program.data()};
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = childEnvironment(options.environment);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, so strerror gets that and not errno.
    if (spawned != 0) {
        ADD_FAILURE() << "could not start " << program << ": " << std::strerror(spawned);
        return nullptr;
    }
    return std::unique_ptr<AppProcess>(new AppProcess(pid, home, logFile, ownsHome));
}

AppProcess::~AppProcess() {
    // The order matters: ending the child first lets the printed log include its shutdown lines,
    // and the log must be read before the home that may hold it is removed.
    if (!ended_) terminate();
    if (::testing::Test::HasFailure()) {
        std::printf("--- quillotte's log (%s) ---\n%s--- end of log ---\n", logFile_.c_str(), log().c_str());
    }
    if (ownsHome_) {
        std::error_code error;
        fs::remove_all(home_, error);
    }
}

std::string AppProcess::log() const {
    std::ifstream in(logFile_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Searches the log from its start, so text written before the call also counts. The look after the
// loop catches a line written during the last sleep.
bool AppProcess::waitForLog(const std::string& text, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (log().find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return log().find(text) != std::string::npos;
}

std::size_t AppProcess::countInLog(const std::string& text) const {
    const std::string all = log();
    std::size_t count = 0;
    for (auto at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++count;
    return count;
}

// Earlier occurrences count too: to wait for one more, take countInLog() before the action and
// pass that plus one.
bool AppProcess::waitForCount(const std::string& text, std::size_t count, std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (countInLog(text) >= count) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return countInLog(text) >= count;
}

// An end by signal is reported as 128 plus its number, so SIGTERM (15) gives 143. No value means
// either that time ran out or that the child was already reaped.
std::optional<int> AppProcess::waitForExit(std::chrono::milliseconds timeout) {
    if (ended_) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            return 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
}

std::optional<int> AppProcess::terminate(std::chrono::milliseconds timeout) {
    if (ended_) return std::nullopt;
    ::kill(pid_, SIGTERM);
    // No value here means the child outlived the timeout. SIGKILL cannot be caught, so the wait
    // after it may block.
    if (auto status = waitForExit(timeout)) return status;
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    ended_ = true;
    return std::nullopt;
}

std::optional<fs::path> paddedRecording(const fs::path& wav, const fs::path& folder, double seconds) {
    const fs::path out = folder / (wav.stem().string() + "-padded.wav");
    const std::string command = "sox -q '" + wav.string() + "' -r 16000 -c 1 -b 16 '" + out.string() + "' pad 0 " +
                                std::to_string(seconds);
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return out;
}

DesktopMicrophone::DesktopMicrophone() : DesktopMicrophone("QUILLOTTE_TEST_MIC_DIR") {}

DesktopMicrophone::DesktopMicrophone(const char* variable) {
    const char* dir = std::getenv(variable);
    dir_ = dir ? fs::path(dir) : fs::path();
}

void DesktopMicrophone::queue(const fs::path& wav) const {
    // The copy is made outside the queue and then renamed into it, so a reader of the queue does
    // not meet a half-written file.
    const fs::path part = dir_ / (wav.filename().string() + ".part");
    fs::copy_file(wav, part, fs::copy_options::overwrite_existing);
    fs::rename(part, dir_ / "queue" / wav.filename());
}

bool DesktopMicrophone::waitUntilPlayed(const fs::path& wav, std::chrono::seconds limit) const {
    const fs::path played = dir_ / "played" / wav.filename();
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (fs::exists(played)) {
            // Removing the file lets the same recording be queued and waited for again.
            fs::remove(played);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

bool DesktopMicrophone::hasPlayed(const fs::path& wav) const {
    const fs::path played = dir_ / "played" / wav.filename();
    if (!fs::exists(played)) return false;
    fs::remove(played);
    return true;
}

std::vector<std::string> openToOthers(const std::filesystem::path& root) {
    std::vector<std::string> open;
    auto look = [&open](const std::filesystem::path& path) {
        struct stat info {};
        // Links are skipped because their own mode says nothing about the target's. The mask 077
        // keeps the group and other bits: 0644 leaves 044 and is listed, 0600 leaves 0 and is not.
        if (::lstat(path.c_str(), &info) != 0 || S_ISLNK(info.st_mode) || (info.st_mode & 077) == 0) return;
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(info.st_mode & 07777));
        open.push_back(path.string() + " " + mode);
    };
    std::error_code error;
    if (!std::filesystem::exists(root, error)) return open;
    // The iterator yields only what lies below root, so root is looked at separately.
    look(root);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) look(entry.path());
    return open;
}

} // namespace quillotte::testing
