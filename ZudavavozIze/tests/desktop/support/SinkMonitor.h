#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include <sys/types.h>

namespace quillotte::testing {

// A child process with one end of a pipe to it: its standard output to
// read, or its standard input to write. Killed and reaped when destroyed.
class PipedProcess {
public:
    enum class Direction { readOutput, writeInput };
    PipedProcess(const std::vector<std::string>& arguments, Direction direction);
    ~PipedProcess();
    PipedProcess(const PipedProcess&) = delete;
    PipedProcess& operator=(const PipedProcess&) = delete;
    FILE* stream() const { return stream_; }
    void stop();

private:
    pid_t pid_ = -1;
    FILE* stream_ = nullptr;
};

// Records the test desktop's null sink through its monitor ("parec -d
// test_out.monitor", 16 kHz mono) on a thread of its own and keeps the RMS
// level of every 50 ms block heard.
class SinkMonitor {
public:
    SinkMonitor();
    ~SinkMonitor();
    SinkMonitor(const SinkMonitor&) = delete;
    SinkMonitor& operator=(const SinkMonitor&) = delete;

    // Whether the recording runs (parec started and delivered a block).
    bool recording() const { return started_; }
    std::size_t blocksHeard() const;
    // The mean RMS of the `count` blocks heard after the next `skip` ones;
    // -1 when the recording ends or `timeout` passes first.
    double meanLevel(std::size_t skip, std::size_t count, std::chrono::seconds timeout = std::chrono::seconds(10));
    // The loudest block heard while `during` runs and up to `timeout` after,
    // stopping early at the first block louder than `enough`.
    double loudestDuring(const std::function<void()>& during, double enough, std::chrono::seconds timeout);

private:
    void readBlocks();

    PipedProcess recorder_;
    bool started_ = false;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<double> levels_;
    bool ended_ = false;
    std::thread reader_;
};

// Plays a continuous sine tone into the null sink from another PulseAudio
// client ("pacat"), as another application would, until destroyed.
class TonePlayer {
public:
    explicit TonePlayer(double frequency = 440, double amplitude = 0.5);
    ~TonePlayer();
    TonePlayer(const TonePlayer&) = delete;
    TonePlayer& operator=(const TonePlayer&) = delete;
    bool playing() const { return player_.stream() != nullptr; }

private:
    PipedProcess player_;
    std::atomic<bool> stopping_{false};
    std::thread writer_;
};

} // namespace quillotte::testing
