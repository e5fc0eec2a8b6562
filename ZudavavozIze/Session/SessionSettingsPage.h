#pragma once

namespace quillotte {

// A page of the desktop's settings that lifts a refusal the session ran into.
enum class SessionSettingsPage { microphonePrivacy, inputMonitoringPrivacy };

} // namespace quillotte
