/*
 * Splits the work in two: flash does the checks and gathers the screen geometry, then starts
 * lookUp as a detached coroutine. lookUp waits for the bounds on the blocking pool and returns to
 * the main executor to draw.
 */
#include "ZudavavozIze/Underline/CaretUnderlineCoordinator.h"

#include "DictationCore/Apps/InsertionDenyList.h"
#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/RunBlocking.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Text/Utf16.h"
#include "DictationUI/Motion/PillMotion.h"

namespace quillotte {

// The private constructor is out of reach for std::make_shared, hence the plain new. Shared
// ownership is required: without it weak_from_this() would be empty and lookUp could never draw.
std::shared_ptr<CaretUnderlineCoordinator> CaretUnderlineCoordinator::make(Dependencies dependencies) {
    return std::shared_ptr<CaretUnderlineCoordinator>(new CaretUnderlineCoordinator(std::move(dependencies)));
}

void CaretUnderlineCoordinator::flash(const std::string& text, InsertionStrategy strategy,
                                      const std::optional<std::string>& bundleIdentifier) {
    const auto length = static_cast<std::int64_t>(utf16Length(text));
    if (reducesMotion()) return;
    if (strategy != InsertionStrategy::accessibilityWrite || length < 1) return;
    if (!bundleIdentifier || InsertionDenyList::contains(*bundleIdentifier)) return;
    if (!d_.workspace) return;
    std::optional<platform::RunningApplication> front = d_.workspace->frontmostApplication();
    // The process identifier comes from the same snapshot as the identifier compared here, so the
    // lookup is aimed at the application that passed the check.
    if (!front || !front->applicationIdentifier || *front->applicationIdentifier != *bundleIdentifier ||
        !front->processIdentifier)
        return;
    const std::vector<UnderlineRect> frames = d_.screenFrames ? d_.screenFrames() : std::vector<UnderlineRect>{};
    if (frames.empty()) return;
    // The primary screen has its origin at (0, 0); else the first stands in.
    UnderlineRect primary = frames.front();
    for (const UnderlineRect& f : frames) {
        if (f.x == 0 && f.y == 0) {
            primary = f;
            break;
        }
    }
    const bool reduceMotion = reducesMotion();
    // The pool and the executor go in as plain pointers, so both must outlive a lookup that is
    // still running.
    spawnDetached(d_.main,
                  lookUp(weak_from_this(), d_.bounds, &d_.blocking, &d_.main, length, *front->processIdentifier,
                         primary.maxY(), frames, reduceMotion),
                  Priority::high);
}

// Static, with parameters taken by value, because the coroutine outlives the call to flash;
// references to its locals would dangle.
Task<void> CaretUnderlineCoordinator::lookUp(std::weak_ptr<CaretUnderlineCoordinator> weak, BoundsReader bounds,
                                             BlockingPool* blocking, MainExecutor* main, std::int64_t length,
                                             std::int32_t pid, double primaryMaxY, std::vector<UnderlineRect> frames,
                                             bool reduceMotion) {
    if (!bounds) co_return;
    auto read = [bounds, length, pid, primaryMaxY, frames](std::stop_token) {
        return bounds(length, pid, primaryMaxY, frames, PillMotion::caretReadBudget);
    };
    std::optional<UnderlineRect> rect = co_await runBlocking(*blocking, std::move(read));
    if (!rect) co_return;
    co_await hop(*main);
    // Locked only after the wait, so a pending lookup does not keep the coordinator alive. If it
    // is gone by now, nothing is drawn.
    auto self = weak.lock();
    if (!self || !self->d_.panel) co_return;
    self->d_.panel->show(reduceMotion, *rect);
}

} // namespace quillotte
