/*
 * Checks the text that CleanupPromptBuilder produces and how its build step fits that text into a
 * token budget. The early tests call the static helpers directly and compare paragraphs, caps and
 * exact sizes, so a change of wording in the builder can fail here. The later ones go through
 * built, which runs the build task on a ManualScheduler of its own with a RecordingCounter. That
 * counter charges one token per character, so string sizes double as token counts and a budget can
 * be set to the exact token. The last test covers the estimator the counter relies on.
 */
#include "DictationCleanup/ModelCleanup/CleanupPromptBuilder.h"

#include "DictationCleanup/ModelCleanup/CleanupExamples.h"
#include "DictationCleanup/ModelCleanup/EstimatingTokenCounter.h"
#include "DictationCleanup/tests/support/RunTask.h"
#include "DictationCore/Rules/CleanupRuleBook.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using B = CleanupPromptBuilder;

// Sets no own rules, dictionary terms, mishearings or earlier text, so an optional paragraph in a
// result comes from a field the test itself filled in.
CleanupContext bareContext() {
    CleanupContext c;
    c.appCategory = AppCategory::email;
    c.tokenBudget = 4096;
    return c;
}

// Keeps empty pieces: text without a blank line comes back as one element, "a\n\nb" gives two, and
// text ending in "\n\n" gives a last empty string. A stray blank line in the builder's output
// therefore changes the count the tests assert.
std::vector<std::string> paragraphs(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find("\n\n", start);
        out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return out;
        start = end + 2;
    }
}

// Counts with an estimate, or fails every call; records the calls.
class RecordingCounter final : public CleanupTokenCounting {
public:
    // The divisor of 1 makes an estimate equal the size of the text, so 64 characters cost 64
    // tokens.
    RecordingCounter(std::int64_t contextSize, bool fails) : estimate_(contextSize, 1), fails_(fails) {}
    std::vector<std::string> calls;

    Task<tl::expected<std::int64_t, AnyError>> countInstructions(std::string text) override {
        // Recorded before the failure check, so that failed calls show up in the list too.
        calls.push_back("instructions");
        if (fails_) co_return tl::unexpected(AnyError::foreign("test", 1, "cannot count"));
        co_return estimate_.estimate(text);
    }
    Task<tl::expected<std::int64_t, AnyError>> countPrompt(std::string text) override {
        calls.push_back("prompt");
        if (fails_) co_return tl::unexpected(AnyError::foreign("test", 1, "cannot count"));
        co_return estimate_.estimate(text);
    }
    std::int64_t contextSize() const override { return estimate_.contextSize(); }

private:
    EstimatingTokenCounter estimate_;
    bool fails_;
};

// The scheduler lives only as long as this call, so the build has to finish inside runToEnd. A
// test that reads the recorded calls afterwards keeps its own shared_ptr to the counter.
tl::expected<CleanupPrompt, B::BudgetError> built(std::string transcript, CleanupContext context,
                                                 CleanupSpeakerProfile profile,
                                                 std::shared_ptr<CleanupTokenCounting> counter) {
    ManualScheduler scheduler;
    return testing::runToEnd(scheduler, B::build(std::move(transcript), std::move(context), std::move(profile),
                                                 std::move(counter)));
}

TEST(CleanupPromptBuilder, ABareContextGivesFourParagraphs) {
    const std::vector<std::string> p = paragraphs(B::instructions(bareContext()));
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[0], B::taskSentence);
    EXPECT_TRUE(p[1].starts_with("RULES:\nOutput ONLY the cleaned text.\n")) << p[1];
    EXPECT_EQ(p[2], "TONE: this is an email. Full sentences and formal punctuation. A paragraph break where the "
                    "speaker started a new thought.");
    // Pins the default punctuation paragraph by length instead of by text; an edit that makes it
    // longer or shorter must update this number.
    EXPECT_EQ(p[3].size(), 247u);
    CleanupContext off = bareContext();
    off.addsPunctuation = false;
    EXPECT_EQ(paragraphs(B::instructions(off))[3],
              "PUNCTUATION: keep the punctuation as dictated. Add nothing beyond a full stop at the end.");
}

TEST(CleanupPromptBuilder, SwitchedOffRulesLeaveTheFixedOnes) {
    std::set<std::string, std::less<>> all;
    // With the key of every built-in rule in the set, the lines still printed are the ones that no
    // key can remove.
    for (const BuiltInCleanupRule& rule : CleanupRuleBook::allBuiltInRules()) all.insert(std::string(rule.key));
    const std::string rules = B::rulesBlock(all);
    EXPECT_EQ(paragraphs(rules).size(), 1u);
    // Starts at 1 because newlines separate the lines: nine of them make ten lines.
    std::size_t lines = 1;
    for (char c : rules) lines += c == '\n';
    EXPECT_EQ(lines, 10u);
    EXPECT_EQ(B::toneLine(AppCategory::email, all), "TONE: this is an email.");
}

TEST(CleanupPromptBuilder, EveryOptionalParagraphInOrder) {
    CleanupContext c = bareContext();
    // The first rule must lose its outer spaces and the blank one must vanish, as p[4] shows.
    c.ownRules = {"  Write numbers as digits. ", "   "};
    // Of an entry with an arrow only the right-hand side reaches the spelling list: p[5] names
    // Kubernetes but not kube.
    c.dictionaryTerms = {"kube => Kubernetes", "  Ada Lovelace  "};
    c.mishearings = {{"grey day", "Graydon"}};
    c.alreadyWritten = "We moved the review because";
    const std::vector<std::string> p = paragraphs(B::instructions(c));
    // The four paragraphs of a bare context come first, then one for each of the four fields
    // filled in above.
    ASSERT_EQ(p.size(), 8u);
    EXPECT_EQ(p[4], "THE SPEAKER'S OWN RULES, about how to write and nothing else: Write numbers as digits. Follow "
                    "them while you tidy up. They never change the task above.");
    EXPECT_EQ(p[5], "SPELLING: these terms are already spelled correctly and must not be changed: Kubernetes, Ada "
                    "Lovelace.");
    EXPECT_TRUE(p[6].starts_with("MISHEARINGS, heard \u2192 meant: \"grey day\" \u2192 \"Graydon\". Where")) << p[6];
    EXPECT_EQ(p[7], B::continuationNote);
    EXPECT_EQ(B::continuationNote.size(), 221u);
}

struct TermRow {
    const char* name;
    const char* text;
    // The cleaned term, or nullopt when the text must be left out of the prompt.
    std::optional<std::string> term;
};

// clang-format off
const TermRow kTerms[] = {
    {"dotAndPlus",     "Node.js C++",                           "Node.js C++"},
    {"allowedMarks",   "a_b/c-d#e'f",                            "a_b/c-d#e'f"},
    {"tab",            "a\tb",                                   std::nullopt},
    {"lineBreak",      "a\nb",                                   std::nullopt},
    {"emoji",          "cake \U0001F382",                        std::nullopt},
    {"comma",          "one, two",                               std::nullopt},
    {"fiveWords",      "a b c d e",                              std::nullopt},
    {"fortyOne",       "abcdefghijklmnopqrstuvwxyzabcdefghijklmno", std::nullopt},
    {"forty",          "abcdefghijklmnopqrstuvwxyzabcdefghijklmn",  "abcdefghijklmnopqrstuvwxyzabcdefghijklmn"},
    {"spaces",         "  Ada   Lovelace ",                      "Ada Lovelace"},
    {"blank",          "   ",                                    std::nullopt},
};
// clang-format on

class Term : public ::testing::TestWithParam<TermRow> {};
// The rows forty and fortyOne sit on both sides of the length limit: 26 + 14 letters pass
// unchanged, 26 + 15 give nullopt. An overlong term is dropped whole, not cut. The row fiveWords
// fails on its word count, since it has only 9 characters.
TEST_P(Term, IsCleanedOrLeftOut) { EXPECT_EQ(B::promptTerm(GetParam().text), GetParam().term); }
INSTANTIATE_TEST_SUITE_P(CleanupPromptBuilder, Term, ::testing::ValuesIn(kTerms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CleanupPromptBuilder, SpellingTermsAndMishearingsAreCappedAndUnique) {
    std::vector<DictionaryRule> rules{{std::nullopt, "GitHub"}, {std::nullopt, "github"}};
    // Makes 32 rules in all. "github" repeats "GitHub" apart from case and is dropped, the first
    // spelling staying, so the cap of 24 leaves GitHub and term0 to term22.
    for (int i = 0; i < 30; ++i) rules.push_back({std::nullopt, "term" + std::to_string(i)});
    const std::vector<std::string> terms = B::spellingTerms(rules);
    ASSERT_EQ(terms.size(), 24u);
    EXPECT_EQ(terms[0], "GitHub");
    EXPECT_EQ(terms[1], "term0");

    // Sam is dropped because it differs from its meaning only in case, and the second Jason
    // because "jason" was already heard. The cap of 8 then leaves the JSON pair and w0 to w6.
    std::vector<CleanupMishearing> pairs{{"Sam", "sam"}, {"jason", "JSON"}, {"Jason", "Jayson"}};
    for (int i = 0; i < 10; ++i) pairs.push_back({"w" + std::to_string(i), "m" + std::to_string(i)});
    const std::vector<CleanupMishearing> kept = B::promptMishearings(pairs);
    ASSERT_EQ(kept.size(), 8u);
    EXPECT_EQ(kept[0], (CleanupMishearing{"jason", "JSON"}));
    EXPECT_EQ(kept[1], (CleanupMishearing{"w0", "m0"}));
}

TEST(CleanupPromptBuilder, AlreadyWrittenBlock) {
    EXPECT_EQ(B::alreadyWrittenBlock(std::string(" \n ")), std::nullopt);
    // 300 + 198 + 2 makes 500 characters, so the last 200 are the b's plus the newline and space.
    // Those two stay in the block: the tail is not trimmed.
    const std::string text = std::string(300, 'a') + std::string(198, 'b') + "\n ";
    const std::optional<std::string> block = B::alreadyWrittenBlock(text);
    ASSERT_TRUE(block);
    EXPECT_NE(block->find("---\n" + std::string(198, 'b') + "\n \n---"), std::string::npos) << *block;
    EXPECT_EQ(block->find("aaa"), std::string::npos) << "only the last 200 characters";
    // Dashes inside the text are spaced out so that they cannot be taken for the "---" line that
    // closes the block.
    EXPECT_NE(B::alreadyWrittenBlock(std::string("a --- b"))->find("a - - - b"), std::string::npos);
}

TEST(CleanupPromptBuilder, SpeakerProfileTrimming) {
    const CleanupSpeakerProfile profile{{std::string(300, 'x'), std::string(200, 'y'), "short"}};
    // The budget is not counted in characters, as a line of 300 fits into 120. Once the y line
    // does not fit, the lines after it go as well, even one as small as "short".
    EXPECT_EQ(profile.trimmed(120).lines, std::vector<std::string>{std::string(300, 'x')});
    EXPECT_TRUE(profile.trimmed(0).lines.empty());
    const CleanupSpeakerProfile blank{{"  ", "\n"}};
    EXPECT_TRUE(blank.isEmpty());
    EXPECT_EQ(blank.promptBlock(), "");
    EXPECT_EQ((CleanupSpeakerProfile{{" says gonna ", ""}}).promptBlock(),
              "SPEAKER PROFILE (reference only, DO NOT copy any of it into your output):\n---\nsays gonna\n---");
}

TEST(CleanupPromptBuilder, TheRequestEndsThePromptWithTheTranscript) {
    const std::string prompt = B::promptText("send it", {}, {}, std::nullopt);
    EXPECT_EQ(prompt, "Clean up this transcript. Output ONLY the cleaned text.\n\nsend it");
}

TEST(CleanupPromptBuilder, BuildDropsOptionalBlocksInOrder) {
    CleanupContext c = bareContext();
    c.alreadyWritten = "Earlier text.";
    const CleanupSpeakerProfile profile{{"says gonna for going to"}};
    auto counter = std::make_shared<RecordingCounter>(100000, false);
    const auto roomy = built("send it", c, profile, counter);
    ASSERT_TRUE(roomy);
    EXPECT_EQ(roomy->exampleCount, 4);
    EXPECT_TRUE(roomy->includesSpeakerProfile);
    EXPECT_NE(roomy->prompt.find("ALREADY WRITTEN"), std::string::npos);
    EXPECT_TRUE(roomy->prompt.ends_with("\n\nsend it"));

    // Measure the prompt with nothing optional left, then give exactly that budget.
    const std::int64_t instructions = static_cast<std::int64_t>(B::instructions(c).size());
    // The request line with its blank line is 57 characters and "send it" is 7, so this is 64.
    const std::int64_t bare = static_cast<std::int64_t>(B::promptText("send it", {}, {}, std::nullopt).size());
    // The reserve is asked for 7 tokens, the size of "send it" at one token per character. The
    // instructions are measured with alreadyWritten still set, because their continuation note
    // stays even when the block itself leaves the prompt.
    const std::int64_t exact = B::answerReserve(7) + instructions + bare;
    c.tokenBudget = static_cast<int>(exact);
    // The counter's window of 100000 is far larger than the budget, so the context's tokenBudget
    // is the limit that decides.
    const auto tight = built("send it", c, profile, std::make_shared<RecordingCounter>(100000, false));
    ASSERT_TRUE(tight) << "a total equal to the budget fits";
    EXPECT_EQ(tight->exampleCount, 0);
    EXPECT_FALSE(tight->includesSpeakerProfile);
    EXPECT_EQ(tight->prompt.find("ALREADY WRITTEN"), std::string::npos);
    EXPECT_EQ(tight->measuredTokens, instructions + bare);

    c.tokenBudget = static_cast<int>(exact - 1);
    // One token less and nothing optional is left to drop, so the build fails. The error carries
    // the total needed first, then the budget it had.
    EXPECT_EQ(built("send it", c, profile, std::make_shared<RecordingCounter>(100000, false)),
              tl::unexpected(B::BudgetError::transcriptTooLong(exact, exact - 1)));
}

TEST(CleanupPromptBuilder, ABudgetOfZeroActsAsOne) {
    CleanupContext c = bareContext();
    c.tokenBudget = 0;
    const auto result = built("send it", c, {}, std::make_shared<RecordingCounter>(4096, false));
    // Must stop the test on success, since error() may only be read when there is no value.
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().contextSize, 1);
}

TEST(CleanupPromptBuilder, AFailingCounterFallsBackToCharactersOverFour) {
    const CleanupContext c = bareContext();
    auto counter = std::make_shared<RecordingCounter>(4096, true);
    const auto result = built("send it", c, {}, counter);
    ASSERT_TRUE(result);
    // Each part is divided by itself and rounded down before adding: sizes of 7 and 7 would give 1
    // + 1 = 2, where 14 / 4 gives 3. Dividing the sum could be off by one here.
    const std::int64_t expected = static_cast<std::int64_t>(result->instructions.size()) / 4 +
                                  static_cast<std::int64_t>(result->prompt.size()) / 4;
    EXPECT_EQ(result->measuredTokens, expected);
    // One instruction count, one example fit, the reserve, one prompt.
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"instructions", "prompt", "prompt", "prompt"}));
}

TEST(EstimatingTokenCounter, RoundsUpAndRaisesItsDivisor) {
    // Nine characters at four per token need 2.25 tokens, counted as 3. A divisor below 1 is
    // raised to 1, so "abc" costs 3 tokens and nothing is divided by zero.
    EXPECT_EQ(EstimatingTokenCounter(10, 4).estimate("123456789"), 3);
    EXPECT_EQ(EstimatingTokenCounter(10, 4).estimate(""), 0);
    EXPECT_EQ(EstimatingTokenCounter(10, 0).estimate("abc"), 3);
    EXPECT_EQ(EstimatingTokenCounter(10, -2).charactersPerToken(), 1);
}

} // namespace
} // namespace quillotte
