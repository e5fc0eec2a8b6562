#include "DictationCore/Cleanup/CleanupEngineAvailability.h"

namespace quillotte {

std::optional<std::string> CleanupEngineAvailability::labText() const {
    if (const auto* u = getIf<Unavailable>()) return u->reason;
    if (is<AppleIntelligenceOff>()) return "the on-device language model is switched off";
    if (is<DeviceNotEligible>()) return "this computer cannot run the language model";
    if (is<ModelNotReady>()) return "the model is still downloading";
    if (is<ServerNotRunning>()) return "no server is listening";
    return std::nullopt;
}

} // namespace quillotte
