#pragma once

#include "Platform/Audio/AudioInputDevice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillotte {

// The texts of the Speech pane. Pure; any thread.
namespace VoicePaneModel {

struct EngineOption {
    std::string id;
    std::string name;
    std::string summary;
};
const std::vector<EngineOption>& engineOptions();
// The option's name; the identifier itself for an unknown one.
std::string engineName(std::string_view identifier);
// The option's summary; the first option's for an unknown one.
std::string engineSummary(std::string_view identifier);

// "System default", the device's name, or "Not connected".
std::string inputValue(std::string_view uid, const std::vector<platform::AudioInputDevice>& devices);
// A pinned microphone that is not in the list.
bool isPinnedDeviceMissing(std::string_view uid, const std::vector<platform::AudioInputDevice>& devices);

// "On this computer · 12 minutes · 3.4 MB" (the number bare, also for one):
// the minutes are the recorded takes' durations added up, rounded down.
std::string recordingsValue(double recordedSeconds, std::string_view sizeText);
// A file's size as a file manager gives it, in units of 1000: "Zero bytes",
// "1 byte", "640 bytes", "12 kB", "2.5 MB", "1.23 GB". `decimalPoint` is
// the locale's.
std::string fileSizeText(std::int64_t bytes, std::string_view decimalPoint = ".");
// "Downloading 42 %" for 0.425.
std::string downloadingValue(double progress);
// Under the cloud speech row: this build is 0.1, so "version 1" would be untrue, and there is no Mac.
inline constexpr std::string_view cloudSlotFooter =
    "The slot is here on purpose and is empty in this version. Everything runs on this computer.";

// What the personal model does with the engine in use: that it cannot learn,
// that it learns through the custom model, or that it is only told words.
std::string learningNote(bool learnsFromDictations, bool supportsCustomLanguageModel,
                         std::string_view engineIdentifier);
// The phrases the speech model is told to listen for, in one line, and the
// note under them ("3 phrases, most used first. ...", "1 phrases" for one).
std::string listeningLine(const std::vector<std::string>& phrases);
std::string listeningNote(std::size_t phraseCount);

} // namespace VoicePaneModel

} // namespace quillotte
