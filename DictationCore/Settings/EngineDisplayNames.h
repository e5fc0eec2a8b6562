#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quillotte {

// The short names people see for the engine identifiers stored in
// "engine.speech" and "engine.cleanup". Identifiers are matched exactly; an
// unknown one is shown as it is. Old identifiers are not migrated here: the
// caller applies SettingKeys' mapping first where it wants it.
struct EngineDisplayNames {
    // The two "apple." speech engines run on pocketsphinx here: an "Apple" name would be untrue.
    static constexpr std::string_view appleWithDictionary = "Pocketsphinx, with your dictionary";
    static constexpr std::string_view appleGeneral = "Pocketsphinx, general";
    static constexpr std::string_view largeModel = "Large model";
    static constexpr std::string_view builtInLargeModel = "Built-in large model";
    // The on-device clean-up runs a llama.cpp model here, not Apple's: an "Apple" name would be untrue.
    static constexpr std::string_view onDeviceModel = "Language model, on this device";
    // Linux has no private cloud: Apple's name would be untrue, and a bare name would say it can run.
    static constexpr std::string_view privateCloud = "Private cloud (not in this build)";
    static constexpr std::string_view builtInRules = "Built-in rules";

    static const std::array<std::string_view, 4> speechEngineIdentifiers;
    static const std::array<std::string_view, 3> cleanupEngineIdentifiers;

    static std::string speechEngineName(std::string_view identifier);
    static std::string cleanupEngineName(std::string_view identifier);
};

} // namespace quillotte
