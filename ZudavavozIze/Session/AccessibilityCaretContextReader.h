#pragma once

#include "DictationCore/Concurrency/BlockingPool.h"
#include "DictationCore/Concurrency/ContinuousClock.h"
#include "Platform/Accessibility/AccessibilityElement.h"
#include "Platform/Input/KeyboardAccess.h"
#include "Platform/Workspace/Workspace.h"
#include "ZudavavozIze/Session/CaretContextReading.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// Reads, through the accessibility interface, what lies just before the
// caret in the focused field of the frontmost application: the text (at most
// 200 UTF-16 units ending where the selection begins, within 0.15 s), and
// the screen rectangle under the last characters before the caret (for the
// underline under inserted text). Password fields are never read. Every
// failure gives no result.
//
// The blocking accessibility calls of the text reading run on `blocking`,
// never on the caller's executor. The reader keeps no state of its own.
class AccessibilityCaretContextReader final : public CaretContextReading {
public:
    // The system interfaces the readings call, given here because on Linux
    // they are stand-ins (AT-SPI, X11) with fakes, not process-wide functions.
    struct Dependencies {
        std::shared_ptr<platform::Workspace> workspace;
        std::shared_ptr<platform::Accessibility> accessibility;
        std::shared_ptr<platform::KeyboardAccess> keyboard;
        ContinuousClock& clock;
        BlockingPool& blocking;
    };
    // A rectangle with the origin at the bottom left of the primary screen.
    struct Rect {
        double x = 0, y = 0, width = 0, height = 0;
        friend constexpr bool operator==(const Rect&, const Rect&) = default;
    };

    explicit AccessibilityCaretContextReader(Dependencies dependencies) : d_(std::move(dependencies)) {}

    Task<std::optional<std::string>> caretContext(std::optional<std::string> bundleIdentifier, bool readingForbidden,
                                                  std::optional<InsertionStrategy> insertionOverride) override;

    // Blocking. The text before the caret of the process's focused field.
    std::optional<std::string> readTextBeforeCaret(std::int32_t processIdentifier, Duration timeLimit) const;
    // Blocking, any thread. The rectangle under the last `count` characters
    // before the caret (only its part on the caret's line), in bottom-left
    // coordinates given the screens' frames and the primary screen's height.
    std::optional<Rect> readContext(std::int64_t count, std::int32_t processIdentifier,
                                    const std::vector<Rect>& screenFrames, double primaryScreenHeight,
                                    Duration timeLimit) const;

    static bool isPlausibleRect(const Rect& rect, const std::vector<Rect>& screenFrames);

private:
    Dependencies d_;
};

} // namespace quillotte
