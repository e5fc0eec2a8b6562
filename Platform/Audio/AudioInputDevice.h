#pragma once

#include "DictationCore/Support/Enumeration.h"
#include "DictationCore/Text/Collation.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quillotte::platform {

// One entry of the input device list.
struct AudioInputDevice {
    // The device's persistent identifier (the PulseAudio source name).
    std::string uid;
    // The name the desktop shows for it (the source's description).
    std::string name;
    std::int64_t inputChannelCount = 0;
    bool isDefault = false;

    friend bool operator==(const AudioInputDevice&, const AudioInputDevice&) = default;
};

// What an input looked like: compared on configuration changes to tell a
// real change from a hiccup.
struct AudioInputSnapshot {
    std::string deviceUID;
    double sampleRate = 0;
    std::int64_t channelCount = 0;

    // Floating-point comparison of the rates: a NaN rate never compares equal.
    friend bool operator==(const AudioInputSnapshot&, const AudioInputSnapshot&) = default;
};

// The order of the microphone picker: by name, as the user's locale sorts
// names, without regard to letter case; the default device keeps its place.
inline void sortByName(std::vector<AudioInputDevice>& devices) {
    std::stable_sort(devices.begin(), devices.end(), [](const AudioInputDevice& a, const AudioInputDevice& b) {
        return localizedCaseInsensitiveCompare(a.name, b.name) < 0;
    });
}

enum class AudioHardwareChange { defaultInputDeviceChanged, deviceListChanged };

} // namespace quillotte::platform

template <>
struct quillotte::EnumTable<quillotte::platform::AudioHardwareChange> {
    using C = quillotte::platform::AudioHardwareChange;
    static constexpr std::array entries{EnumEntry{C::defaultInputDeviceChanged, "defaultInputDeviceChanged"},
                                        EnumEntry{C::deviceListChanged, "deviceListChanged"}};
};
