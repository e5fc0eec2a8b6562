/*
 * Translates between the words typed on a command line and the stored engine identifiers, scanning
 * one constant table in both directions. Views taken from a matching row point at constants, so
 * they stay valid for the whole run.
 */
#include "DictationCore/Settings/EngineCommandNames.h"

#include "DictationCore/Settings/EngineIdentifiers.h"

#include <array>

namespace quillotte {

namespace {

constexpr std::array<EngineCommandNames::Row, 3> speechRows{{
    {"pocketsphinx", appleSpeechTranscriberIdentifier},
    {"pocketsphinx-dictionary", appleDictationTranscriberIdentifier},
    {"whisper", whisperEngineIdentifier},
}};

} // namespace

std::span<const EngineCommandNames::Row> EngineCommandNames::speechEngines() { return speechRows; }

std::optional<std::string_view> EngineCommandNames::speechEngineIdentifier(std::string_view typed) {
    for (const Row& row : speechRows)
        if (typed == row.name || typed == row.identifier) return row.identifier;
    return std::nullopt;
}

std::string_view EngineCommandNames::speechEngineName(std::string_view identifier) {
    for (const Row& row : speechRows)
        if (identifier == row.identifier) return row.name;
    // Here the view is the caller's own text and lives only as long as that does; "coreai" has no
    // row and comes back this way.
    return identifier;
}

} // namespace quillotte
