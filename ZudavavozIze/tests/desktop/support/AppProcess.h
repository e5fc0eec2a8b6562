#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace quillotte::testing {

// The quillotte program started as a user would start it, as a child
// process with a home of its own (QUILLOTTE_HOME) and its log on standard
// error, which goes to a file the test reads. Ended with SIGTERM (then
// SIGKILL) when the object goes.
class AppProcess {
public:
    struct Options {
        std::vector<std::string> arguments;
        // Set (a value) or removed (none) in the child's environment.
        std::map<std::string, std::optional<std::string>> environment;
        // Shared by several starts (the single-instance test); a new folder
        // when empty.
        std::filesystem::path home;
        // A new home starts with set-up done, so the set-up window stays
        // away; false starts as a new user does.
        bool setupCompleted = true;
    };

    // Starts another build of the program from now on (a benchmark's
    // "before"); this build's when empty.
    static void useProgram(std::filesystem::path program);

    // Fails the calling test (and returns null) when it cannot be started.
    static std::unique_ptr<AppProcess> start(Options options);
    // The same, with standard output written to `standardOutput`.
    static std::unique_ptr<AppProcess> start(Options options, const std::filesystem::path& standardOutput);
    ~AppProcess();

    pid_t pid() const { return pid_; }
    const std::filesystem::path& home() const { return home_; }
    std::string log() const;
    // Waits until the log holds `text`; false after `timeout`.
    bool waitForLog(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
    // How many times the log holds `text` so far.
    std::size_t countInLog(const std::string& text) const;
    // Waits until the log holds `text` at least `count` times; false after `timeout`.
    bool waitForCount(const std::string& text, std::size_t count,
                      std::chrono::milliseconds timeout = std::chrono::seconds(30)) const;
    // Dictations whose microphone has given its first buffer so far.
    std::size_t dictationsHearing() const { return countInLog(firstBufferLine); }
    // Waits until more than `before` dictations' microphones have given their
    // first buffer: a recording played before that loses its first words.
    bool waitUntilHearing(std::size_t before, std::chrono::milliseconds timeout = std::chrono::seconds(30)) const {
        return waitForCount(firstBufferLine, before + 1, timeout);
    }
    // The exit status once it has ended by itself within `timeout`.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // SIGTERM, and its exit status (none when it had to be killed).
    std::optional<int> terminate(std::chrono::milliseconds timeout = std::chrono::seconds(10));

private:
    static constexpr const char* firstBufferLine = "signpost end \"keyDownToFirstBuffer\"";
    AppProcess(pid_t pid, std::filesystem::path home, std::filesystem::path logFile, bool ownsHome)
        : pid_(pid), home_(std::move(home)), logFile_(std::move(logFile)), ownsHome_(ownsHome) {}

    pid_t pid_;
    std::filesystem::path home_;
    std::filesystem::path logFile_;
    bool ownsHome_;
    bool ended_ = false;
};

// Copies `wav` with `seconds` of silence added at its end (the moment of
// quiet a speaker leaves before letting go), into `folder`.
std::optional<std::filesystem::path> paddedRecording(const std::filesystem::path& wav, const std::filesystem::path& folder,
                                                     double seconds);

// Every file and folder under `root` that another user of the computer
// could read, write or enter (a group or other right), with its mode.
std::vector<std::string> openToOthers(const std::filesystem::path& root);

// A test microphone of scripts/with-desktop.sh: a WAV moved into
// "<dir>/queue/" is played at real time, then moved to "<dir>/played/".
class DesktopMicrophone {
public:
    // QUILLOTTE_TEST_MIC_DIR, the default source's feeder.
    DesktopMicrophone();
    // The feeder named by another variable (QUILLOTTE_TEST_MIC48_DIR).
    explicit DesktopMicrophone(const char* variable);
    void queue(const std::filesystem::path& wav) const;
    bool waitUntilPlayed(const std::filesystem::path& wav, std::chrono::seconds limit = std::chrono::seconds(60)) const;
    // The same without waiting: whether it has been played by now.
    bool hasPlayed(const std::filesystem::path& wav) const;

private:
    std::filesystem::path dir_;
};

} // namespace quillotte::testing
