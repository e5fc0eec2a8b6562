#include "Platform/Audio/AudioInputDevice.h"

#include <gtest/gtest.h>

namespace quillotte::platform {
namespace {

std::vector<std::string> namesOf(const std::vector<AudioInputDevice>& devices) {
    std::vector<std::string> names;
    for (const AudioInputDevice& d : devices) names.push_back(d.name);
    return names;
}

// Case and accents do not push a name to the end of the picker, and the
// default device is sorted among the others.
TEST(AudioInputDeviceOrder, SortsByNameIgnoringCase) {
    std::vector<AudioInputDevice> devices{
        {"usb", "zeta USB", 1, false},
        {"builtin", "Built-in Audio", 2, false},
        {"elan", "\u00e9lan headset", 1, false},
        {"alpha", "alpha webcam", 1, false},
        {"beta", "Beta dock", 2, true},
        {"mic1", "MIC", 1, false},
        {"mic2", "mic", 1, false},
    };
    sortByName(devices);
    EXPECT_EQ(namesOf(devices), (std::vector<std::string>{"alpha webcam", "Beta dock", "Built-in Audio",
                                                          "\u00e9lan headset", "MIC", "mic", "zeta USB"}));
    EXPECT_TRUE(devices[1].isDefault);
}

} // namespace
} // namespace quillotte::platform
