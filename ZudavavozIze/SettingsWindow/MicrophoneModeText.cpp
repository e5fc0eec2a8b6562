#include "ZudavavozIze/SettingsWindow/MicrophoneModeText.h"

#include <fmt/format.h>

namespace quillotte {

std::string microphoneModeText(std::optional<int> inputChannels) {
    // The desktop has no Control Center microphone modes (Voice Isolation, Wide Spectrum, Standard): naming them
    // or tying a channel count to one would be untrue here.
    std::string text = "Noise suppression and the microphone's own modes are chosen in the desktop's sound settings. ";
    if (!inputChannels) return text + "Quillotte has not opened the microphone yet this run.";
    if (*inputChannels < 2) return text + "Quillotte last opened this microphone with one channel.";
    return text + fmt::format("Quillotte last opened this microphone with {} channels.", *inputChannels);
}

} // namespace quillotte
