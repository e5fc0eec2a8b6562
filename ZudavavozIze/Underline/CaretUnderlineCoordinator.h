#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Insertion/InsertionStrategy.h"
#include "DictationCore/Support/Duration.h"
#include "Platform/Workspace/Workspace.h"
#include "ZudavavozIze/Underline/UnderlinePanelController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// Flashes a thin line under text that was just written into a field through
// the accessibility interface. Decides on the main executor whether to
// flash (never under Reduce Motion, only for an accessibility write of
// something, never in a deny-listed application or one that is no longer in
// front), has the text's rectangle looked up off the main executor within
// 30 ms, and hands it to the drawing. Nothing is reported or logged: any
// failed condition simply means no flash.
//
// Made once with make(); main executor only.
class CaretUnderlineCoordinator final : public std::enable_shared_from_this<CaretUnderlineCoordinator> {
public:
    // Blocking, any thread: the rectangle of the last `length` UTF-16 units
    // before the caret in the process's focused field, in bottom-left
    // coordinates, or none.
    using BoundsReader = std::function<std::optional<UnderlineRect>(
        std::int64_t length, std::int32_t processIdentifier, double primaryMaxY,
        const std::vector<UnderlineRect>& screenFrames, Duration budget)>;

    struct Dependencies {
        MainExecutor& main;
        BlockingPool& blocking;
        std::shared_ptr<UnderlineDrawing> panel;
        std::shared_ptr<platform::Workspace> workspace;
        BoundsReader bounds;
        // The screens' frames in bottom-left coordinates, in the desktop's order.
        std::function<std::vector<UnderlineRect>()> screenFrames;
        // The desktop's Reduce Motion as it is now (the application's view
        // environment); none: motion stays on.
        std::function<bool()> reduceMotion = nullptr;
    };

    static std::shared_ptr<CaretUnderlineCoordinator> make(Dependencies dependencies);

    // Returns at once; any drawing happens later.
    void flash(const std::string& text, InsertionStrategy strategy, const std::optional<std::string>& bundleIdentifier);

private:
    explicit CaretUnderlineCoordinator(Dependencies dependencies) : d_(std::move(dependencies)) {}
    bool reducesMotion() const { return d_.reduceMotion && d_.reduceMotion(); }
    static Task<void> lookUp(std::weak_ptr<CaretUnderlineCoordinator> weak, BoundsReader bounds, BlockingPool* blocking,
                             MainExecutor* main, std::int64_t length, std::int32_t pid, double primaryMaxY,
                             std::vector<UnderlineRect> frames, bool reduceMotion);

    Dependencies d_;
};

} // namespace quillotte
