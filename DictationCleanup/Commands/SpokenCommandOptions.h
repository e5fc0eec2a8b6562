#pragma once

#include "DictationCleanup/Commands/SpokenCommandName.h"

#include <functional>

namespace quillotte {

// One switch per spoken command, in the commands' order. A switch that is
// off leaves that command's words as ordinary words.
struct SpokenCommandOptions {
    bool newParagraph = false;
    bool newLine = false;
    bool comma = false;
    bool period = false;
    bool scratchThat = false;
    bool neverMind = false;
    bool forgetThat = false;
    bool deleteThat = false;
    bool capitaliseThat = false;
    bool undo = false;

    // Layout, punctuation and the scratch commands on; delete that,
    // capitalise that and undo off.
    static constexpr SpokenCommandOptions standard() { return {true, true, true, true, true, true, true, false, false, false}; }
    static constexpr SpokenCommandOptions none() { return {}; }

    // A copy with delete that, capitalise that and undo all set to `on`.
    constexpr SpokenCommandOptions withStandaloneCommands(bool on) const {
        SpokenCommandOptions copy = *this;
        copy.deleteThat = copy.capitaliseThat = copy.undo = on;
        return copy;
    }

    constexpr bool isOn(SpokenCommandName name) const {
        switch (name) {
        case SpokenCommandName::newParagraph: return newParagraph;
        case SpokenCommandName::newLine: return newLine;
        case SpokenCommandName::comma: return comma;
        case SpokenCommandName::period: return period;
        case SpokenCommandName::scratchThat: return scratchThat;
        case SpokenCommandName::neverMind: return neverMind;
        case SpokenCommandName::forgetThat: return forgetThat;
        case SpokenCommandName::deleteThat: return deleteThat;
        case SpokenCommandName::capitaliseThat: return capitaliseThat;
        case SpokenCommandName::undo: return undo;
        }
        return false;
    }

    friend constexpr bool operator==(const SpokenCommandOptions&, const SpokenCommandOptions&) = default;
};

} // namespace quillotte

template <>
struct std::hash<quillotte::SpokenCommandOptions> {
    std::size_t operator()(const quillotte::SpokenCommandOptions& o) const noexcept {
        std::size_t bits = 0;
        for (auto name : quillotte::allCases<quillotte::SpokenCommandName>()) bits = (bits << 1) | (o.isOn(name) ? 1 : 0);
        return std::hash<std::size_t>{}(bits);
    }
};
