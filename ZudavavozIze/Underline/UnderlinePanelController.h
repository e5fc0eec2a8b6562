#pragma once

#include "DictationCore/Concurrency/ContinuousClock.h"
#include "DictationCore/Concurrency/MainExecutor.h"
#include "DictationCore/Concurrency/Task.h"
#include "DictationCore/Concurrency/TaskField.h"
#include "ZudavavozIze/Underline/UnderlineGeometry.h"

#include <functional>
#include <memory>
#include <optional>

namespace quillotte {

// What the flash coordinator asks of the drawing: flash a line under a
// rectangle of text; answers the line drawn, or none.
class UnderlineDrawing {
public:
    virtual ~UnderlineDrawing() = default;
    virtual std::optional<UnderlineRect> show(bool reduceMotion, const UnderlineRect& text) = 0;
};

// The window the line is drawn in: click-through, above other windows,
// never focused. The real one is QtUnderlineWindow.
class UnderlineWindow {
public:
    virtual ~UnderlineWindow() = default;
    // `frame` has its origin at the top left of the primary screen.
    virtual void setFrame(const UnderlineRect& frame) = 0;
    // Shows the window and plays the fade (0.12 s in, 0.18 s held, 0.35 s
    // out), restarting a fade still running.
    virtual void flash() = 0;
    virtual void orderOut() = 0;
};

// Owns the underline's window: places it under the text that just landed,
// plays the flash and hides the window 679 ms later (the whole flash in
// whole milliseconds plus 30). Flashes that follow each other quickly show
// only the newest. Made once with make(); main executor only.
class UnderlinePanelController final : public UnderlineDrawing,
                                       public std::enable_shared_from_this<UnderlinePanelController> {
public:
    struct Dependencies {
        MainExecutor& main;
        ContinuousClock& clock;
        // Builds the window on first use.
        std::function<std::unique_ptr<UnderlineWindow>()> makeWindow;
        // The primary screen's top edge in bottom-left coordinates.
        std::function<double()> primaryMaxY;
    };
    static constexpr Duration retireWait = milliseconds(679);

    static std::shared_ptr<UnderlinePanelController> make(Dependencies dependencies);

    std::optional<UnderlineRect> show(bool reduceMotion, const UnderlineRect& text) override;
    UnderlineWindow& makePanel();
    UnderlineWindow* window() const { return window_.get(); }

private:
    explicit UnderlinePanelController(Dependencies dependencies) : d_(std::move(dependencies)) {}
    static Task<void> retire(std::weak_ptr<UnderlinePanelController> weak, ContinuousClock* clock);

    Dependencies d_;
    // Holds the line too: Qt has no layer object apart from the window that paints it.
    std::unique_ptr<UnderlineWindow> window_;
    TaskField<void> retireTask_;
};

} // namespace quillotte
