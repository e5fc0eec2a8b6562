/*
 * Answers each query with none and drops each write and callback. AudioDucker::turnDownOutput
 * returns at its first check when there is no default device, so with this control it makes no
 * record and starts neither heartbeat nor watch.
 */
#include "ZudavavozIze/Audio/NoOutputVolume.h"

namespace quillotte {

std::optional<NoOutputVolume::DeviceId> NoOutputVolume::defaultOutputDevice() { return std::nullopt; }
std::optional<std::string> NoOutputVolume::deviceUid(DeviceId) { return std::nullopt; }
std::optional<NoOutputVolume::DeviceId> NoOutputVolume::deviceForUid(const std::string&) { return std::nullopt; }
std::optional<std::uint32_t> NoOutputVolume::dataSource(DeviceId) { return std::nullopt; }
std::optional<float> NoOutputVolume::volume(DeviceId) { return std::nullopt; }
void NoOutputVolume::setVolume(DeviceId, float) {}
void NoOutputVolume::watchDataSource(DeviceId, std::function<void()>) {}
void NoOutputVolume::watchDevices(std::function<void()>) {}
void NoOutputVolume::watchDefaultOutput(std::function<void()>) {}

} // namespace quillotte
