#include "DictationCore/Cleanup/CleanupEngineAvailability.h"

namespace quillotte {

std::optional<std::string> CleanupEngineAvailability::labText() const {
    if (const auto* u = getIf<Unavailable>()) return u->reason;
    // Apple Intelligence does not exist here; the switch that is off is the language model's.
    if (is<AppleIntelligenceOff>()) return "the language model is switched off";
    // "This Mac" would be untrue here.
    if (is<DeviceNotEligible>()) return "this computer cannot run the model";
    // The model here is a file the user puts in place; nothing downloads it.
    if (is<ModelNotReady>()) return "the model is not ready yet";
    if (is<ServerNotRunning>()) return "no server is listening";
    return std::nullopt;
}

} // namespace quillotte
