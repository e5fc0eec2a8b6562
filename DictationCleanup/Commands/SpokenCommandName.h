#pragma once

#include "DictationCore/Support/Enumeration.h"

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace quillotte {

// The ten commands a speaker can say inside a dictation. The raw value is
// the case name.
enum class SpokenCommandName {
    newParagraph,
    newLine,
    comma,
    period,
    scratchThat,
    neverMind,
    forgetThat,
    deleteThat,
    capitaliseThat,
    undo,
};

template <>
struct EnumTable<SpokenCommandName> {
    static constexpr std::array entries{
        EnumEntry{SpokenCommandName::newParagraph, "newParagraph"},
        EnumEntry{SpokenCommandName::newLine, "newLine"},
        EnumEntry{SpokenCommandName::comma, "comma"},
        EnumEntry{SpokenCommandName::period, "period"},
        EnumEntry{SpokenCommandName::scratchThat, "scratchThat"},
        EnumEntry{SpokenCommandName::neverMind, "neverMind"},
        EnumEntry{SpokenCommandName::forgetThat, "forgetThat"},
        EnumEntry{SpokenCommandName::deleteThat, "deleteThat"},
        EnumEntry{SpokenCommandName::capitaliseThat, "capitaliseThat"},
        EnumEntry{SpokenCommandName::undo, "undo"},
    };
};
template <>
struct RawValueTable<SpokenCommandName> : CaseNameRawValues<SpokenCommandName> {};

// What the commands page shows: the phrases that say a command, in display
// order (lower case, single spaces), and its help texts.
std::span<const std::string_view> phrases(SpokenCommandName name);
std::string_view explanation(SpokenCommandName name);
// Only the three commands that also work as a whole utterance have one.
std::optional<std::string_view> standaloneExplanation(SpokenCommandName name);
bool worksOnItsOwn(SpokenCommandName name);
// The note shared by the three standalone texts.
inline constexpr std::string_view spokenCommandStandaloneNote =
    "On their own, these work for two minutes after a dictation, in the same app.";

} // namespace quillotte

template <>
struct std::hash<quillotte::SpokenCommandName> {
    std::size_t operator()(quillotte::SpokenCommandName name) const noexcept {
        return std::hash<std::string_view>{}(quillotte::rawValue(name));
    }
};
