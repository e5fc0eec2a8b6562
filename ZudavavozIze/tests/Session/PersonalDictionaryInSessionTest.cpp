// The personal dictionary as a dictation meets it: near matches mend a
// misheard word, and never join two real words into a dictionary term.
#include "ZudavavozIze/tests/Session/SessionHarness.h"

#include "DictationCore/Personalization/WordListKnownWords.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// Runs one dictation per row against the same fuzzy rule, "intune" to "Intune". Without its space
// "in tune" spells the term exactly, so what keeps the two words apart is that both are known. The
// third row takes the known words away, and the join happens.
TEST(PersonalDictionaryInSession, NearMatchesLeaveRealWordsAlone) {
    struct Row {
        const char* name;
        const char* heard;
        bool knowsWords;
        const char* inserted;
    };
    // clang-format off
    const Row rows[] = {
        {"twoRealWords",          "i am in tune with the team", true,  "i am in tune with the team"},
        {"aMisheardTerm",         "we moved the laptops to intun", true,  "we moved the laptops to Intune"},
        {"noSpellCheckerJoins",   "i am in tune with the team", false, "i am Intune with the team"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Holds the words of both sentences except "intun", which leaves that one open to a near
        // match.
        auto known = std::make_shared<WordListKnownWords>(
            std::initializer_list<std::string_view>{"i", "am", "in", "tune", "with", "the", "team", "we", "moved",
                                                    "laptops", "to"});
        SessionHarness h(false, nullptr, row.knowsWords ? known : nullptr);
        // The clean-up hands its text back unchanged, so the expected strings show what the
        // dictionary did and not what a tidy-up did.
        h.cleanup->clean = [](const std::string& t) { return t; };
        ReplacementRule rule;
        rule.id = Uuid::random();
        rule.match = "intune";
        rule.replacement = "Intune";
        rule.allowsFuzzyMatch = true;
        h.personalization->stored.replacementRules = {rule};
        h.speech->result.text = row.heard;
        h.hold();
        h.release();
        h.wait(seconds(2));
        ASSERT_EQ(h.paste->texts.size(), 1u) << "nothing was inserted";
        EXPECT_EQ(h.paste->texts.front(), row.inserted);
    }
}

} // namespace
} // namespace quillotte
