/*
 * Decides which clean-up model a stored setting leads to, given whether the private-cloud
 * entitlement is granted. The overloads without a flag read the entitlement and hand it to those
 * that take it as a parameter, so the choice itself depends on arguments alone.
 */
#include "DictationCleanup/ModelCleanup/AppleCleanupModel.h"

#include "DictationCleanup/ModelCleanup/PrivateCloudEntitlement.h"

#include <algorithm>

namespace quillotte {

std::string_view AppleCleanupModels::displayName(AppleCleanupModel model) {
    switch (model) {
    case AppleCleanupModel::onDevice:
        return "On this device";
    case AppleCleanupModel::privateCloud:
        // Not "Apple's private cloud", which would be untrue here: no build for this desktop can reach it.
        return "Private cloud (not in this build)";
    }
    return {};
}

// No system version is asked: Linux has no version that brings the private-cloud model, only the entitlement counts.
bool AppleCleanupModels::isPrivateCloudOffered() { return PrivateCloudEntitlement::isGranted(); }

std::vector<AppleCleanupModel> AppleCleanupModels::offered() { return offered(isPrivateCloudOffered()); }

std::vector<AppleCleanupModel> AppleCleanupModels::offered(bool privateCloudOffered) {
    if (privateCloudOffered) return {AppleCleanupModel::onDevice, AppleCleanupModel::privateCloud};
    return {AppleCleanupModel::onDevice};
}

AppleCleanupModel AppleCleanupModels::resolve(std::string_view storedRaw) {
    return resolve(storedRaw, isPrivateCloudOffered());
}

// With the cloud offered, "apple.on-device" stays on the device although the fallback is the
// cloud. Without it, "apple.private-cloud" is a known name but missing from the offered list, so
// the result is the device.
AppleCleanupModel AppleCleanupModels::resolve(std::string_view storedRaw, bool privateCloudOffered) {
    const AppleCleanupModel fallback =
        privateCloudOffered ? AppleCleanupModel::privateCloud : AppleCleanupModel::onDevice;
    const std::optional<AppleCleanupModel> named = fromRawValue<AppleCleanupModel>(storedRaw);
    if (!named) return fallback;
    const std::vector<AppleCleanupModel> models = offered(privateCloudOffered);
    return std::find(models.begin(), models.end(), *named) != models.end() ? *named : fallback;
}

// Stricter than resolve: a stored text that names no model gives false here, even where resolve
// would fall back to the private cloud. A blocking reason counts by its presence, whatever its
// text.
bool AppleCleanupModels::isPrivateCloudChoiceUsable(std::string_view storedRaw,
                                                    std::optional<std::string_view> blockingReason,
                                                    bool privateCloudOffered) {
    return storedRaw == rawValue(AppleCleanupModel::privateCloud) && !blockingReason && privateCloudOffered;
}

} // namespace quillotte
