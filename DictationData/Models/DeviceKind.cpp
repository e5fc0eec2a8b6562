#include "DictationData/Models/DeviceKind.h"

#include "DictationCore/Text/Folding.h"

namespace quillotte {

bool isDeviceKindName(std::string_view text) { return fromRawValue<DeviceKind>(text).has_value(); }

std::string kindName(std::string_view deviceName) {
    if (deviceName.empty() || isDeviceKindName(deviceName)) return std::string(deviceName);
    // Folded without a locale: under Turkish rules "IPHONE" would lower to a
    // dotless i and a phone's name would be taken for a computer's.
    const std::string folded = caseFolded(deviceName);
    if (folded.find(caseFolded("iPhone")) != std::string::npos) return std::string(rawValue(DeviceKind::iPhone));
    if (folded.find(caseFolded("iPad")) != std::string::npos) return std::string(rawValue(DeviceKind::iPad));
    return std::string(rawValue(DeviceKind::mac));
}

} // namespace quillotte
