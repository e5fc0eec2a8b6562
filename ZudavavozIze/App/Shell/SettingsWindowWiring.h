#pragma once

namespace quillotte {

class AppEnvironment;

// Hands the settings window what it reaches of the running application.
void installSettingsWindowFor(AppEnvironment& environment);

} // namespace quillotte
