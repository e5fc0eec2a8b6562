#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/UptimeClock.h"
#include "DictationCore/Concurrency/WallClock.h"

#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace quillotte {

// The continuous clock of tests: it moves only when told; due timers are
// posted by fireDue(). Thread-safe.
class ManualContinuousClock final : public ContinuousClock {
public:
    explicit ManualContinuousClock(Instant start) : now_(start) {}

    Instant now() const override;
    TimerId scheduleAt(Instant deadline, Executor& executor, Job fire) override;
    void cancelTimer(TimerId id) override;

    void set(Instant now);
    std::optional<Instant> nextDeadline() const;
    // Posts every timer due at now, in deadline order (ties in schedule order).
    void fireDue();
    std::size_t pendingTimerCount() const;

private:
    struct Timer {
        Executor* executor;
        Job fire;
    };
    using Key = std::pair<Instant, std::uint64_t>;
    struct KeyLess {
        bool operator()(const Key& a, const Key& b) const {
            if (a.first != b.first) return a.first < b.first;
            return a.second < b.second;
        }
    };
    mutable std::mutex mutex_;
    Instant now_;
    std::uint64_t nextId_ = 1;
    std::map<Key, Timer, KeyLess> timers_;
};

class ManualUptimeClock final : public UptimeClock {
public:
    explicit ManualUptimeClock(MonotonicTime start) : now_(start) {}
    MonotonicTime now() const override;
    void set(MonotonicTime now);

private:
    mutable std::mutex mutex_;
    MonotonicTime now_;
};

class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(TimePoint start) : now_(start) {}
    TimePoint now() const override;
    void set(TimePoint now);

private:
    mutable std::mutex mutex_;
    TimePoint now_;
};

// The three clocks of a ManualScheduler. They start at arbitrary non-zero
// points; `advance` and `suspend` on the scheduler move them.
struct ManualClocks {
    ManualContinuousClock continuous{Instant{seconds(1000)}};
    ManualUptimeClock uptime{MonotonicTime{1'000'000'000'000}};
    // 2024-01-01T00:00:00Z
    ManualWallClock wall{WallClock::TimePoint(std::chrono::seconds(1'704'067'200))};
};

} // namespace quillotte
