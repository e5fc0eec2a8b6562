#include "Platform/tests/desktop/helpers/support/FieldWindowProcess.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

extern char** environ;

namespace quillotte::testing {

std::unique_ptr<FieldWindowProcess> FieldWindowProcess::start(const std::vector<std::string>& arguments) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return nullptr;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::vector<char*> argv;
    std::string program = QUILLOTTE_TEST_FIELD_WINDOW;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (auto& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    if (spawned != 0) {
        ADD_FAILURE() << "could not start " << program << ": " << std::strerror(spawned);
        close(toChild[1]);
        close(fromChild[0]);
        return nullptr;
    }
    std::unique_ptr<FieldWindowProcess> process(new FieldWindowProcess(pid, toChild[1], 0));

    // Generous: a loaded machine can take seconds to start a Qt program.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string line;
    while (line.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd p{fromChild[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        char buffer[128];
        const ssize_t n = read(fromChild[0], buffer, sizeof buffer);
        if (n <= 0) break;
        line.append(buffer, static_cast<size_t>(n));
    }
    close(fromChild[0]);
    unsigned long long window = 0;
    if (std::sscanf(line.c_str(), "ready %llu", &window) != 1) {
        ADD_FAILURE() << "the field window did not come up, it said: " << line;
        return nullptr;
    }
    process->window_ = static_cast<unsigned long>(window);
    return process;
}

FieldWindowProcess::~FieldWindowProcess() {
    close(input_);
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
