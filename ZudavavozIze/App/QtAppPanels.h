#pragma once

#include "ZudavavozIze/App/AppServices.h"

#include <memory>
#include <optional>

namespace quillotte {

namespace platform {
class WaylandConnection;
}

// The pill's and the underline's windows over Qt, when the application runs
// on an X display (the xcb platform), or the pill on a layer-shell surface
// of the compositor on a Wayland session (the wayland platform, with the
// compositor's `wayland` connection and its layer shell), where the
// underline is not drawn; none on the offscreen platform, where nothing
// could be seen. Call on the main thread after the Qt application object
// exists.
std::optional<AppPanels> qtAppPanels(const std::shared_ptr<platform::WaylandConnection>& wayland = nullptr);

} // namespace quillotte
