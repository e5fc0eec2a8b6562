/*
 * Pins the rules that surround the model in editing by voice, without running a model. They cover
 * how spoken words are read as an instruction or as a replacement, the prompt built for either,
 * and the checks a reply must pass before its cleaned text is accepted. The reply checks run from
 * two tables through one parameterised test; the intent rules use loops over phrases said over
 * short selections. The remaining tests cover the text helpers and the alignment of a sentence
 * that the user says again to correct one word.
 */
#include "DictationCleanup/EditByVoice/EditByVoiceTemplate.h"

#include <gtest/gtest.h>

#include <string>

namespace quillotte {
namespace {

using R = EditByVoiceTemplate::Rejection;
using T = EditByVoiceTemplate;

// Answers false for any range, so no test here depends on name detection. The capital of "Tuesday"
// in the last alignment test therefore comes about without a name being reported.
const ReplacementCapital::NameInRange noNames = [](std::string_view, std::size_t, std::size_t) { return false; };

TEST(EditByVoiceTemplate, ClassifiesIntent) {
    EXPECT_TRUE(T::looksLikeInstruction("Make it shorter"));
    EXPECT_TRUE(T::looksLikeInstruction("capitalize that"));
    EXPECT_TRUE(T::looksLikeInstruction("blue instead"));
    // The word counts as a request when something stands before it, as in "blue instead"; alone it
    // may be the wanted word itself.
    EXPECT_FALSE(T::looksLikeInstruction("instead"));
    EXPECT_FALSE(T::looksLikeInstruction(""));
    // With four words selected, even a bare "purple" is an instruction. Over the single word
    // "blue" it is a replacement, unless the phrase itself reads as a request, as "turn it purple"
    // does.
    EXPECT_EQ(T::classifyIntent("one two three four", "purple"), std::optional<bool>(true));
    EXPECT_EQ(T::classifyIntent("blue", "purple"), std::optional<bool>(false));
    EXPECT_EQ(T::classifyIntent("blue", "turn it purple"), std::optional<bool>(true));
    // Speech with no letters or digits gives neither true nor false. Callers have to handle this
    // third answer before they choose a prompt.
    EXPECT_EQ(T::classifyIntent("blue", "?!"), std::nullopt);
    // An empty selection has no word to replace, so the answer is the instruction road.
    EXPECT_EQ(T::classifyIntent("", "purple"), std::optional<bool>(true));
}

TEST(EditByVoiceTemplate, BuildsPrompts) {
    // The last argument chooses the form. False quotes the selection three times and asks for a
    // bare replacement; true sets out the selection and the instruction under headings. The whole
    // string is compared, so a change of wording or of a blank line in either prompt has to be
    // made here too.
    const std::string replacement = T::prompt("teh", "the", false);
    EXPECT_EQ(replacement, "The user is replacing the word \"teh\".\n\nWHAT THEY SAID:\nthe\n\nWrite only the "
                           "replacement for \"teh\". Not a sentence, not punctuation, and never \"teh\" itself.\n\n"
                           "REPLACEMENT:");
    EXPECT_EQ(T::prompt("a b", "make it shorter", true),
              "SELECTED TEXT:\na b\n\nINSTRUCTION:\nmake it shorter\n\nREWRITTEN TEXT:");
}

TEST(EditByVoiceTemplate, StripsOnePairOfWrapping) {
    EXPECT_EQ(T::stripWrapping("\u2018London\u2019"), "London");
    // A straight opening quote and a curly closing one are no pair, so both stay. Removing just
    // one of them would leave the text unbalanced.
    EXPECT_EQ(T::stripWrapping("\"open and close\u2019"), "\"open and close\u2019");
    EXPECT_EQ(T::stripWrapping("x"), "x");
    // Line breaks after the closing quote do not hide the pair.
    EXPECT_EQ(T::stripWrapping("\"London\"\n\n"), "London");
}

// The reply checks: one row per good or bad answer.
struct ReplyRow {
    const char* name;
    // A reply can be tooShort by length or by what it loses. In "droppedClauseWithFacts" it keeps
    // 71 of 152 characters, a larger share than the 8 of 20 that pass elsewhere, yet it is refused
    // because Maria and the ten percent are gone. "droppedClauseWithoutFacts" keeps both and
    // passes, and "removalAskedFor" may lose Maria because the instruction asks for that.
    std::string reply;
    // Its length decides whether the length limits apply. At 19 characters a reply of 200 passes.
    // At 20 characters a reply of 7 is too short and one of 8 passes, while 60 passes and 61 is
    // too long.
    std::string selection;
    // Changes what the same kind of reply may do: "capitalise it" allows a reply that differs from
    // the selection in case alone, where "london please" gives sameWord.
    std::string instruction;
    // Empty means that the reply is accepted. Numbers are compared by value and not by spelling:
    // "twelve percent" may come back as "12%", but "15%" is an added fact.
    std::optional<R> rejection;
    // Compared for accepted replies only, so rejected rows leave it blank. It is the text after
    // preamble and quotes are removed, which may be shorter than the reply.
    std::string cleaned;
};

// clang-format off
const ReplyRow kReplyRows[] = {
    {"blankSelection",        "fine",              "  ",                   "make it shorter", R::emptySelection,   ""},
    {"blankInstruction",      "fine",              "some text",            " \n",             R::emptyInstruction, ""},
    {"replyCleansToNothing",  "\"\"",              "some text",            "shorter",         R::emptyReplacement, ""},
    {"refusal",               "I'm sorry, I can't", "we meet on monday",   "make it formal",  R::looksLikeRefusal, ""},
    {"sameWordIgnoringCase",  "London",            "london",               "london please",   R::sameWord,         ""},
    {"capitalisedOnRequest",  "London",            "london",               "capitalise it",   std::nullopt,        "London"},
    {"shortSelectionSkipsLength", std::string(200, 'a'), "nineteen chars abcd", "expand it", std::nullopt,   std::string(200, 'a')},
    // No number in the selection: "twenty" is one the reply would lose.
    {"tooShort",              "abcdefg",           "plenty characters ab", "shorten it",      R::tooShort,         ""},
    {"exactlyTooShortEdge",   "characte",          "plenty characters ab", "shorten it",      std::nullopt,        "characte"},
    {"exactlyThreeTimes",     "twenty characters ab twenty characters ab twenty charactersa", "twenty characters ab", "repeat it", std::nullopt,
                              "twenty characters ab twenty characters ab twenty charactersa"},
    {"overThreeTimes",        "twenty characters ab twenty characters ab twenty charactersab", "twenty characters ab", "repeat it", R::tooLong, ""},
    {"addedFacts",            "we meet on monday at the zoo with grandma", "we meet on monday morning", "make it formal", R::addedFacts, ""},
    {"goodRewrite",           "We will meet on Monday morning.", "we meet on monday morning", "make it formal", std::nullopt,
                              "We will meet on Monday morning."},
    {"preambleAndQuotes",     "Here is the rewritten text:\n\"We meet on Monday.\"", "we meet on monday okay", "tidy it", std::nullopt,
                              "We meet on Monday."},
};
// clang-format on

// Rewrites users ask for most, and rewrites that change what the text says.
// clang-format off
const ReplyRow kRewriteRows[] = {
    {"typoFixesAddNoFacts", "The meeting is at three o'clock tomorrow in the conference room, please bring your laptops.",
     "Teh meeting is at thre oclock tomorow in the confrence room, please bring you're laptops.", "fix the typos",
     std::nullopt, "The meeting is at three o'clock tomorrow in the conference room, please bring your laptops."},
    {"translationToFrench", "La réunion est déplacée à jeudi à 15 h, apportez vos ordinateurs portables.",
     "the meeting moved to thursday at 15:00, bring your laptops", "translate to French", std::nullopt,
     "La réunion est déplacée à jeudi à 15 h, apportez vos ordinateurs portables."},
    {"inSpanish", "Gracias por tu ayuda con el informe de ayer.", "thanks for your help with the report yesterday",
     "in spanish please", std::nullopt, "Gracias por tu ayuda con el informe de ayer."},
    {"translationKeepsDigits", "La réunion est à 16 h.", "the meeting is at 15:00 today", "translate this into French",
     R::addedFacts, ""},
    {"greetingIsNoFact", "Dear team, the report is late and I will send it on Friday.",
     "the report is late and ill send it on friday", "make this more formal", std::nullopt,
     "Dear team, the report is late and I will send it on Friday."},
    {"helloAndSignOff", "Hello team,\n\nthe vendor has not yet sent the invoice.\n\nBest regards",
     "the vendor still hasnt sent the invoice", "make this more formal", std::nullopt,
     "Hello team,\n\nthe vendor has not yet sent the invoice.\n\nBest regards"},
    {"expansionIsNoNewWord", "Unfortunately, the vendor has not yet sent the signed contract.",
     "unfortunately the vendor still hasnt sent the signed contract", "make this more formal", std::nullopt,
     "Unfortunately, the vendor has not yet sent the signed contract."},
    {"contractionIsNoNewWord", "We won't make it, the train hasn't left yet.", "we will not make it the train has not left",
     "make it casual", std::nullopt, "We won't make it, the train hasn't left yet."},
    {"signOffNameIsAFact", "Dear team, the report is late.\n\nBest regards,\nJonathan", "the report is late sorry",
     "make this more formal", R::addedFacts, ""},
    {"changedNumber", "Our quarterly revenue grew by 15%, driven by new customers.",
     "Our quarterly revenue grew by twelve percent, mostly driven by new customers.", "shorter", R::addedFacts, ""},
    {"sameNumberOtherForm", "Quarterly revenue grew 12%, driven by new customers.",
     "Our quarterly revenue grew by twelve percent, mostly driven by new customers.", "shorter", std::nullopt,
     "Quarterly revenue grew 12%, driven by new customers."},
    {"changedDay", "We moved the review to Thursday at ten.", "we moved the review to tuesday at ten",
     "make it formal", R::addedFacts, ""},
    {"droppedClauseWithFacts", "The launch moved to Thursday, and the rest of the plan stays as it was.",
     "The launch moved to Thursday, Maria will handle the press release, we agreed to cut the budget by ten percent, "
     "and the rest of the plan stays as it was.", "shorter", R::tooShort, ""},
    {"droppedClauseWithoutFacts", "The launch moved to Thursday, Maria handles the press release and we agreed to cut "
     "the budget by ten percent.",
     "The launch moved to Thursday, Maria will handle the press release, we agreed to cut the budget by ten percent, "
     "and the rest of the plan stays as it was.", "shorter", std::nullopt,
     "The launch moved to Thursday, Maria handles the press release and we agreed to cut the budget by ten percent."},
    {"removalAskedFor", "The launch moved to Thursday.", "The launch moved to Thursday, Maria will handle the press.",
     "remove the part about Maria", std::nullopt, "The launch moved to Thursday."},
    {"chatAnswerShortSelection", "Of course! A more formal version would be: Thank you.", "thanks a lot",
     "make this more formal", R::addedFacts, ""},
    {"chatAnswerLongSelection", "Sure! Here is a shorter version: we meet on Monday.",
     "so we are going to meet on monday i think", "shorter", R::addedFacts, ""},
    {"chatClosing", "We meet on Monday morning. Let me know if you want any other changes!",
     "we meet on monday morning okay", "make it formal", R::addedFacts, ""},
    {"selectionOpensWithSure", "Sure, I can meet on Monday.", "sure i can meet on monday", "capitalise it",
     std::nullopt, "Sure, I can meet on Monday."},
};
// clang-format on

class ReplyChecks : public ::testing::TestWithParam<ReplyRow> {};

// Runs once for each row of both tables. The rejection is compared first, since it decides whether
// there is any text to look at.
TEST_P(ReplyChecks, Check) {
    const ReplyRow& row = GetParam();
    const T::ReplyCheck check = T::checkReply(row.reply, row.selection, row.instruction);
    EXPECT_EQ(check.rejection, row.rejection);
    if (!row.rejection) {
        // Has to stop the test when the text is absent, because the next line dereferences the
        // optional.
        ASSERT_TRUE(check.text.has_value());
        EXPECT_EQ(*check.text, row.cleaned);
    }
}

// The row name becomes part of the test name, so GoogleTest needs it to be unique within its table
// and made of letters and digits. A space or a hyphen in a name breaks the registration.
INSTANTIATE_TEST_SUITE_P(EditByVoiceTemplate, ReplyChecks, ::testing::ValuesIn(kReplyRows),
                         [](const auto& info) { return std::string(info.param.name); });
// A prefix of its own keeps these tests apart from the first table's, so a name has to be unique
// within one table and not across both.
INSTANTIATE_TEST_SUITE_P(Rewrites, ReplyChecks, ::testing::ValuesIn(kRewriteRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A few words selected and a request about style, length or language said
// over them: the model rewrites them; the request is never pasted.
TEST(EditByVoiceTemplate, ReadsShortRequestsOverShortSelectionsAsInstructions) {
    for (const char* request :
         {"shorter", "more formal", "in French", "a bit more formal please", "make it shorter",
          "can you make it shorter", "all caps", "into spanish", "as a question", "please fix the typo"}) {
        SCOPED_TRACE(request);
        // Three words and one word are both short selections, where the phrase alone must show
        // that it is a request. A longer selection would prove nothing here, as four words already
        // make "purple" an instruction.
        EXPECT_EQ(T::classifyIntent("see you soon", request), std::optional<bool>(true));
        EXPECT_EQ(T::classifyIntent("thanks", request), std::optional<bool>(true));
    }
    // Words that are only words: the replacement road.
    for (const char* word : {"purple", "french fries", "formality", "shortbread", "in the morning", "more"}) {
        SCOPED_TRACE(word);
        // These hold or resemble words from the requests above. "french fries" has a language and
        // "formality" starts like "formal", but neither asks for a change, so a match on part of
        // the phrase or on the start of a word would be too wide.
        EXPECT_EQ(T::classifyIntent("blue", word), std::optional<bool>(false));
    }
    // One style word selected, another said: the user means that word.
    EXPECT_EQ(T::classifyIntent("longer", "shorter"), std::optional<bool>(false));
    // The same phrase over "see you soon" is an instruction, so the selection takes part in the
    // decision and not just the spoken words.
    EXPECT_EQ(T::classifyIntent("more casual", "more formal"), std::optional<bool>(false));
    // Unlike the style words, a language named with "in" stays a request even when that language
    // is the selected word.
    EXPECT_EQ(T::classifyIntent("french", "in french"), std::optional<bool>(true));
}

struct SpokenOverAWordRow {
    const char* spoken;
    // What the user means, not what the rule answers. The two differ in rows that carry a miss.
    bool instruction;
    const char* miss; // why the rule reads it the other way; null when it reads it right
};

// Said with the chord over a short selection, as the recogniser writes it.
// An instruction read as a word is pasted over the selection; ordinary words
// read as an instruction go to the model.
// clang-format off
const SpokenOverAWordRow kSpokenOverAWordRows[] = {
    {"make it more formal",                   true,  nullptr},
    {"please make this shorter",              true,  nullptr},
    {"can you fix the spelling",              true,  nullptr},
    {"could you capitalise the first letter", true,  nullptr},
    {"shorter",                               true,  nullptr},
    {"in spanish",                            true,  nullptr},
    {"rephrase it",                           true,  "\"rephrase\" is no instruction verb"},
    {"turn it into a question",               true,  nullptr},
    {"all caps please",                       true,  nullptr},
    {"say it more politely",                  true,  "\"say\" is no instruction verb"},
    {"tuesday",                               false, nullptr},
    {"new york",                              false, nullptr},
    {"their",                                 false, nullptr},
    {"next friday afternoon",                 false, nullptr},
    {"make sure you bring the contract",      false, "a sentence said again that opens with \"make\""},
    {"in the morning",                        false, nullptr},
    {"more or less",                          false, nullptr},
    {"short and sweet",                       false, nullptr},
    {"please call me back",                   false, nullptr},
    {"can you send it by friday",             false, nullptr},
};
// clang-format on

TEST(EditByVoiceTemplate, TellsInstructionsFromWordsSaidOverAShortSelection) {
    for (const SpokenOverAWordRow& row : kSpokenOverAWordRows) {
        SCOPED_TRACE(row.spoken);
        // Both selections are short enough for the spoken words to decide, so one expected answer
        // serves for both.
        for (const char* selection : {"tomorrow", "see you soon"}) {
            const std::optional<bool> read = T::classifyIntent(selection, row.spoken);
            // A marked row has to be misread over both selections. If a change to the rule puts
            // "rephrase it" right over just one of them, the test fails and the mark has to be
            // looked at again.
            if (row.miss) {
                // A known miss stays one until the rule gets it right; then its mark goes.
                EXPECT_NE(read, std::optional<bool>(row.instruction))
                    << "now right: remove the miss mark (" << row.miss << ")";
                // Skips the check below, which expects the right answer and would contradict the
                // one just made.
                continue;
            }
            EXPECT_EQ(read, std::optional<bool>(row.instruction)) << selection;
        }
    }
}

// Words of the reply's own stand in for the selection's only when the user
// asked for another tone or length; any other instruction keeps every word
// a fact to check.
TEST(EditByVoiceTemplate, LetsARewordingThroughOnlyForToneOrLength) {
    const std::string selection = "so i reckon we should push the demo since the build keeps breaking";
    // Shares "we", "the", "demo" and "build" with the selection, while "propose", "postpone" and
    // "unstable" are new. Selection and reply stay fixed in both loops, so the instruction alone
    // decides between acceptance and addedFacts.
    const std::string reply = "I propose that we postpone the demo, as the build remains unstable.";
    for (const char* instruction : {"make this more formal", "more professional please", "tone it down", "shorter",
                                    "can you shorten it", "make it sound polite"}) {
        SCOPED_TRACE(instruction);
        EXPECT_EQ(T::checkReply(reply, selection, instruction).rejection, std::nullopt);
    }
    // These ask for corrections, another reader or another shape. None of them names a tone or a
    // length, so the new words count as added facts.
    for (const char* instruction :
         {"fix the typos", "rewrite it for the team", "make it a list", "turn it into a question"}) {
        SCOPED_TRACE(instruction);
        EXPECT_EQ(T::checkReply(reply, selection, instruction).rejection, std::optional(R::addedFacts));
    }
}

TEST(EditByVoiceTemplate, RejectionsHaveRawValuesAndSentences) {
    // Adding or removing a rejection changes this count. A new case also needs a raw value and a
    // sentence.
    EXPECT_EQ(allCases<R>().size(), 12u);
    EXPECT_EQ(fromRawValue<R>("sayTheWord"), R::sayTheWord);
    // Raw values match by exact case; a near match gives nothing instead of the closest case.
    EXPECT_EQ(fromRawValue<R>("SayTheWord"), std::nullopt);
    EXPECT_EQ(T::sentence(R::sameWord), "That came back as the same word. Try spelling it out.");
}

TEST(EditByVoiceTemplate, TellsRealSpeech) {
    // Short phrases and marks that count as silence. "you" and "Thank you." are refused as whole
    // utterances, while "you two" and "thank you very much" below pass, so the comparison covers
    // the full phrase and not its opening words.
    for (const char* nothing : {"", "...", "Thanks!", "you", "[BLANK_AUDIO]", "Thank you."}) {
        SCOPED_TRACE(nothing);
        EXPECT_FALSE(T::isRealSpeech(nothing));
    }
    for (const char* real : {"you two", "42", "thank you very much"}) {
        // "42" has no letters, so digits have to count as speech too.
        SCOPED_TRACE(real);
        EXPECT_TRUE(T::isRealSpeech(real));
    }
}

TEST(EditByVoiceTemplate, CleansAndComparesWords) {
    // Trims the spaces and the final stop but keeps the capital, because this text is meant to be
    // inserted. The comparison key below also lowers the case, since it serves to compare.
    EXPECT_EQ(T::cleanReplacement(" Blue. "), "Blue");
    // Marks go from the ends only. The apostrophe inside "don't" stays, whereas the quotes around
    // 'Blue' are dropped.
    EXPECT_EQ(T::comparisonKey(" Don't! "), "don't");
    EXPECT_EQ(T::comparisonKey("'Blue'"), "blue");
    EXPECT_EQ(T::lettersAndDigits("a-b 1!"), "ab1");
}

TEST(EditByVoiceTemplate, QuotesPreview) {
    // The double space becomes one in the preview.
    EXPECT_EQ(T::quotedPreview("a  b", 10), "\u201Ca b\u201D");
    // Twelve letters are cut to the limit of ten. The ellipsis and the quotes come on top of that
    // limit.
    EXPECT_EQ(T::quotedPreview("abcdefghijkl", 10), "\u201Cabcdefghij\u2026\u201D");
    // Text exactly as long as the limit is shown whole, without an ellipsis.
    EXPECT_EQ(T::quotedPreview(std::string(40, 'x'), 40), "\u201C" + std::string(40, 'x') + "\u201D");
}

TEST(EditByVoiceTemplate, AlignsARepeatedSentence) {
    const std::string sentence = "put it over there now";
    // The two sentences agree everywhere except at the selected word, so what was said in its
    // place is the replacement.
    EXPECT_EQ(T::sentenceReplacement("put it over their now", "there", sentence, {}, noNames),
              T::SentenceMatch::replacement("their"));
    // Saying the sentence again unchanged gives a result of its own, so a caller can tell it from
    // a failed alignment.
    EXPECT_EQ(T::sentenceReplacement("put it over there now", "there", sentence, {}, noNames),
              T::SentenceMatch::sentenceUnchanged());
    // "under" differs as well as "their". With two changes it is unclear what the user meant, so
    // no replacement is picked.
    EXPECT_EQ(T::sentenceReplacement("put it under their now", "there", sentence, {}, noNames),
              T::SentenceMatch::severalDifferences());
    // A single word does not line up with the sentence and is not a repetition of it.
    EXPECT_EQ(T::sentenceReplacement("their", "there", sentence, {}, noNames), T::SentenceMatch::noAlignment());
    // A recogniser writes lower case without marks; the sentence has both.
    EXPECT_EQ(T::sentenceReplacement("we meet on tuesday", "Monday", "We meet on Monday.", {}, noNames),
              T::SentenceMatch::replacement("Tuesday"));
}

} // namespace
} // namespace quillotte
