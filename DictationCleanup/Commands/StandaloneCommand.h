#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quillotte {

// The commands that also work as a whole utterance, on the previous
// dictation. Raw value: the case name.
enum class StandaloneCommand { deleteThat, capitaliseThat, undo };

template <>
struct EnumTable<StandaloneCommand> {
    static constexpr std::array entries{EnumEntry{StandaloneCommand::deleteThat, "deleteThat"},
                                        EnumEntry{StandaloneCommand::capitaliseThat, "capitaliseThat"},
                                        EnumEntry{StandaloneCommand::undo, "undo"}};
};
template <>
struct RawValueTable<StandaloneCommand> : CaseNameRawValues<StandaloneCommand> {};

// Recognises a finished transcript that is exactly one of the commands.
// Pure; any thread. A C++ enumeration holds no functions, so they stand
// here, under the plural of its name.
struct StandaloneCommands {
    static std::optional<StandaloneCommand> match(std::string_view utterance);
    // Lower-cased and trimmed, with trailing ".", "!", "?" and "," stripped;
    // nothing inside changes.
    static std::string normalizedUtterance(std::string_view text);
};

} // namespace quillotte

template <>
struct std::hash<quillotte::StandaloneCommand> {
    std::size_t operator()(quillotte::StandaloneCommand c) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(c));
    }
};
