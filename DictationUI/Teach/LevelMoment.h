#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/Observable.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <memory>

namespace quillotte {

// The celebration of a finished level: a fixed sequence of beats with
// sleeps between them that grows and fades the burst behind the tile, lets
// the guide celebrate and finally asks for the level-complete card. The
// page animates the burst towards `burstAmount`. Main thread; a moment
// serves one celebration.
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

private:
    explicit LevelMoment(ContinuousClock& clock) : clock_(clock) {}
    static Task<void> run(std::shared_ptr<LevelMoment> self, bool withoutBurst);
    ContinuousClock& clock_;
};

template <>
struct EnumTable<LevelMoment::Beat> {
    using E = LevelMoment::Beat;
    static constexpr std::array entries{EnumEntry{E::waiting, "waiting"}, EnumEntry{E::tileTurned, "tileTurned"},
                                        EnumEntry{E::burst, "burst"},     EnumEntry{E::tick, "tick"},
                                        EnumEntry{E::segment, "segment"}, EnumEntry{E::cardArrived, "cardArrived"}};
};

} // namespace quillotte
