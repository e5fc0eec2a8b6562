#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace quillotte {

// The names the command-line tools take and show for the speech engines:
// plain words a user types ("pocketsphinx", "pocketsphinx-dictionary",
// "whisper"), each standing for the identifier the settings store. The
// stored identifiers keep their spelling and are accepted too. Pure.
struct EngineCommandNames {
    struct Row {
        std::string_view name;
        std::string_view identifier;
    };
    // In the order the help lists them.
    static std::span<const Row> speechEngines();
    // The stored identifier a typed name or identifier stands for; none for
    // anything else (matched exactly).
    static std::optional<std::string_view> speechEngineIdentifier(std::string_view typed);
    // The name shown for a stored identifier; the identifier itself when no
    // row has it.
    static std::string_view speechEngineName(std::string_view identifier);
};

} // namespace quillotte
