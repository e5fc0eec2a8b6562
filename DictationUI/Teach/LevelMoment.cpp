#include "DictationUI/Teach/LevelMoment.h"

#include "DictationCore/Concurrency/Sleep.h"
#include "DictationUI/Design/DesignConstants.h"
#include "DictationUI/Motion/PillMotion.h"

namespace quillotte {

namespace {
// A wait of the celebration, in whole milliseconds as its steps are timed.
constexpr Duration celebrationWait(double seconds) {
    return milliseconds(static_cast<std::int64_t>(seconds * 1000 + 0.5));
}
} // namespace

std::shared_ptr<LevelMoment> LevelMoment::make(ContinuousClock& clock) {
    return std::shared_ptr<LevelMoment>(new LevelMoment(clock));
}

Task<void> LevelMoment::play(bool withoutBurst) { return run(shared_from_this(), withoutBurst); }

Task<void> LevelMoment::run(std::shared_ptr<LevelMoment> self, bool withoutBurst) {
    // A cancelled sleep is no reason to stop: the card still has to come.
    self->beat.set(Beat::tileTurned);
    if (withoutBurst) {
        self->burstMotion_.reset();
        self->burstAmount.set(0);
        self->guideIsCelebrating.set(true);
        self->beat.set(Beat::segment);
        tl::expected<void, Cancelled> slept = co_await sleep(self->clock_, celebrationWait(Celebration::cardDelay));
        (void)slept;
    } else {
        tl::expected<void, Cancelled> slept = co_await sleep(self->clock_, celebrationWait(Celebration::firstBeatWait));
        self->beat.set(Beat::burst);
        self->burstMotion_ = PillMotion::gentleSpring;
        self->burstAmount.set(1);
        slept = co_await sleep(self->clock_, celebrationWait(Celebration::burstStepShort));
        self->guideIsCelebrating.set(true);
        slept = co_await sleep(self->clock_, celebrationWait(Celebration::burstStepShort));
        self->beat.set(Beat::tick);
        slept = co_await sleep(self->clock_, celebrationWait(Celebration::burstStepLong));
        self->beat.set(Beat::segment);
        slept = co_await sleep(self->clock_, celebrationWait(Celebration::burstStepShort));
        self->burstMotion_ = Celebration::settle;
        self->burstAmount.set(0);
        // The closing beat settles, then the rest of its second passes.
        slept = co_await sleep(self->clock_, celebrationWait(Celebration::beatLength - Celebration::settle.duration));
        (void)slept;
    }
    self->showsCard.set(true);
    self->beat.set(Beat::cardArrived);
}

} // namespace quillotte
