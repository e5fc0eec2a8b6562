#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace quillotte {

// The kind of device a stored row or event was made on: what every
// device-name field holds. This application writes "Mac".
enum class DeviceKind { mac, iPhone, iPad };

template <>
struct EnumTable<DeviceKind> {
    static constexpr std::array entries{EnumEntry{DeviceKind::mac, "mac"}, EnumEntry{DeviceKind::iPhone, "iPhone"},
                                        EnumEntry{DeviceKind::iPad, "iPad"}};
};
template <>
struct RawValueTable<DeviceKind> {
    using Raw = std::string_view;
    static constexpr std::array entries{RawEntry{DeviceKind::mac, "Mac"}, RawEntry{DeviceKind::iPhone, "iPhone"},
                                        RawEntry{DeviceKind::iPad, "iPad"}};
};

// Exactly one of the three raw values (case counts).
bool isDeviceKindName(std::string_view text);
// What a stored device name is to be rewritten to: empty and kind names stay;
// a name that mentions "iPhone" (any case) becomes "iPhone", else one that
// mentions "iPad" becomes "iPad", else "Mac".
std::string kindName(std::string_view deviceName);

} // namespace quillotte

template <>
struct std::hash<quillotte::DeviceKind> {
    std::size_t operator()(quillotte::DeviceKind k) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(k));
    }
};
