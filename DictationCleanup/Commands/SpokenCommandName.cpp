/*
 * Gives each spoken command its phrases and help texts from constant tables. The spans and views
 * it returns point at static storage, so they stay valid for the life of the program.
 * SpokenCommands::recognise compares words by itself and does not read these phrases, so a phrase
 * added here is carried out only once it is handled there too.
 */
#include "DictationCleanup/Commands/SpokenCommandName.h"

namespace quillotte {
namespace {

// The sizes are written out by hand: one too small does not compile, and one too large adds an
// empty phrase at the end.
constexpr std::array<std::string_view, 1> kNewParagraph{"new paragraph"};
constexpr std::array<std::string_view, 2> kNewLine{"new line", "newline"};
constexpr std::array<std::string_view, 1> kComma{"comma"};
constexpr std::array<std::string_view, 1> kPeriod{"period"};
constexpr std::array<std::string_view, 1> kScratchThat{"scratch that"};
constexpr std::array<std::string_view, 2> kNeverMind{"never mind", "nevermind"};
constexpr std::array<std::string_view, 2> kForgetThat{"forget that", "forget it"};
constexpr std::array<std::string_view, 1> kDeleteThat{"delete that"};
constexpr std::array<std::string_view, 2> kCapitaliseThat{"capitalise that", "capitalize that"};
constexpr std::array<std::string_view, 1> kUndo{"undo"};

} // namespace

// The switch has no default, so a compiler that checks enumeration switches can point out a
// command without a case. The empty span serves values outside the enumeration.
std::span<const std::string_view> phrases(SpokenCommandName name) {
    switch (name) {
    case SpokenCommandName::newParagraph: return kNewParagraph;
    case SpokenCommandName::newLine: return kNewLine;
    case SpokenCommandName::comma: return kComma;
    case SpokenCommandName::period: return kPeriod;
    case SpokenCommandName::scratchThat: return kScratchThat;
    case SpokenCommandName::neverMind: return kNeverMind;
    case SpokenCommandName::forgetThat: return kForgetThat;
    case SpokenCommandName::deleteThat: return kDeleteThat;
    case SpokenCommandName::capitaliseThat: return kCapitaliseThat;
    case SpokenCommandName::undo: return kUndo;
    }
    return {};
}

std::string_view explanation(SpokenCommandName name) {
    switch (name) {
    case SpokenCommandName::newParagraph:
        return "Starts a new paragraph. Say it between two thoughts, not in the middle of one.";
    case SpokenCommandName::newLine: return "Breaks the line without starting a paragraph.";
    case SpokenCommandName::comma: return "Writes a comma after the word you just said.";
    case SpokenCommandName::period: return "Ends the sentence with a full stop.";
    case SpokenCommandName::scratchThat:
        return "Throws away what you said since the last comma or full stop, or since words like \u201Cand they\u201D "
               "or \u201Cbut I\u201D that start a new part. It never reaches into an earlier sentence.";
    // In SpokenCommands this command and "forget that" run the same scratch step as "scratch
    // that", so the three texts have to change together.
    case SpokenCommandName::neverMind: return "The same as scratch that, for when that is the phrase that comes out.";
    case SpokenCommandName::forgetThat:
        return "The same again. Quillotte answers to all three so you never have to remember which one it wants.";
    case SpokenCommandName::deleteThat: return "Removes what you just said.";
    case SpokenCommandName::capitaliseThat: return "Gives the word before it a capital.";
    case SpokenCommandName::undo: return "Takes back the last command.";
    }
    return {};
}

// The commands named here are the ones SpokenCommandOptions::withStandaloneCommands switches
// together.
std::optional<std::string_view> standaloneExplanation(SpokenCommandName name) {
    switch (name) {
    case SpokenCommandName::deleteThat: return "Said on its own, it removes your last dictation.";
    case SpokenCommandName::capitaliseThat:
        return "Said on its own, it capitalises the last word of your last dictation.";
    case SpokenCommandName::undo:
        return "Said on its own, it takes back the last thing Quillotte changed: a dictation, a command, or a change "
               "to selected text.";
    // Unlike the switches above, this one lets a new command through without a warning: it has no
    // standalone text until it gets a case here.
    default: return std::nullopt;
    }
}

// Derived from the text, so a command counts as working on its own exactly when there is a text
// that says so.
bool worksOnItsOwn(SpokenCommandName name) { return standaloneExplanation(name).has_value(); }

} // namespace quillotte
