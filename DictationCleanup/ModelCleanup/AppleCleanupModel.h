#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace quillotte {

// The two language models that can clean a transcript. The raw values are
// the clean-up engine identifiers the settings store.
enum class AppleCleanupModel { onDevice, privateCloud };

template <>
struct EnumTable<AppleCleanupModel> {
    static constexpr std::array entries{EnumEntry{AppleCleanupModel::onDevice, "onDevice"},
                                        EnumEntry{AppleCleanupModel::privateCloud, "privateCloud"}};
};
template <>
struct RawValueTable<AppleCleanupModel> {
    using Raw = std::string_view;
    static constexpr std::array entries{RawEntry{AppleCleanupModel::onDevice, "apple.on-device"},
                                        RawEntry{AppleCleanupModel::privateCloud, "apple.private-cloud"}};
};

// Which model this machine may use: the enumeration's own operations, here
// beside it since a C++ enumeration holds no functions. Pure apart from the
// entitlement, which is read once per process; any thread.
struct AppleCleanupModels {
    static std::string_view displayName(AppleCleanupModel model);
    // The private cloud needs its entitlement; this platform's language-model
    // layer offers the private-cloud interface itself, so nothing else is
    // asked.
    static bool isPrivateCloudOffered();
    static std::vector<AppleCleanupModel> offered();
    static std::vector<AppleCleanupModel> offered(bool privateCloudOffered);
    // The stored choice when it is offered; otherwise the private cloud when
    // offered, else the device.
    static AppleCleanupModel resolve(std::string_view storedRaw);
    static AppleCleanupModel resolve(std::string_view storedRaw, bool privateCloudOffered);
    static bool isPrivateCloudChoiceUsable(std::string_view storedRaw, std::optional<std::string_view> blockingReason,
                                           bool privateCloudOffered);
};

} // namespace quillotte

template <>
struct std::hash<quillotte::AppleCleanupModel> {
    std::size_t operator()(quillotte::AppleCleanupModel m) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(m));
    }
};
