/*
 * Checks how short spoken phrases are matched to standalone and selection commands, what a
 * selection command does to text, and when a rewrite counts as unchanged. Matching yields an
 * optional command, where no value means the phrase is ordinary text. Applying a command is a
 * separate step that takes the selected text and returns its replacement.
 */
#include "DictationCleanup/Commands/SelectionCommand.h"
#include "DictationCleanup/Commands/StandaloneCommand.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// The phrase must be the whole utterance. Letter case, outer spaces and closing marks are ignored,
// even in "undo .", but the inside is taken literally: two spaces in "delete  that" or curly
// quotes around "Undo" prevent a match.
TEST(StandaloneCommands, MatchesWholeUtterances) {
    const struct {
        const char* utterance;
        std::optional<StandaloneCommand> command;
    } rows[] = {
        {"Undo.", StandaloneCommand::undo},
        {"  Delete that!  ", StandaloneCommand::deleteThat},
        {"Capitalize that?!", StandaloneCommand::capitaliseThat},
        {"undo that.", StandaloneCommand::undo},
        {"undo .", StandaloneCommand::undo},
        {"undo it", std::nullopt},
        {"delete", std::nullopt},
        {"delete that please", std::nullopt},
        {"please undo", std::nullopt},
        {"", std::nullopt},
        {"delete  that", std::nullopt},
        {"\u201CUndo\u201D", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(StandaloneCommands::match(row.utterance), row.command) << row.utterance;
    // Raw values are the names of the cases, not the phrases people say, so the form with a space
    // finds nothing.
    EXPECT_EQ(fromRawValue<StandaloneCommand>("capitaliseThat"), StandaloneCommand::capitaliseThat);
    EXPECT_EQ(fromRawValue<StandaloneCommand>("capitalise that"), std::nullopt);
}

TEST(SelectionCommands, MatchesAndApplies) {
    const struct {
        const char* phrase;
        std::optional<SelectionCommand> command;
    } rows[] = {
        {"Capitalise that.", SelectionCommand::capitalise}, {"upper case it", SelectionCommand::upperCase},
        {"ALL CAPS", SelectionCommand::upperCase},          {"remove this!", SelectionCommand::delete_},
        {"lowercase", SelectionCommand::lowerCase},         {"make it upper case", std::nullopt},
        {"caps lock", std::nullopt},                        {"delete that that", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(SelectionCommands::match(row.phrase), row.command) << row.phrase;
    EXPECT_TRUE(SelectionCommands::isUndoPhrase("Undo that!"));
    EXPECT_FALSE(SelectionCommands::isUndoPhrase("undo everything"));

    // Only the first letter of a word between spaces is raised and the rest is left alone: "wORLD"
    // becomes "WORLD", not "World", and the part after a hyphen stays small.
    EXPECT_EQ(SelectionCommands::apply("hello wORLD of-things (3rd edition)", SelectionCommand::titleCase),
              "Hello WORLD Of-things (3rd Edition)");
    // The opening quote is passed over to reach the first letter.
    EXPECT_EQ(SelectionCommands::apply("\u201Chello there", SelectionCommand::capitalise), "\u201CHello there");
    // One letter becomes two here, so the result can have more letters than the selection.
    EXPECT_EQ(SelectionCommands::apply("stra\u00DFe", SelectionCommand::upperCase), "STRASSE");
    EXPECT_EQ(SelectionCommands::apply("ABC d", SelectionCommand::lowerCase), "abc d");
    EXPECT_EQ(SelectionCommands::apply("anything", SelectionCommand::delete_), "");
    // The underscore exists only because delete is a C++ keyword; it must not show in the case's
    // name.
    EXPECT_EQ(caseName(SelectionCommand::delete_), "delete");

    const auto& rows2 = SelectionCommands::pageRows();
    ASSERT_EQ(rows2.size(), 8u);
    // Order matters: the first five rows carry a command and the last three carry none.
    for (std::size_t i = 0; i < rows2.size(); ++i) EXPECT_EQ(rows2[i].command.has_value(), i < 5) << i;
}

TEST(SelectionRewriteCheck, TellsAnUnchangedRewrite) {
    struct Case {
        const char* rewrite;
        const char* selection;
        bool caseSensitive;
        bool unchanged;
    };
    // Outer marks are ignored, but a pair with no words left, such as " \n.,\"" and ".,", is not
    // called unchanged. Accents count, while the way they are encoded does not.
    const Case cases[] = {
        {"Hello.", "hello", false, true},
        {"Hello.", "hello", true, false},
        {"\u201CYes!\u201D", "yes", false, true},
        {" \n.,\"", ".,", false, false},
        {"ok", "", false, false},
        // The same words in another normal form (composed and decomposed).
        {"caf\u00E9 au lait", "cafe\u0301 au lait", true, true},
        {"Caf\u00C9.", "cafe\u0301", false, true},
        {"caf\u00E9", "cafe", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectionRewriteCheck::isUnchanged(c.rewrite, c.selection, c.caseSensitive), c.unchanged)
            << c.rewrite << " / " << c.selection << " caseSensitive=" << c.caseSensitive;
}

} // namespace
} // namespace quillotte
