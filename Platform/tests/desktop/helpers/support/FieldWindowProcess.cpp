/*
 * Starts a field window program as a child and talks to it in text lines over two pipes, one to
 * its standard input and one from its standard output. The child first reports "ready" with its
 * window number; after that each request is written as a line, and readLine collects the replies,
 * keeping what it has not used in pending_. State and activity questions carry a running number,
 * so a late reply is not taken for the current one. The buffer and the counter have no lock, so
 * use an object from one thread at a time.
 */
#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace quillotte::testing {

const char* toolkitName(FieldToolkit toolkit) {
    return toolkit == FieldToolkit::qt ? "Qt" : "GTK";
}

std::unique_ptr<FieldWindowProcess> FieldWindowProcess::start(const std::vector<std::string>& arguments,
                                                              FieldToolkit toolkit) {
    int toChild[2], fromChild[2];
    // A window that ended makes the state question fail, not kill the test.
    std::signal(SIGPIPE, SIG_IGN);
    // Close-on-exec: later windows must not hold this one's pipes open.
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copies made by dup2 do not inherit close-on-exec, so the child keeps them as its
    // standard input and output while the pipe ends themselves close.
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::vector<char*> argv;
    std::string program = toolkit == FieldToolkit::qt ? QUILLOTTE_TEST_FIELD_WINDOW : QUILLOTTE_TEST_GTK_FIELD_WINDOW;
    argv.push_back(program.data());
    // argv needs writable pointers, and these point into the copies and program, which must
    // therefore stay unchanged until the spawn is done.
    std::vector<std::string> copies = arguments;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops the child's ends. If it kept the write end of fromChild, the end of the
    // child would never show as end of file in readLine.
    close(toChild[0]);
    close(fromChild[1]);
    if (spawned != 0) {
        ADD_FAILURE() << "could not start " << program << ": " << std::strerror(spawned);
        close(toChild[1]);
        close(fromChild[0]);
        return nullptr;
    }
    // From here the object owns the pid and both pipe ends, so a return on failure below also
    // closes them and reaps the child.
    std::unique_ptr<FieldWindowProcess> process(new FieldWindowProcess(pid, toChild[1], fromChild[0]));

    // Generous: a loaded machine can take seconds to start a Qt program.
    const std::string line = process->readLine(30'000).value_or(process->pending_);
    unsigned long long window = 0;
    if (std::sscanf(line.c_str(), "ready %llu", &window) != 1) {
        ADD_FAILURE() << "the field window did not come up, it said: " << line;
        return nullptr;
    }
    process->window_ = static_cast<unsigned long>(window);
    return process;
}

std::optional<std::string> FieldWindowProcess::readLine(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // One read may bring part of a line or several lines, so a line already buffered is returned
    // without touching the pipe.
    while (pending_.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        pollfd p{output_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return std::nullopt;
        char buffer[256];
        const ssize_t n = read(output_, buffer, sizeof buffer);
        if (n <= 0) return std::nullopt;
        pending_.append(buffer, static_cast<size_t>(n));
    }
    const std::size_t newline = pending_.find('\n');
    std::string line = pending_.substr(0, newline);
    pending_.erase(0, newline + 1);
    return line;
}

bool FieldWindowProcess::ask(const char* question) {
    const std::string line = std::string(question) + " " + std::to_string(++questions_) + "\n";
    return write(input_, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

std::optional<std::string> FieldWindowProcess::answer(const char* question) {
    // Answers to questions given up on come late, before this one's.
    const std::string prefix = std::string(question) + " " + std::to_string(questions_) + " ";
    // With question 7 pending, "state 6 ..." is dropped and "state 7 " matches; the space after
    // the number keeps 1 from matching 12. The five seconds start anew with each line read.
    while (const auto line = readLine(5000))
        if (line->rfind(prefix, 0) == 0) return line->substr(prefix.size());
    return std::nullopt;
}

std::optional<FieldState> FieldWindowProcess::state() {
    if (!ask("state")) return std::nullopt;
    const auto line = answer("state");
    if (!line) return std::nullopt;
    long long start = 0, end = 0, caret = 0;
    char hex[4096] = {};
    if (std::sscanf(line->c_str(), "%lld %lld %lld %4095s", &start, &end, &caret, hex) != 4) return std::nullopt;
    FieldState state{"", start, end, caret};
    // The text comes as two hex digits a byte, so "4869" gives "Hi". An empty text is sent as "-",
    // since the scan above needs a fourth word to succeed.
    if (std::strcmp(hex, "-") != 0) {
        for (std::size_t i = 0; hex[i] && hex[i + 1]; i += 2) {
            const char pair[3] = {hex[i], hex[i + 1], 0};
            state.text += static_cast<char>(std::strtol(pair, nullptr, 16));
        }
    }
    return state;
}

std::optional<FieldActivity> FieldWindowProcess::activity() {
    if (!ask("active")) return std::nullopt;
    const auto line = answer("active");
    if (!line) return std::nullopt;
    if (*line == "1") return FieldActivity::active;
    if (*line == "0") return FieldActivity::inactive;
    if (*line == "changing") return FieldActivity::changing;
    return std::nullopt;
}

bool FieldWindowProcess::churn(int count) {
    const std::string ask = "churn " + std::to_string(count) + "\n";
    if (write(input_, ask.data(), ask.size()) != static_cast<ssize_t>(ask.size())) return false;
    // This reply carries no number; other lines that come before it, such as late answers, are
    // dropped.
    while (const auto line = readLine(20000))
        if (*line == "churned") return true;
    return false;
}

FieldWindowProcess::~FieldWindowProcess() {
    close(input_);
    close(output_);
    // The 0 round sends nothing and gives the child about two seconds (100 times 20 ms) to end by
    // itself after its input closed. SIGTERM and SIGKILL then get as long each.
    for (int signal : {0, SIGTERM, SIGKILL}) {
        if (signal) kill(pid_, signal);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    waitpid(pid_, nullptr, 0);
}

} // namespace quillotte::testing
