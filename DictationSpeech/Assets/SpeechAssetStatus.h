#pragma once

#include "DictationSpeech/Assets/SpeechAssetModule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillotte {

// What the system supports, has installed and has reserved for one module
// and locale. The three lists are sorted ascending.
struct SpeechAssetStatus {
    SpeechAssetModule module = SpeechAssetModule::speechTranscriber;
    // Only the speech transcriber reports availability.
    std::optional<bool> isAvailable;
    std::vector<std::string> supportedLocales;
    std::vector<std::string> installedLocales;
    std::vector<std::string> reservedLocales;
    std::int64_t maximumReservedLocales = 0;
    std::string inventoryStatus;
    bool isRequestedLocaleInstalled = false;
    // The supported equivalent of the requested locale, or the identifier as
    // given when there is none.
    std::string requestedLocale;
    friend bool operator==(const SpeechAssetStatus&, const SpeechAssetStatus&) = default;
};

} // namespace quillotte
