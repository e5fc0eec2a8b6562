#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/Enumeration.h"
#include "DictationUI/Motion/Animation.h"

#include <array>
#include <memory>
#include <optional>

namespace quillotte {

// The celebration of a finished level: a fixed sequence of beats with
// sleeps between them that grows and fades the burst behind the tile, lets
// the guide celebrate and finally asks for the level-complete card. The
// page animates the burst towards `burstAmount` along `burstMotion()`.
// Main thread; a moment serves one celebration.
class LevelMoment : public std::enable_shared_from_this<LevelMoment> {
public:
    enum class Beat { waiting, tileTurned, burst, tick, segment, cardArrived };

    static std::shared_ptr<LevelMoment> make(ContinuousClock& clock);

    Observable<Beat> beat{Beat::waiting};
    Observable<double> burstAmount{0};
    Observable<bool> guideIsCelebrating{false};
    Observable<bool> showsCard{false};

    // About 1.05 s from start to the card; a cancelled sleep goes on at once.
    Task<void> play(bool withoutBurst);

    // How the burst moves to the latest `burstAmount`: the gentle spring as
    // it grows, an ease-in of 0.4 s as it fades; none: it stands there at
    // once. Set before the amount, so an observer of the amount reads it.
    const std::optional<Animation>& burstMotion() const { return burstMotion_; }

private:
    explicit LevelMoment(ContinuousClock& clock) : clock_(clock) {}
    static Task<void> run(std::shared_ptr<LevelMoment> self, bool withoutBurst);
    ContinuousClock& clock_;
    std::optional<Animation> burstMotion_;
};

template <>
struct EnumTable<LevelMoment::Beat> {
    using E = LevelMoment::Beat;
    static constexpr std::array entries{EnumEntry{E::waiting, "waiting"}, EnumEntry{E::tileTurned, "tileTurned"},
                                        EnumEntry{E::burst, "burst"},     EnumEntry{E::tick, "tick"},
                                        EnumEntry{E::segment, "segment"}, EnumEntry{E::cardArrived, "cardArrived"}};
};

} // namespace quillotte
