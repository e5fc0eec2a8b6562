#pragma once

#include <atomic>
#include <cstdint>

namespace quillotte {

// What of the history writes is still owed to the store: rows being
// recorded now, and whether a row was recorded after the last roll-up
// rebuild that began. The end of the process reads it to finish that work
// before it goes. Thread-safe.
class HistoryWriteTracker {
public:
    void recordStarted() { inFlight_.fetch_add(1); }
    // The store answered; `saved` when the row is in.
    void recordEnded(bool saved) {
        if (saved) recorded_.fetch_add(1);
        inFlight_.fetch_sub(1);
    }
    // A rebuild begins: what it covers, for rebuildEnded.
    std::uint64_t rebuildStarted() const { return recorded_.load(); }
    void rebuildEnded(std::uint64_t covered) {
        std::uint64_t was = rebuilt_.load();
        while (was < covered && !rebuilt_.compare_exchange_weak(was, covered)) {
        }
    }
    // A row is being written, or one was written that no rebuild has taken in.
    bool owesWork() const { return inFlight_.load() > 0 || recorded_.load() > rebuilt_.load(); }

private:
    std::atomic<std::int64_t> inFlight_{0};
    std::atomic<std::uint64_t> recorded_{0};
    std::atomic<std::uint64_t> rebuilt_{0};
};

} // namespace quillotte
