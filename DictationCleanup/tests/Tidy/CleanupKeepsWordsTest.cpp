// Whatever a clean-up drops, it drops by a rule: fillers, a restart's marker
// and the words its correction repairs, the second copy of a stutter. Every
// other word the speaker said comes out, however long the dictation and
// however often a phrase comes back.
#include "DictationCleanup/Commands/CommandWordModel.h"
#include "DictationCleanup/Passes/CleanupPrePass.h"
#include "DictationCleanup/Text/CleanupText.h"
#include "DictationCleanup/Tidy/RuleBasedTidyUp.h"
#include "DictationCleanup/tests/support/DictationCorpus.h"
#include "Platform/Speech/PocketsphinxNgramModel.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

namespace quillotte {
namespace {

using testing::CorpusDictation;
using testing::DictationCorpus;

// The corpus run and the hand-tagged check both clean through this one call, so the two judge the
// same settings.
std::string tidied(const CorpusDictation& dictation) {
    return RuleBasedTidyUp::tidy(dictation.text(), dictation.kind, {}, SpokenCommandOptions::standard(),
                                 QuestionMarkRule::openingWord);
}

// In the first row "client or rather" goes from both copies of the restart, and the second copy is
// not mistaken for a repeat of the first, since many words lie between them. In the last row
// "check the logs" is said three times: the second follows the first directly and is dropped, the
// third comes after other words and stays.
TEST(CleanupKeepsWords, PhrasesSaidAgainAroundARestart) {
    // In the second row the correction reaches back just one word: "tuesday no wait" gives way to
    // "Wednesday", and the long run of words before it must come out whole.
    const struct {
        const char* name;
        const char* text;
        const char* expected;
    } rows[] = {
        {"sameRestartTwice",
         "call the client or rather email them first then please send me your notes from the review before lunch "
         "and check the logs on the staging server call the client or rather email them first",
         "Call the email them first then please send me your notes from the review before lunch and check the logs "
         "on the staging server call the email them first."},
        {"correctionWordSaidLongBefore",
         "send the draft to anna and the budget to tom and ask marco to print the slides for the review on tuesday "
         "no wait wednesday",
         "Send the draft to anna and the budget to tom and ask marco to print the slides for the review on "
         "Wednesday."},
        {"softMarkerFarFromItsSharedWord",
         "the report is long and we will send it today but the numbers are actually fine",
         "The report is long and we will send it today but the numbers are actually fine."},
        {"repeatOnlyWhenAdjacent", "check the logs check the logs then check the build and check the logs",
         "Check the logs then check the build and check the logs."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The whole text is compared, so the opening capital and the closing full stop that the
        // tidy-up adds are checked along with the words.
        EXPECT_EQ(RuleBasedTidyUp::tidy(row.text, AppCategory::email, {}, SpokenCommandOptions::standard(),
                                        QuestionMarkRule::openingWord),
                  row.expected);
    }
}

// Mixed e-mails, chat and notes of 200 to 20,000 words, with fillers,
// stutters, a restart every 40 words or so and phrases said again far apart.
TEST(CleanupKeepsWords, EveryWordNoRuleNamesComesOut) {
    const std::vector<CorpusDictation> corpus = DictationCorpus::corpus(46, 100);
    std::size_t words = 0, restarts = 0;
    for (const CorpusDictation& dictation : corpus) {
        words += dictation.wordCount();
        restarts += dictation.restartCount;
        const std::string text = dictation.text();
        const std::string cleaned = tidied(dictation);
        // The length is the label that tells one generated dictation from another in a failure.
        SCOPED_TRACE(std::to_string(dictation.wordCount()) + " words");
        // The check takes the dictation itself, not its plain text, because the tags on it say
        // which words may go. An empty result means that nothing else is missing.
        EXPECT_EQ(DictationCorpus::lostWords(dictation, cleaned), std::nullopt);
        // The model clean-up's pre-pass collapses stutters and applies the
        // spoken commands; it too keeps the speaker's words.
        const PrePassResult prePass =
            CleanupPrePass::run(text, std::vector<DictionaryRule>{}, SpokenCommandOptions::standard());
        EXPECT_EQ(DictationCorpus::lostWords(dictation, prePass.textForModel), std::nullopt);
        // The rules did their work: no hesitation is left.
        for (const std::string& key : CleanupText::normalizedWords(cleaned))
            ASSERT_TRUE(key != "um" && key != "uh" && key != "er" && key != "hmm" && key != "umm") << cleaned;
    }
    // These floors keep the test from passing on a corpus that has become too small or too smooth.
    // At exactly 400,000 words the integer division asks for at least 6,666 restarts.
    EXPECT_GE(words, 400'000u);
    EXPECT_GE(restarts, words / 60);
}

// Ordinary sentences that hold the command words, "period" and "i mean" in
// their plain senses, each slot filled from a small list: every word of
// meaning the speaker said comes out, as often as it was said.
TEST(CleanupKeepsWords, CommandWordsInTheirPlainSense) {
    // clang-format off
    const std::vector<std::string> templates = {
        "never mind the {noun} we will {verb} the {other} on {day}",
        "{subject} tend to forget that the {noun} is due on {day}",
        "please do not forget that the {noun} needs a {adjective} {other}",
        "{subject} will never forget it when the {noun} arrives",
        "the dog likes to scratch that {adjective} {noun} by the door",
        "the {noun} was {adjective} but never mind it was worth the {other}",
        "{subject} never mind waiting for the {noun} on {day}",
        "the {kind} period ends on {day} for the {noun}",
        "we had a long period of {adjective} weather before the {noun}",
        "a period of {adjective} work follows the {noun} on {day}",
        "the {noun} is {adjective} i mean it this time",
        "i meant to {verb} the {noun} before {day}",
        "the {noun} was {adjective} i mean really {adjective}",
        "that is exactly what i mean about the {noun}",
        "do you see what i mean about the {adjective} {noun}",
        "the {noun} looks {adjective} i mean we could {verb} the {other}",
        "i mean no harm to the {noun} or the {other}",
    };
    // The nouns and the kinds drive the two loops below, while the other lists are indexed modulo
    // their size. They may therefore differ in length, but none may be empty.
    const std::vector<std::string> nouns = {"report", "garden", "invoice", "kitchen", "parcel"};
    const std::vector<std::string> others = {"budget", "window", "meeting"};
    const std::vector<std::string> verbs = {"check", "paint", "send"};
    const std::vector<std::string> days = {"monday", "friday"};
    const std::vector<std::string> adjectives = {"quiet", "heavy", "bright"};
    const std::vector<std::string> subjects = {"we", "they", "my sister"};
    const std::vector<std::string> kinds = {"waiting", "trial", "notice", "grace", "billing"};
    // clang-format on
    const auto fill = [](std::string text, const std::string& slot, const std::string& value) {
        // The search starts again from the front after each replacement, so a slot that appears
        // twice gets the same value in both places. A value must not contain its own slot, or the
        // loop would not end.
        for (std::size_t at; (at = text.find(slot)) != std::string::npos;) text.replace(at, slot.size(), value);
        return text;
    };
    // Counts are kept per word, not just presence, because "the report was quiet i mean really
    // quiet" has to give back both uses of "quiet". Function words are left out by contentWords,
    // so this check says nothing about them.
    const auto counted = [](const std::string& text) {
        std::map<std::string, int> counts;
        for (const std::string& word : CleanupText::contentWords(text)) ++counts[word];
        return counts;
    };
    std::size_t checked = 0;
    for (const std::string& pattern : templates) {
        for (std::size_t n = 0; n < nouns.size(); ++n) {
            for (std::size_t k = 0; k < kinds.size(); ++k) {
                std::string text = fill(pattern, "{noun}", nouns[n]);
                // The offsets vary the words without a loop for each list. With n = 1 and k = 2
                // the noun is "garden", the other is "budget" (3 % 3 = 0), the verb is "send" (5 %
                // 3 = 2), the day is "monday" and the subject is "they" (4 % 3 = 1).
                text = fill(text, "{other}", others[(n + k) % others.size()]);
                text = fill(text, "{verb}", verbs[(n + 2 * k) % verbs.size()]);
                text = fill(text, "{day}", days[k % days.size()]);
                text = fill(text, "{adjective}", adjectives[(n + k) % adjectives.size()]);
                text = fill(text, "{subject}", subjects[(2 * n + k) % subjects.size()]);
                text = fill(text, "{kind}", kinds[k]);
                for (const AppCategory kind : {AppCategory::prose, AppCategory::workChat}) {
                    // Standalone commands are switched on, unlike in the corpus run, so that these
                    // plain uses of the command words are put to the harder test.
                    const std::string cleaned = RuleBasedTidyUp::tidy(
                        text, kind, {}, SpokenCommandOptions::standard().withStandaloneCommands(true),
                        QuestionMarkRule::openingWord);
                    const std::map<std::string, int> said = counted(text);
                    const std::map<std::string, int> written = counted(cleaned);
                    for (const auto& [word, count] : said) {
                        const auto found = written.find(word);
                        // More copies than were said would pass; only a shortfall counts as a
                        // loss. The test against end() has to come first, since there is no count
                        // to read for a missing word.
                        EXPECT_TRUE(found != written.end() && found->second >= count)
                            << "lost \"" << word << "\" from \"" << text << "\": " << cleaned;
                    }
                    ++checked;
                }
            }
        }
    }
    // 17 templates, 25 fillings and 2 categories make 850 checks. The floor allows for the loss of
    // one template, which takes away 50, but not of two.
    EXPECT_GE(checked, 800u);
}

// Dictations in which every command that is also English is said both
// ways: a sentence that uses the words plainly, a spoken full stop, then a
// sentence with the command in it (the command's words and those it
// scratches marked "~"). With the recogniser's word model, as in the
// application: every word of meaning not scratched comes out as often as it
// was said, and no command is typed.
TEST(CleanupKeepsWords, EachCommandIsObeyedAndEachPlainUseKept) {
    // The pointer may be empty, so it is asserted before use; without the model the sentences
    // below would be judged under other conditions than the test describes.
    auto model = platform::PocketsphinxNgramModel::shared();
    ASSERT_TRUE(model) << "the recogniser's word model did not load";
    // The object needs a name so that it lives to the end of the test and spans the tidy calls
    // below. An unnamed temporary would be destroyed at the end of this statement.
    const CommandWordModel::Scope scope(model);
    // clang-format off
    const std::vector<std::string> plain = {
        "never mind the {noun} we will {verb} the {other} on {day}",
        "{subject} tend to forget that the {noun} is due on {day}",
        "the dog likes to scratch that {adjective} {noun} by the door",
        "the {kind} period ends on {day} for the {noun}",
        "we had a short period of {adjective} weather before {day}",
        "please do not forget it when the {noun} arrives on {day}",
        "the kids always scratch that {adjective} {noun}",
        "it was a {adjective} period for the {noun}",
        "{subject} will never mind if the {noun} is late",
    };
    // The "~" tags one word at a time, so a tagged slot must be filled with a single word. That
    // holds for the verbs, nouns, others and days used here; "my sister" would lose its tag on the
    // second word. In the row ending in "~period" the command scratches nothing, so just the
    // command word itself goes.
    const std::vector<std::string> commands = {
        "~{verb} ~the ~{noun} ~to ~them ~scratch ~that {verb} the {noun} to the {other}",
        "~ask ~him ~to ~{verb} ~the ~{noun} ~never ~mind",
        "~book ~a ~table ~for ~us ~forget ~that i will {verb} the {noun} on {day}",
        "~i ~will ~{verb} ~the ~{noun} ~on ~{day} ~forget ~it i will {verb} the {other} on {day}",
        "~i ~can ~{verb} ~the ~{noun} ~later ~scratch ~that",
        "the {noun} arrived on {day} ~period",
        "~can ~you ~{verb} ~the ~{other} ~nevermind i {verb} it on {day}",
    };
    const std::vector<std::string> nouns = {"report", "garden", "invoice", "kitchen", "parcel"};
    const std::vector<std::string> others = {"budget", "window", "meeting"};
    const std::vector<std::string> verbs = {"check", "paint", "send"};
    const std::vector<std::string> days = {"monday", "friday"};
    const std::vector<std::string> adjectives = {"quiet", "heavy", "bright"};
    const std::vector<std::string> subjects = {"we", "they", "my sister"};
    const std::vector<std::string> kinds = {"waiting", "trial", "notice", "grace", "billing"};
    // clang-format on
    const auto fill = [&](std::string text, std::size_t n, std::size_t k) {
        const std::pair<std::string, std::string> slots[] = {
            {"{noun}", nouns[n % nouns.size()]},
            {"{other}", others[(n + k) % others.size()]},
            {"{verb}", verbs[(n + 2 * k) % verbs.size()]},
            {"{day}", days[k % days.size()]},
            {"{adjective}", adjectives[(n + k) % adjectives.size()]},
            {"{subject}", subjects[(2 * n + k) % subjects.size()]},
            {"{kind}", kinds[k % kinds.size()]},
        };
        for (const auto& [slot, value] : slots)
            for (std::size_t at; (at = text.find(slot)) != std::string::npos;) text.replace(at, slot.size(), value);
        return text;
    };
    const auto counted = [](const std::string& text) {
        std::map<std::string, int> counts;
        for (const std::string& word : CleanupText::contentWords(text)) ++counts[word];
        return counts;
    };
    // The optional space covers both "never mind" and "nevermind", and the word boundaries keep
    // out longer words such as "periods". The pattern is in lower case, so the text has to be
    // lowered before it is searched.
    const std::regex commandWords("\\b(period|scratch that|never ?mind|forget (that|it))\\b");
    const auto commandCount = [&](const std::string& text) {
        // The iterators point into this string, so it must be a named local that outlives the
        // count.
        std::string lower = CleanupText::lowercased(text);
        return std::distance(std::sregex_iterator(lower.begin(), lower.end(), commandWords), std::sregex_iterator());
    };
    std::size_t checked = 0;
    for (std::size_t p = 0; p < plain.size(); ++p) {
        for (std::size_t c = 0; c < commands.size(); ++c) {
            for (std::size_t n = 0; n < nouns.size(); ++n) {
                const std::size_t k = p + c + n;
                // The second sentence uses n + 1, which gives it another noun and another verb, so
                // its words cannot make up for a noun or verb lost from the first. With p, c and n
                // all 0, the first speaks of "check" and "report", the second of "paint" and
                // "garden".
                const std::string said = fill(plain[p], n, k) + " ~period " + fill(commands[c], n + 1, k);
                std::string heard, kept;
                // One tagged text yields two: heard has the tags removed and is what gets tidied,
                // while kept has the tagged words removed and is what must come out. In that first
                // case "paint" is heard twice but kept once.
                for (const std::string& word : CleanupText::words(said)) {
                    const bool goes = word.front() == '~';
                    heard += (heard.empty() ? "" : " ") + word.substr(goes ? 1 : 0);
                    if (!goes) kept += (kept.empty() ? "" : " ") + word;
                }
                const std::string plainPart = fill(plain[p], n, k);
                for (const AppCategory kind : {AppCategory::prose, AppCategory::workChat}) {
                    const std::string cleaned = RuleBasedTidyUp::tidy(
                        heard, kind, {}, SpokenCommandOptions::standard().withStandaloneCommands(true),
                        QuestionMarkRule::openingWord);
                    const std::map<std::string, int> written = counted(cleaned);
                    // The counts come from kept, not heard, since scratched words are meant to be
                    // missing.
                    for (const auto& [word, count] : counted(kept)) {
                        const auto found = written.find(word);
                        EXPECT_TRUE(found != written.end() && found->second >= count)
                            << "lost \"" << word << "\" from \"" << heard << "\": " << cleaned;
                    }
                    // The plain sentences each hold one command phrase, and the second sentence
                    // should leave none, so one is expected. A higher count means a command was
                    // typed out, a lower one that a plain use was taken for a command.
                    EXPECT_EQ(commandCount(cleaned), commandCount(plainPart))
                        << "a command typed or a plain use lost in \"" << heard << "\": " << cleaned;
                    ++checked;
                }
            }
        }
    }
    // 9 plain sentences, 7 commands, 5 nouns and 2 categories make 630 checks, so losing a single
    // row from either list drops below the floor.
    EXPECT_GE(checked, 600u);
}

// The corpus itself: the tags are what the check reads, so they must be
// right. A hand-tagged dictation loses nothing; dropping a word that no rule
// names is caught, with the place.
TEST(CleanupKeepsWords, TheCheckFindsALostWord) {
    // Three rules meet here: a filler, a restart whose marker "no wait" takes "on monday" with it,
    // and a stutter. The line break must survive, and the full stop is added at the very end, not
    // after the first line.
    const CorpusDictation dictation = DictationCorpus::marked(
        "~um so the review is ~on ~monday ~no ~wait on friday\nthanks ~thanks", AppCategory::email);
    EXPECT_EQ(dictation.text(), "um so the review is on monday no wait on friday\nthanks thanks");
    EXPECT_EQ(tidied(dictation), "So the review is on Friday\nThanks.");
    EXPECT_EQ(DictationCorpus::lostWords(dictation, tidied(dictation)), std::nullopt);
    // This text is written by hand with "thanks" missing, to prove that the check can fail at all.
    const auto lost = DictationCorpus::lostWords(dictation, "So the review is on Friday.");
    ASSERT_TRUE(lost);
    // Positions start at 1 and count tagged words too: the first "thanks" is word 12 and its
    // tagged copy is word 13.
    EXPECT_NE(lost->find("lost \"thanks\", word 12 of 13"), std::string::npos) << *lost;

    const CorpusDictation generated = DictationCorpus::generate(7, 2000);
    EXPECT_GE(generated.wordCount(), 2000u);
    // The same arguments must give the same text, or a failure in the corpus run could not be
    // reproduced.
    EXPECT_EQ(DictationCorpus::generate(7, 2000).text(), generated.text());
    EXPECT_GT(generated.restartCount, 20u);
}

} // namespace
} // namespace quillotte
