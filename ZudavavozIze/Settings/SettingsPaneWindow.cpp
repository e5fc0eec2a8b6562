/*
 * Keeps one top-level window per settings pane key. A request first looks the key up in a shared
 * map; on a miss it has the registry build the pane and wraps it in a new window. Either way the
 * window is then shown and brought forward.
 */
#include "ZudavavozIze/Settings/SettingsPaneWindow.h"

#include "ZudavavozIze/Activation/ApplicationActivation.h"
#include "ZudavavozIze/Settings/SettingsPaneRegistry.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <map>

namespace quillotte::SettingsPaneWindow {

namespace {
// The windows delete themselves on close, which nulls their QPointer. The stale entry stays in the
// map, find returns nullptr for it, and the next show overwrites it.
std::map<std::string, QPointer<QWidget>>& windows() {
    static std::map<std::string, QPointer<QWidget>> open;
    return open;
}
} // namespace

QWidget* find(const std::string& key) {
    auto found = windows().find(key);
    return found == windows().end() ? nullptr : found->second.data();
}

QWidget* show(ViewRegistry& registry, const std::string& key) {
    QWidget* window = find(key);
    if (!window) {
        // Built before the window, so an unknown key leaves neither an empty window nor a map
        // entry.
        QWidget* pane = registry.build(key);
        if (!pane) return nullptr;
        window = new QWidget(nullptr, Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setObjectName(QString::fromStdString("settingsPane." + key));
        window->setWindowTitle(QString::fromStdString(registry.title(key)));
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(pane);
        window->resize(720, 760);
        windows()[key] = window;
    }
    window->show();
    ApplicationActivation::bringForward(window);
    return window;
}

} // namespace quillotte::SettingsPaneWindow
