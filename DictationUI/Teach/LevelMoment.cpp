#include "DictationUI/Teach/LevelMoment.h"

#include "DictationCore/Concurrency/Sleep.h"

namespace quillotte {

std::shared_ptr<LevelMoment> LevelMoment::make(ContinuousClock& clock) {
    return std::shared_ptr<LevelMoment>(new LevelMoment(clock));
}

Task<void> LevelMoment::play(bool withoutBurst) { return run(shared_from_this(), withoutBurst); }

Task<void> LevelMoment::run(std::shared_ptr<LevelMoment> self, bool withoutBurst) {
    // A cancelled sleep is no reason to stop: the card still has to come.
    self->beat.set(Beat::tileTurned);
    if (withoutBurst) {
        self->burstAmount.set(0);
        self->guideIsCelebrating.set(true);
        self->beat.set(Beat::segment);
        tl::expected<void, Cancelled> slept = co_await sleep(self->clock_, milliseconds(1050));
        (void)slept;
    } else {
        tl::expected<void, Cancelled> slept = co_await sleep(self->clock_, milliseconds(200));
        self->beat.set(Beat::burst);
        self->burstAmount.set(1);
        slept = co_await sleep(self->clock_, milliseconds(50));
        self->guideIsCelebrating.set(true);
        slept = co_await sleep(self->clock_, milliseconds(50));
        self->beat.set(Beat::tick);
        slept = co_await sleep(self->clock_, milliseconds(100));
        self->beat.set(Beat::segment);
        slept = co_await sleep(self->clock_, milliseconds(50));
        self->burstAmount.set(0);
        slept = co_await sleep(self->clock_, milliseconds(600));
        (void)slept;
    }
    self->showsCard.set(true);
    self->beat.set(Beat::cardArrived);
}

} // namespace quillotte
