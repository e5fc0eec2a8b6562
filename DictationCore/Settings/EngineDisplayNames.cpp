/*
 * Turns stored engine identifiers into the names people read. Speech and clean-up each have a
 * constant table, and both go through the same lookup, which returns an owned string.
 */
#include "DictationCore/Settings/EngineDisplayNames.h"

#include "DictationCore/Settings/EngineIdentifiers.h"

#include <utility>

namespace quillotte {

const std::array<std::string_view, 4> EngineDisplayNames::speechEngineIdentifiers{
    appleDictationTranscriberIdentifier, appleSpeechTranscriberIdentifier, whisperEngineIdentifier,
    coreAIEngineIdentifier};

const std::array<std::string_view, 3> EngineDisplayNames::cleanupEngineIdentifiers{
    appleOnDeviceCleanupIdentifier, applePrivateCloudCleanupIdentifier, ruleBasedCleanupIdentifier};

namespace {

using NameRow = std::pair<std::string_view, std::string_view>;

// "coreai" has its own row because the lookup migrates nothing: unmapped it shows "Built-in large
// model", while after migratedSpeechEngine it becomes "whisper" and shows "Large model".
constexpr std::array<NameRow, 4> speechNames{{
    {appleDictationTranscriberIdentifier, EngineDisplayNames::appleWithDictionary},
    {appleSpeechTranscriberIdentifier, EngineDisplayNames::appleGeneral},
    {whisperEngineIdentifier, EngineDisplayNames::largeModel},
    {coreAIEngineIdentifier, EngineDisplayNames::builtInLargeModel},
}};

constexpr std::array<NameRow, 3> cleanupNames{{
    {appleOnDeviceCleanupIdentifier, EngineDisplayNames::onDeviceModel},
    {applePrivateCloudCleanupIdentifier, EngineDisplayNames::privateCloud},
    {ruleBasedCleanupIdentifier, EngineDisplayNames::builtInRules},
}};

// Scans from the front and copies the match, so the result does not depend on the argument's
// lifetime. An identifier without a row, such as "ollama", is returned unchanged instead of
// failing.
template <std::size_t N>
std::string lookUp(const std::array<NameRow, N>& table, std::string_view identifier) {
    for (const auto& [id, name] : table)
        if (id == identifier) return std::string(name);
    return std::string(identifier);
}

} // namespace

std::string EngineDisplayNames::speechEngineName(std::string_view identifier) {
    return lookUp(speechNames, identifier);
}

std::string EngineDisplayNames::cleanupEngineName(std::string_view identifier) {
    return lookUp(cleanupNames, identifier);
}

} // namespace quillotte
