#include "ZudavavozIze/App/QtAppPanels.h"

#include "Platform/Wayland/WaylandConnection.h"
#include "ZudavavozIze/EditByVoice/LayerShellEditByVoiceCardWindow.h"
#include "ZudavavozIze/Pill/LayerShellPillPanel.h"
#include "ZudavavozIze/Pill/QtPillPanel.h"
#include "ZudavavozIze/Underline/QtUnderlineWindow.h"

#include <QGuiApplication>
#include <QScreen>

namespace quillotte {

namespace {

double primaryHeight() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry().height() : 0;
}

// Qt places screens with the origin at the top left of the primary screen;
// the underline's coordinates grow upwards from its bottom left.
std::vector<UnderlineRect> screenFrames() {
    const double height = primaryHeight();
    std::vector<UnderlineRect> frames;
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (const QScreen* screen : screens) {
        const QRect g = screen->geometry();
        const UnderlineRect frame{double(g.x()), height - double(g.y() + g.height()), double(g.width()),
                                  double(g.height())};
        // The primary screen comes first, as the desktop orders them.
        if (screen == primary) frames.insert(frames.begin(), frame);
        else frames.push_back(frame);
    }
    return frames;
}

// A Wayland client cannot place a window under another one's text.
class UndrawnUnderlineWindow final : public UnderlineWindow {
public:
    void setFrame(const UnderlineRect&) override {}
    void flash() override {}
    void orderOut() override {}
};

} // namespace

std::optional<AppPanels> qtAppPanels(const std::shared_ptr<platform::WaylandConnection>& wayland) {
    if (QGuiApplication::platformName() == QStringLiteral("wayland")) {
        // Without a layer shell the factory makes the tool window instead.
        auto announcer = std::make_shared<QtPillAnnouncer>();
        AppPanels panels;
        panels.makePillPanel = LayerShellPillPanel::factory(announcer, wayland);
        panels.pillScreens = std::make_shared<QtPillScreens>();
        panels.pillAnnouncer = announcer;
        panels.makeUnderlineWindow = [] { return std::make_unique<UndrawnUnderlineWindow>(); };
        panels.screenFrames = screenFrames;
        panels.primaryMaxY = primaryHeight;
        panels.makeEditByVoiceCardWindow = LayerShellEditByVoiceCardWindow::factory(wayland);
        return panels;
    }
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) return std::nullopt;
    auto announcer = std::make_shared<QtPillAnnouncer>();
    AppPanels panels;
    panels.makePillPanel = QtPillPanel::factory(announcer);
    panels.pillScreens = std::make_shared<QtPillScreens>();
    panels.pillAnnouncer = announcer;
    panels.makeUnderlineWindow = [] { return std::make_unique<QtUnderlineWindow>(); };
    panels.screenFrames = screenFrames;
    panels.primaryMaxY = primaryHeight;
    return panels;
}

} // namespace quillotte
