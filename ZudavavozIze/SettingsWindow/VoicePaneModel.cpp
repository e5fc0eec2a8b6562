#include "ZudavavozIze/SettingsWindow/VoicePaneModel.h"

#include "DictationCore/Settings/EngineDisplayNames.h"
#include "DictationCore/Settings/EngineIdentifiers.h"
#include "DictationCore/Teach/TeachStrings.h"
#include "DictationCore/Text/CountedNoun.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace quillotte::VoicePaneModel {

const std::vector<EngineOption>& engineOptions() {
    // The two small engines are pocketsphinx here, not Apple's, and nothing runs on a Mac.
    static const std::vector<EngineOption> options{
        {std::string(appleDictationTranscriberIdentifier), std::string(EngineDisplayNames::appleWithDictionary),
         "The speech model that uses your dictionary. Runs on this computer."},
        {std::string(appleSpeechTranscriberIdentifier), std::string(EngineDisplayNames::appleGeneral),
         "The speech model without your dictionary. Runs on this computer."},
        {std::string(whisperEngineIdentifier), std::string(EngineDisplayNames::largeModel),
         "Quillotte's first choice once it is downloaded. Runs on this computer."},
    };
    return options;
}

std::string engineName(std::string_view identifier) {
    for (const auto& option : engineOptions())
        if (option.id == identifier) return option.name;
    return std::string(identifier);
}

std::string engineSummary(std::string_view identifier) {
    for (const auto& option : engineOptions())
        if (option.id == identifier) return option.summary;
    return engineOptions().front().summary;
}

std::string inputValue(std::string_view uid, const std::vector<platform::AudioInputDevice>& devices) {
    if (uid.empty()) return "System default";
    for (const auto& device : devices)
        if (device.uid == uid) return device.name;
    return "Not connected";
}

bool isPinnedDeviceMissing(std::string_view uid, const std::vector<platform::AudioInputDevice>& devices) {
    return !uid.empty() &&
           std::none_of(devices.begin(), devices.end(), [&](const auto& device) { return device.uid == uid; });
}

std::string recordingsValue(double recordedSeconds, std::string_view sizeText) {
    // Counted from the takes' lengths, not as a million bytes a minute: the Opus takes written here run near
    // 1.5 MB a minute, so their size would overstate the minutes by half.
    const auto minutes = static_cast<std::int64_t>(std::max(0.0, std::floor(recordedSeconds / 60)));
    return TeachStrings::fill(TeachStrings::Key::settingsRecordingsFactMac, {minutes, std::string(sizeText)});
}

std::string fileSizeText(std::int64_t bytes, std::string_view decimalPoint) {
    if (bytes <= 0) return "Zero bytes";
    if (bytes < 1000) return countedNoun(bytes, "byte", "bytes");
    static constexpr std::string_view units[] = {"kB", "MB", "GB", "TB", "PB", "EB"};
    // More figures as the unit grows, as file managers show them.
    static constexpr int decimals[] = {0, 1, 2, 2, 2, 2};
    std::size_t unit = 0;
    double scale = 1000;
    double shown = 0;
    for (;;) {
        const double step = std::pow(10.0, decimals[unit]);
        shown = std::round(static_cast<double>(bytes) / scale * step) / step;
        // 999,600 bytes are 1 MB, not 1000 kB.
        if (shown < 1000 || unit + 1 == std::size(units)) break;
        ++unit;
        scale *= 1000;
    }
    std::string number = fmt::format("{:.{}f}", shown, decimals[unit]);
    if (number.find('.') != std::string::npos) {
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.') number.pop_back();
    }
    if (const auto point = number.find('.'); point != std::string::npos) number.replace(point, 1, decimalPoint);
    return number + " " + std::string(units[unit]);
}

std::string downloadingValue(double progress) {
    return fmt::format("Downloading {} %", static_cast<std::int64_t>(std::floor(std::clamp(progress, 0.0, 1.0) * 100)));
}

std::string learningNote(bool learnsFromDictations, bool supportsCustomLanguageModel,
                         std::string_view engineIdentifier) {
    if (!learnsFromDictations)
        return engineName(engineIdentifier) + " cannot learn from your dictations. Your dictionary still works.";
    if (supportsCustomLanguageModel) // no Apple model here: the engine is named as the speech model
        return "Your own words and phrasing count for more, in the speech model that uses your dictionary.";
    return "The large model is told your starred words before it listens. Better on names, a little worse on "
           "everyday sentences.";
}

std::string listeningLine(const std::vector<std::string>& phrases) {
    std::string line;
    for (const auto& phrase : phrases) {
        if (!line.empty()) line += ", ";
        line += phrase;
    }
    return line;
}

std::string listeningNote(std::size_t phraseCount) {
    // The number stands bare before "phrases", also for one. The engine is named as the speech model: there is
    // no Apple model on this system.
    return std::to_string(phraseCount) +
           " phrases, most used first. The speech model with your dictionary takes up to 100 as hints.";
}

} // namespace quillotte::VoicePaneModel
