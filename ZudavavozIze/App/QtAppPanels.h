#pragma once

#include "ZudavavozIze/App/AppServices.h"

#include <optional>

namespace quillotte {

// The pill's and the underline's windows over Qt, when the application runs
// on an X display (the xcb platform); none on the offscreen platform, where
// nothing could be seen. Call on the main thread after the Qt application
// object exists.
std::optional<AppPanels> qtAppPanels();

} // namespace quillotte
