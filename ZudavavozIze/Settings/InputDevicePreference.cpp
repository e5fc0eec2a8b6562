/*
 * Turns the empty text that marks no choice into an absent value, so callers need not know that
 * convention.
 */
#include "ZudavavozIze/Settings/InputDevicePreference.h"

#include "ZudavavozIze/Settings/AppSettings.h"

namespace quillotte {

std::optional<std::string> preferredInputDeviceUID(const AppSettings& settings) {
    const std::string& uid = settings.inputDeviceUID.get();
    if (uid.empty()) return std::nullopt;
    return uid;
}

} // namespace quillotte
