#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace quillotte {

// A two-component vector or offset, dx then dy.
struct GuideVector {
    double dx = 0;
    double dy = 0;
    friend constexpr bool operator==(const GuideVector&, const GuideVector&) = default;
};

// Half an hour of the guide's blinks and glances, decided in advance from a
// seed: the same seed always gives the same lists, so guides with the same
// seed blink together. Numbers come from SplitMix64 seeded with the seed,
// blinks drawn first, then glances. A plain value, made once per seed.
struct GuideSchedule {
    static constexpr double horizon = 1800;

    enum class BlinkStep { half, closed };

    struct Saccade {
        double start = 0;
        GuideVector direction;
        friend constexpr bool operator==(const Saccade&, const Saccade&) = default;
    };

    std::vector<double> blinkStarts;
    std::vector<Saccade> saccades;

    explicit GuideSchedule(std::uint64_t seed);

    // The lids during a blink: half closed from 0.06 s, closed from 0.12 s,
    // half again from 0.165 s, open from 0.21 s; none outside a blink.
    std::optional<BlinkStep> blinkStep(double seconds) const;
    // The glance direction weighted by the glance's progress (in over 0.06 s,
    // held 0.4 s, back over 0.25 s); (0, 0) outside a glance.
    GuideVector saccadeOffset(double seconds) const;

    // The generator: state += 0x9E3779B97F4A7C15, then the SplitMix64 mix.
    struct SplitMix64 {
        std::uint64_t state;
        std::uint64_t next();
        // The draw shifted right by 11 bits times 2^-53: [0, 1).
        double uniform();
    };

    friend bool operator==(const GuideSchedule&, const GuideSchedule&) = default;
};

// The moment a guide is drawn at: the time within the schedule's half hour,
// the gaze the caller asked for (a unit point; 0.5, 0.5 is straight ahead)
// and whether the guide stands still (no blinks, no glances).
struct GuideClock {
    struct UnitPoint {
        double x = 0.5;
        double y = 0.5;
        friend constexpr bool operator==(const UnitPoint&, const UnitPoint&) = default;
    };

    double seconds = 0;
    const GuideSchedule* schedule = nullptr;
    std::optional<UnitPoint> gaze;
    bool isStill = false;

    // No step while still.
    std::optional<GuideSchedule::BlinkStep> blinkStep() const;
    // The offset of both irises in canvas points: the gaze (up to 0.9 across
    // and 0.6 up or down) plus the glance (up to 0.3), clamped to those bounds;
    // (0, 0) while still.
    GuideVector eyeOffset() const;

    // The clock's time for a wall-clock instant: seconds since 2001-01-01
    // taken modulo the half hour.
    static double secondsFor(double secondsSinceReferenceDate);

    friend bool operator==(const GuideClock& a, const GuideClock& b) {
        return a.seconds == b.seconds && a.gaze == b.gaze && a.isStill == b.isStill &&
               (a.schedule == b.schedule || (a.schedule && b.schedule && *a.schedule == *b.schedule));
    }
};

// The schedules by seed, each built once per process (guarded by a lock: a
// frame of several guides may ask at once).
const GuideSchedule& sharedGuideSchedule(std::uint64_t seed);

} // namespace quillotte
