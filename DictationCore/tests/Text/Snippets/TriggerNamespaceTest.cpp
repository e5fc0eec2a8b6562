/*
 * Checks the rules that keep dictionary terms and snippet triggers apart, using a normalized key
 * in place of the typed spelling. Validation returns nullopt when the input is acceptable,
 * otherwise the first problem met. Since only one problem is returned, several cases break two
 * rules at once to pin the order of the checks. The last argument names the entry being edited,
 * which must not clash with itself.
 */
#include "DictationCore/Text/Snippets/TriggerNamespace.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Problem = TriggerNamespace::Problem;

// Passes nullopt through, so an unexpected success shows up as a failed comparison instead of
// reading an empty optional.
std::optional<std::string> message(const std::optional<Problem>& problem) {
    if (!problem) return std::nullopt;
    return problem->message();
}

TEST(TriggerNamespace, Keys) {
    EXPECT_EQ(TriggerNamespace::key("Dr. Who"), "dr who");
    EXPECT_EQ(TriggerNamespace::key("DR  WHO!"), "dr who");
    // Text without a word has an empty key, which the validators below report as empty input.
    EXPECT_EQ(TriggerNamespace::key("?!"), "");
    EXPECT_EQ(TriggerNamespace::key("Cafe\u0301"), TriggerNamespace::key("caf\u00E9"));
}

TEST(TriggerNamespace, ValidatesTerms) {
    // The first list holds dictionary terms and the second snippet triggers. "sig" is in both,
    // which lets one input break two rules.
    const TriggerNamespace::Existing existing{{"ACME Corp.", "colour", "sig"}, {"Sig", "my address"}};
    const std::string sixty(60, 'a');
    // clang-format off
    EXPECT_EQ(message(TriggerNamespace::validateTerm("  ", existing, std::nullopt)), "Type something first.");
    EXPECT_EQ(message(TriggerNamespace::validateTerm("?!", existing, std::nullopt)), "Type something first.");
    // Sixty characters pass and 61 fail, so the limit is inclusive.
    EXPECT_EQ(message(TriggerNamespace::validateTerm(sixty + "b", existing, std::nullopt)), "Keep this to 60 characters or fewer.");
    EXPECT_EQ(TriggerNamespace::validateTerm(sixty, existing, std::nullopt), std::nullopt);
    // The accent takes two bytes, so even without the leading space this is 61 bytes. It passes
    // because the limit counts characters.
    EXPECT_EQ(TriggerNamespace::validateTerm(" " + std::string(59, 'e') + "\u0301", existing, std::nullopt), std::nullopt)
        << "60 characters, one of them with a combining accent";
    // The message quotes the stored spelling rather than the one just typed.
    EXPECT_EQ(message(TriggerNamespace::validateTerm("acme corp", existing, std::nullopt)),
              "There is already a dictionary entry for \u201CACME Corp.\u201D.");
    // Changing only the capitals of the entry being edited keeps its key, so it is no duplicate.
    EXPECT_EQ(TriggerNamespace::validateTerm("Colour", existing, std::string("colour")), std::nullopt);
    EXPECT_EQ(TriggerNamespace::validateTerm("sig", existing, std::nullopt), Problem::duplicateTerm("sig"))
        << "the duplicate check comes before the cross-list check";
    EXPECT_EQ(TriggerNamespace::validateTerm("My Address", existing, std::nullopt), Problem::collidesWithOtherKind("my address"));
    // Only the edited entry itself is exempt: renaming "sig" to another existing term still fails.
    EXPECT_EQ(TriggerNamespace::validateTerm("colour", existing, std::string("sig")), Problem::duplicateTerm("colour"));
    // clang-format on
}

TEST(TriggerNamespace, ValidatesTriggers) {
    const TriggerNamespace::Existing existing{{"Sig", "colour"}, {"brb", "my address"}};
    const std::string longExpansion(4001, 'x');
    // clang-format off
    EXPECT_EQ(message(TriggerNamespace::validateTrigger("sig", "", existing, std::nullopt)),
              "\u201CSig\u201D is already used by the other list. A word can be a dictionary term or a snippet trigger, not both.");
    // "brb" is also a duplicate, so this result shows that the expansion length is checked first.
    // With exactly 4000 characters, the next case gets past that check and reports the duplicate.
    EXPECT_EQ(message(TriggerNamespace::validateTrigger("brb", longExpansion, existing, std::nullopt)),
              "Keep the expansion to 4000 characters or fewer.");
    EXPECT_EQ(TriggerNamespace::validateTrigger("brb", std::string(4000, 'x'), existing, std::nullopt), Problem::duplicateTrigger("brb"));
    EXPECT_EQ(message(TriggerNamespace::validateTrigger("BRB!", "be right back", existing, std::nullopt)),
              "There is already a snippet for \u201Cbrb\u201D.");
    EXPECT_EQ(TriggerNamespace::validateTrigger("BRB!", "be right back", existing, std::string("brb")), std::nullopt);
    EXPECT_EQ(TriggerNamespace::validateTrigger("...", "x", existing, std::nullopt), Problem::empty());
    EXPECT_EQ(TriggerNamespace::validateTrigger(std::string(61, 'z'), "x", existing, std::nullopt), Problem::tooLong(60));
    EXPECT_EQ(TriggerNamespace::validateTrigger("new one", "", existing, std::nullopt), std::nullopt) << "an empty expansion passes";
    // clang-format on
    EXPECT_EQ(caseName(Problem::expansionTooLong(1)), "expansionTooLong");
}

} // namespace
} // namespace quillotte
