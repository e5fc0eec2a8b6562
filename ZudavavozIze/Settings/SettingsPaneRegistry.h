#pragma once

#include "ZudavavozIze/Views/ViewRegistry.h"

namespace quillotte {

// The settings' panes live in the one view registry, by name
// ("dictionary", "snippets").
using SettingsPaneRegistry = ViewRegistry;

} // namespace quillotte
