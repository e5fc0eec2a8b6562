#pragma once

#include "DictationUI/Design/DynamicColor.h"
#include "Platform/Panel/OverlayWindowSystem.h"
#include "ZudavavozIze/Underline/UnderlinePanelController.h"

#include <QColor>

#include <memory>
#include <optional>

namespace quillotte {

// The underline's window: a frameless Qt::Tool window that is shown without
// activating, never takes the focus or a click, stays above other windows,
// and draws one rounded line whose opacity rises, holds and falls as a
// keyframe animation of Qt's animation timer. It is on every workspace, as
// the pill is: the text it underlines may be on any of them. Main thread.
class QtUnderlineWindow final : public UnderlineWindow {
public:
    // The line's colour where the colour resource has none.
    static QColor fallbackColour() { return QColor::fromRgbF(219.0f / 255.0f, 96.0f / 255.0f, 0.0f, 1.0f); }
    // The line's colour: the brand's graphic colour from the colour
    // resource, in the light appearance the application's windows use, else
    // the fallback.
    static QColor lineColour(const std::optional<DynamicColor>& brandGraphic);
    static QColor brandColour();

    // `windowSystem`: the desktop's (X11) when none is given.
    explicit QtUnderlineWindow(QColor colour = brandColour(),
                               std::shared_ptr<platform::OverlayWindowSystem> windowSystem = nullptr);
    ~QtUnderlineWindow() override;

    void setFrame(const UnderlineRect& frame) override;
    void flash() override;
    void orderOut() override;

    bool isShown() const;
    platform::NativeWindowId nativeWindow() const;
    QColor colour() const;
    // The line's opacity now, 0 to 1.
    double lineOpacity() const;
    // The opacity of the flash at a time into it (seconds): rising with an
    // ease-out over 0.12 s, held over 0.18 s, falling with an ease-in over
    // 0.35 s.
    static double opacityAt(double seconds);

private:
    struct Window;
    std::unique_ptr<Window> w_;
};

} // namespace quillotte
