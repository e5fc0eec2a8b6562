/*
 * Listens to the test sound sink and plays tones into it through child processes joined by pipes.
 * A recorder thread turns incoming samples into one level per block, and the measuring methods
 * poll that growing list under a mutex. Both classes with a thread shut down in the same order:
 * set the flag, join the thread, then stop the child.
 */
#include "ZudavavozIze/tests/desktop/support/SinkMonitor.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace quillotte::testing {

namespace {
constexpr std::size_t kBlock = 800; // 50 ms at 16 kHz
}

// On failure stream() stays null, which is what the owners test before they start a thread.
PipedProcess::PipedProcess(const std::vector<std::string>& arguments, Direction direction) {
    int ends[2];
    if (pipe(ends) != 0) return;
    const bool reading = direction == Direction::readOutput;
    const int ours = reading ? ends[0] : ends[1];
    const int theirs = reading ? ends[1] : ends[0];
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, theirs, reading ? STDOUT_FILENO : STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, ours);
    // The child keeps only the copy on its standard stream.
    posix_spawn_file_actions_addclose(&actions, theirs);
    std::vector<char*> argv;
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int spawned = posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Our copy of the child's end must go: while it is open, reading would never reach the end of
    // the stream after the child exits, and writing would never fail.
    close(theirs);
    if (spawned != 0) {
        // A failed spawn may leave pid_ unspecified. stop() signals only a positive id, because
        // kill with -1 would reach every process the user may signal.
        pid_ = -1;
        close(ours);
        return;
    }
    stream_ = fdopen(ours, reading ? "r" : "w");
}

PipedProcess::~PipedProcess() { stop(); }

// May be called again, as the destructor does after an explicit stop. A thread using the stream
// must be joined first, since the stream is closed here.
void PipedProcess::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    if (stream_) {
        std::fclose(stream_);
        stream_ = nullptr;
    }
}

SinkMonitor::SinkMonitor()
    : recorder_({"parec", "-d", "test_out.monitor", "--raw", "--format=s16le", "--rate=16000", "--channels=1",
                 "--latency-msec=20"},
                PipedProcess::Direction::readOutput) {
    if (!recorder_.stream()) return;
    // The stream has started once its first block arrives.
    std::int16_t block[kBlock];
    // This first block only proves that sound flows; it is not added to levels_.
    if (std::fread(block, sizeof block[0], kBlock, recorder_.stream()) != kBlock) return;
    started_ = true;
    reader_ = std::thread([this] { readBlocks(); });
}

SinkMonitor::~SinkMonitor() {
    stopping_ = true;
    // The recorder must still be running here, because the thread may be blocked in fread until
    // the next block.
    if (reader_.joinable()) reader_.join(); // parec delivers a block every 50 ms
    recorder_.stop();
}

void SinkMonitor::readBlocks() {
    std::int16_t block[kBlock];
    while (!stopping_ && std::fread(block, sizeof block[0], kBlock, recorder_.stream()) == kBlock) {
        double sum = 0;
        // Samples are scaled to -1..1, so a constant 16384 gives a level of 0.5 and a sine of
        // amplitude 0.5 about 0.35.
        for (const std::int16_t s : block) sum += (s / 32768.0) * (s / 32768.0);
        std::lock_guard lock(mutex_);
        levels_.push_back(std::sqrt(sum / kBlock));
    }
    std::lock_guard lock(mutex_);
    ended_ = true;
}

std::size_t SinkMonitor::blocksHeard() const {
    std::lock_guard lock(mutex_);
    return levels_.size();
}

double SinkMonitor::meanLevel(std::size_t skip, std::size_t count, std::chrono::seconds timeout) {
    if (!started_ || count == 0) return -1;
    // With 40 blocks heard, skip 2 and count 10, this waits for 52 levels and averages indices 42
    // to 51, about 0.6 s of sound.
    const std::size_t from = blocksHeard() + skip;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard lock(mutex_);
            if (levels_.size() >= from + count) {
                double sum = 0;
                for (std::size_t i = from; i < from + count; ++i) sum += levels_[i];
                return sum / double(count);
            }
            // Checked after the size, so a recording that ended with enough blocks still gives its
            // mean.
            if (ended_) return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

double SinkMonitor::loudestDuring(const std::function<void()>& during, double enough, std::chrono::seconds timeout) {
    // `during` is not run at all in this case.
    if (!started_) return -1;
    // Taken before `during` runs, so that sound heard while it runs counts; the timeout starts
    // only after it returns.
    const std::size_t from = blocksHeard();
    during();
    double loudest = 0;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::size_t next = from;
    while (std::chrono::steady_clock::now() < deadline && loudest <= enough) {
        {
            std::lock_guard lock(mutex_);
            // `next` carries over between rounds, so each level is looked at once.
            for (; next < levels_.size(); ++next) loudest = std::max(loudest, levels_[next]);
            if (ended_) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return loudest;
}

TonePlayer::TonePlayer(double frequency, double amplitude)
    : player_({"pacat", "--playback", "-d", "test_out", "--raw", "--format=s16le", "--rate=16000", "--channels=1",
               "--client-name=quillotte-test-tone", "--latency-msec=50"},
              PipedProcess::Direction::writeInput) {
    if (!player_.stream()) return;
    std::signal(SIGPIPE, SIG_IGN); // a pacat that ends fails the write instead
    writer_ = std::thread([this, frequency, amplitude] {
        std::int16_t block[kBlock];
        // Runs on across blocks, so the sine has no jump in phase where one block meets the next.
        std::uint64_t n = 0;
        // pacat takes the samples at the sink's pace, which paces this loop.
        while (!stopping_) {
            for (auto& s : block) {
                // Amplitude 0.5 peaks at 16383; above 1 the value would no longer fit 16 bits.
                s = static_cast<std::int16_t>(32767 * amplitude *
                                              std::sin(2 * std::numbers::pi * frequency * double(n++) / 16000.0));
            }
            if (std::fwrite(block, sizeof block[0], kBlock, player_.stream()) != kBlock) break;
            std::fflush(player_.stream());
        }
    });
}

TonePlayer::~TonePlayer() {
    stopping_ = true;
    if (writer_.joinable()) writer_.join(); // pacat takes a block every 50 ms
    player_.stop();
}

} // namespace quillotte::testing
