/*
 * Checks the texts that describe how someone dictates: the catchphrase, what a word count amounts
 * to, speed against typing, and the persona with its reason and description. Tables of rows drive
 * the phrase, speed and persona tests, with many rows placed on either side of a threshold.
 * VoiceProfile::make() joins the pieces, taking persona, reason and description from one
 * VoiceProfileInput. Numbers in the sentences follow the locale passed in, or the process's locale
 * when it is empty. One test changes that process-wide locale and puts it back at the end.
 */
#include "DictationCore/Insights/Voice/PhraseCount.h"
#include "DictationCore/Insights/Voice/SpeedComparison.h"
#include "DictationCore/Insights/Voice/VoiceProfile.h"
#include "DictationCore/Insights/Voice/WordsEquivalent.h"
#include "DictationCore/Text/Words/Stopwords.h"
#include "InsightsFixtures.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

namespace quillotte {
namespace {

// The same text dictated n times, which gives each phrase in it a count of at least n.
std::vector<std::string> times(const std::string& text, int n) { return std::vector<std::string>(n, text); }

// Texts to search, the count a phrase has to reach, and the expected phrase in lower case, or
// nullopt when none qualifies.
struct PhraseRow {
    const char* name;
    std::vector<std::string> texts;
    std::int64_t minimum;
    std::optional<PhraseCount> best;
};

// clang-format off
const PhraseRow kPhraseRows[] = {
    {"shorterWinsOnEqualContent", times("see you tomorrow", 3),    3, PhraseCount{"you tomorrow", 3}},
    {"twoContentWords",           times("circle back on this", 3), 3, PhraseCount{"circle back", 3}},
    {"onlyTwice",                 times("circle back", 2),         3, std::nullopt},
    {"twiceWithMinimumTwo",       times("circle back", 2),         2, PhraseCount{"circle back", 2}},
    {"namesAndNumbersSkipped",    times("call Oslo at 5", 3),      3, std::nullopt},
    // A capital at the start of a text says nothing about a name.
    {"firstWordIsNoName",         times("Oslo calling now", 3),    3, PhraseCount{"oslo calling", 3}},
    {"singleWords",               times("hello", 5),               1, std::nullopt},
    {"noTexts",                   {},                              1, std::nullopt},
    {"overlapsCountEachTime",     {"go go go go"},                 3, PhraseCount{"go go", 3}},
    {"allStopWordsSkipped",       times("and then", 4),            1, std::nullopt},
    {"fractionIsANumber",         times("add \u00bd cup", 3),      3, std::nullopt},
    {"higherCountWins",           {"red apple pie", "red apple tart", "green apple pie"}, 2, PhraseCount{"apple pie", 2}},
};
// clang-format on

class Catchphrase : public ::testing::TestWithParam<PhraseRow> {};
TEST_P(Catchphrase, Picks) {
    // Windows of neighbouring words are counted, and two words are the shortest phrase. Four times
    // "go" holds "go go" at three positions, so overlaps count. In "call Oslo at 5" each window
    // has a name, a number or nothing but stop words, so none is left. In the last row "red apple"
    // and "apple pie" both occur twice, and the one first in text order is picked.
    EXPECT_EQ(PhraseCount::catchphrase(GetParam().texts, GetParam().minimum, Stopwords::words()), GetParam().best);
}
INSTANTIATE_TEST_SUITE_P(PhraseCount, Catchphrase, ::testing::ValuesIn(kPhraseRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PhraseCount, ProperNames) {
    // A word is a name if it is seen with a capital away from the start of a text and is not
    // written in lower case elsewhere. The result holds it in lower case.
    EXPECT_EQ(PhraseCount::properNames(std::vector<std::string>{"Oslo is far", "we fly to Oslo"}),
              (std::unordered_set<std::string>{"oslo"}));
    // At the start of a text the capital proves nothing, so this one text names nobody.
    EXPECT_TRUE(PhraseCount::properNames(std::vector<std::string>{"Oslo is far"}).empty());
    // One lower-case use outweighs the capital in the other text.
    EXPECT_TRUE(PhraseCount::properNames(std::vector<std::string>{"to Oslo", "oslo"}).empty());
    // After a full stop inside a text a capital still counts.
    EXPECT_EQ(PhraseCount::properNames(std::vector<std::string>{"ok. Then"}), (std::unordered_set<std::string>{"then"}));
}

TEST(PhraseCount, PronounIIsANameOnlyInsideATextAndNotAtItsStart) {
    // At the start of each text "I" is exempt, so "i think" counts.
    EXPECT_EQ(PhraseCount::catchphrase(times("I think so", 3), 3, Stopwords::words()), (PhraseCount{"i think", 3}));
    // Inside a text "I" is always written with a capital: a name, so no window holds it.
    EXPECT_EQ(PhraseCount::catchphrase(times("well I think so", 3), 3, Stopwords::words()), (PhraseCount{"think so", 3}));
    // One text writing it in lower case takes it off the list of names.
    auto texts = times("well I think so", 3);
    // This text adds only one "i said", far below the minimum. Its purpose is the lower-case "i",
    // which lets windows with that word count again.
    texts.push_back("i said");
    EXPECT_EQ(PhraseCount::catchphrase(texts, 3, Stopwords::words()), (PhraseCount{"i think", 3}));
}

TEST(PhraseCount, EmptyStopWordsSkipNothingAndTiesGoToTextOrder) {
    // With no stop words given, a phrase that the usual list would reject is accepted.
    EXPECT_EQ(PhraseCount::catchphrase(times("and then", 2), 2, {}), (PhraseCount{"and then", 2}));
    // Both phrases occur once. The tie goes to the one that sorts first, not to the one seen
    // first.
    EXPECT_EQ(PhraseCount::catchphrase(std::vector<std::string>{"zeta yak", "alpha beta"}, 1, {}),
              (PhraseCount{"alpha beta", 1}));
    // Runs of blanks separate words, and blanks at either end add none.
    EXPECT_EQ(PhraseCount::wordCount(" a  b c "), 3);
    EXPECT_EQ(PhraseCount::wordCount(""), 0);
}

TEST(WordsEquivalent, Candidates) {
    using U = WordsEquivalent::Unit;
    // A page stands for 300 words and amounts are rounded: 149 words are just under half a page
    // and give 0, which is left out, while 150 give 1.
    EXPECT_TRUE(WordsEquivalent::candidates(149).empty());
    EXPECT_TRUE(WordsEquivalent::candidates(-1000).empty());
    EXPECT_EQ(WordsEquivalent::candidates(150), (std::vector<WordsEquivalent>{{U::pages, 1}}));
    EXPECT_EQ(WordsEquivalent::candidates(4500), (std::vector<WordsEquivalent>{{U::hoursOfSpeech, 1}, {U::pages, 15}}));
    // The largest unit comes first and pages last. A unit is listed once its rounded amount
    // reaches 1, so the list grows with the word count.
    EXPECT_EQ(WordsEquivalent::candidates(45000),
              (std::vector<WordsEquivalent>{{U::novels, 1}, {U::podcastSeasons, 1}, {U::hoursOfSpeech, 5}, {U::pages, 150}}));
    // The day number walks through the candidates and wraps round: day 1 takes the second, day 3
    // is back at the first.
    EXPECT_EQ(WordsEquivalent::pick(45000, 1), (WordsEquivalent{U::podcastSeasons, 1}));
    EXPECT_EQ(WordsEquivalent::pick(45000, 3), (WordsEquivalent{U::novels, 1}));
    // With three larger units to choose from, pages are left out of the rotation on each of ten
    // days in a row.
    for (int day = 0; day < 10; ++day) EXPECT_NE(WordsEquivalent::pick(45000, day)->unit, U::pages);
    EXPECT_EQ(WordsEquivalent::pick(4500, 10), (WordsEquivalent{U::hoursOfSpeech, 1}));
    // With two candidates pages do take their turn: even days give hours, odd days pages.
    EXPECT_EQ(WordsEquivalent::pick(4500, 11), (WordsEquivalent{U::pages, 15}));
    EXPECT_EQ(WordsEquivalent::pick(4500, 0), (WordsEquivalent{U::hoursOfSpeech, 1}));
    // A negative day must wrap as well. In C++ -1 % 2 is -1, which would be no valid index; the
    // expected result is the last candidate.
    EXPECT_EQ(WordsEquivalent::pick(4500, -1), (WordsEquivalent{U::pages, 15}));
    EXPECT_EQ(WordsEquivalent::pick(100, 5), std::nullopt);
}

TEST(WordsEquivalent, DayOfYearAndSentences) {
    using U = WordsEquivalent::Unit;
    EXPECT_EQ(WordsEquivalent::dayOfYear(2025, 1, 1, testing::utcCalendar()), 1);
    // 2024 is a leap year, so its last day is number 366.
    EXPECT_EQ(WordsEquivalent::dayOfYear(2024, 12, 31, testing::utcCalendar()), 366);
    // January and February 2025 have 31 + 28 days, so March 1 is day 60, also in a zone far ahead
    // of UTC.
    EXPECT_EQ(WordsEquivalent::dayOfYear(2025, 3, 1, Calendar::gregorian(*TimeZone::named("Pacific/Kiritimati"))), 60);
    // A year beyond the calendar's reach gives 0, which no real day has.
    EXPECT_EQ(WordsEquivalent::dayOfYear(4'000'000'000, 1, 1, testing::utcCalendar()), 0);
    // An amount of 1 takes the singular noun.
    EXPECT_EQ((WordsEquivalent{U::podcastSeasons, 1}).sentence("en_US"), "About 1 podcast season.");
    EXPECT_EQ((WordsEquivalent{U::novels, 2}).sentence("en_US"), "About 2 novels.");
    EXPECT_EQ((WordsEquivalent{U::pages, 1250}).sentence("en_US"), "About 1,250 pages.");
    // A locale name with an encoding suffix, as a Unix environment gives it, still selects German
    // grouping.
    EXPECT_EQ((WordsEquivalent{U::pages, 1250}).sentence("de_DE.UTF-8"), "About 1.250 pages.");
    EXPECT_EQ((WordsEquivalent{U::hoursOfSpeech, 3}).sentence("en_US"), "About 3 hours of speech.");
}

// A speaking speed, the typing speed it is compared with, and the sentence expected, or nullopt
// when either of them is missing or zero.
struct SpeedRow {
    const char* name;
    std::optional<double> speed;
    std::int64_t baseline;
    std::optional<std::string> sentence;
};

// clang-format off
const SpeedRow kSpeedRows[] = {
    {"slower",        30,   40, "Slower than your typing speed."},
    {"aboutAtLower",  32,   40, "About your typing speed."},
    {"aboutBelow",    47.9, 40, "About your typing speed."},
    {"onceAtUpper",   48,   40, "1 times your typing speed."},
    {"roundsToHalfUp",110,  40, "3 times your typing speed."},
    {"twoAndAHalf",   100,  40, "2.5 times your typing speed."},
    {"zeroBaseline",  100,  0,  std::nullopt},
    {"zeroSpeed",     0,    40, std::nullopt},
    {"noSpeed",       std::nullopt, 40, std::nullopt},
};
// clang-format on

class Speed : public ::testing::TestWithParam<SpeedRow> {};
TEST_P(Speed, Sentence) {
    // The ratio of the speeds picks the wording: 30 / 40 = 0.75 is slower, 0.8 up to just under
    // 1.2 is about the same, and from 1.2 on a factor is named. The factor is rounded to the
    // nearest half: 48 / 40 = 1.2 becomes 1, and 110 / 40 = 2.75 becomes 3.
    EXPECT_EQ(SpeedComparison::sentence(GetParam().speed, GetParam().baseline, "en_US"), GetParam().sentence);
}
INSTANTIATE_TEST_SUITE_P(SpeedComparison, Speed, ::testing::ValuesIn(kSpeedRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SpeedComparison, LocaleDecimalSeparatorAndFraction) {
    EXPECT_EQ(SpeedComparison::sentence(100, 40, "de_DE"), "2,5 times your typing speed.");
    // The fraction is speed over baseline, held between 0 and 1: 60 / 40 is cut to 1 and a
    // negative speed to 0. Unlike sentence(), it answers 0 and not nullopt when there is nothing
    // to compare.
    EXPECT_EQ(SpeedComparison::fraction(20, 40), 0.5);
    EXPECT_EQ(SpeedComparison::fraction(60, 40), 1);
    EXPECT_EQ(SpeedComparison::fraction(60, 0), 0);
    EXPECT_EQ(SpeedComparison::fraction(std::nullopt, 40), 0);
    EXPECT_EQ(SpeedComparison::fraction(-5, 40), 0);
}

// ---- Persona ----

AppGroupShare shareOf(AppCategory c, double share) { return {AppGroup::category(c), 1, share}; }

// Starts from an empty input and lets the lambda set just the fields a case is about, so a new
// field in the input does not touch the rows. The change is made in place, which is why the
// lambdas take a reference.
VoiceProfileInput with(auto change) {
    auto input = VoiceProfileInput::empty();
    change(input);
    return input;
}

// An input and the persona it must lead to. Rows come in pairs around a limit, so moving a
// threshold by one makes a row fail.
struct PersonaRow {
    const char* name;
    VoiceProfileInput input;
    VoicePersona persona;
};

using P = VoicePersona;
// clang-format off
const PersonaRow kPersonaRows[] = {
    {"marathon",          with([](auto& i) { i.totalWords = 100000; i.currentStreak = 40; }),           P::marathonVoice},
    {"everyDay",          with([](auto& i) { i.totalWords = 99999; i.currentStreak = 30; }),            P::everyDay},
    {"fastAt150",         with([](auto& i) { i.medianWordsPerMinute = 150; }),                          P::fastTalker},
    {"notFastAt149",      with([](auto& i) { i.medianWordsPerMinute = 149; }),                          P::steadyVoice},
    {"owlAt4",            with([](auto& i) { i.peakHour = 4; }),                                         P::nightOwl},
    {"owlAt22",           with([](auto& i) { i.peakHour = 22; }),                                        P::nightOwl},
    {"birdAt5",           with([](auto& i) { i.peakHour = 5; }),                                         P::earlyBird},
    {"birdAt8",           with([](auto& i) { i.peakHour = 8; }),                                         P::earlyBird},
    {"neitherAt9",        with([](auto& i) { i.peakHour = 9; }),                                         P::steadyVoice},
    {"neitherAt21",       with([](auto& i) { i.peakHour = 21; }),                                        P::steadyVoice},
    {"prompts60",         with([](auto& i) { i.categoryShares = {shareOf(AppCategory::aiPrompt, 0.6)}; }), P::promptWhisperer},
    {"prompts59",         with([](auto& i) { i.categoryShares = {shareOf(AppCategory::aiPrompt, 0.59)}; }), P::steadyVoice},
    {"letters",           with([](auto& i) { i.categoryShares = {shareOf(AppCategory::email, 0.4)}; }),  P::letterWriter},
    {"notes",             with([](auto& i) { i.categoryShares = {shareOf(AppCategory::prose, 0.4)}; }),  P::noteTaker},
    {"messages",          with([](auto& i) { i.categoryShares = {shareOf(AppCategory::personalChat, 0.2),
                                                                 shareOf(AppCategory::workChat, 0.2)}; }), P::quickReply},
    {"codeNeverCounts",   with([](auto& i) { i.categoryShares = {shareOf(AppCategory::codeAndTerminal, 0.9)}; }), P::steadyVoice},
    {"otherNeverCounts",  with([](auto& i) { i.categoryShares = {AppGroupShare{AppGroup::other(), 9, 0.9}}; }), P::steadyVoice},
    {"longTake",          with([](auto& i) { i.medianWordsPerDictation = 120; }),                        P::longTake},
    {"shortAndSweet",     with([](auto& i) { i.medianWordsPerDictation = 15; i.totalDictations = 10; }), P::shortAndSweet},
    {"shortNeedsTen",     with([](auto& i) { i.medianWordsPerDictation = 15; i.totalDictations = 9;
                                              // Nine dictations are too few for the short persona,
                                              // so the three fixes in 100 words get their turn.
                                              i.totalWords = 100; i.fixesMade = 3; }),                   P::carefulEditor},
    {"middleLength",      with([](auto& i) { i.medianWordsPerDictation = 60; i.totalDictations = 50; }), P::steadyVoice},
    {"carefulAt3",        with([](auto& i) { i.totalWords = 100; i.fixesMade = 3; }),                   P::carefulEditor},
    {"neverCarefulAt0",   with([](auto& i) { i.fixesMade = 3; }),                                        P::steadyVoice},
    {"empty",             VoiceProfileInput::empty(),                                                    P::steadyVoice},
};
// clang-format on

class Persona : public ::testing::TestWithParam<PersonaRow> {};
// The order of the rules matters: 100,000 words win over a streak of 40 days, and one word fewer
// lets a streak of 30 decide. The night hours run across midnight, so both 22 and 4 belong to
// them, while 5 to 8 are early. Shares of personal and work chat are added: 0.2 + 0.2 reaches the
// 0.4 that email or prose needs alone. Where no rule applies, the steady voice is the fallback.
TEST_P(Persona, Choose) { EXPECT_EQ(choosePersona(GetParam().input), GetParam().persona); }
INSTANTIATE_TEST_SUITE_P(VoicePersona, Persona, ::testing::ValuesIn(kPersonaRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VoiceProfile, Reasons) {
    // An empty input must still give a whole sentence, so a missing count is written as 0.
    EXPECT_EQ(VoiceProfile::reasonFor({}, P::steadyVoice, "en_US"), "0 dictations so far.");
    EXPECT_EQ(VoiceProfile::reasonFor(with([](auto& i) { i.totalDictations = 1; }), P::steadyVoice, "en_US"),
              "1 dictation so far.");
    // Once a speed is known it joins the sentence. The count of dictations is grouped as 1,234,
    // but the speed of 1100 is not.
    EXPECT_EQ(VoiceProfile::reasonFor(with([](auto& i) { i.totalDictations = 1234; i.medianWordsPerMinute = 1100; }),
                                      P::steadyVoice, "en_US"),
              "1,234 dictations, 1100 words a minute.");
    EXPECT_EQ(VoiceProfile::reasonFor(with([](auto& i) { i.totalWords = 123456; }), P::marathonVoice, "en_US"),
              "123,456 words and counting.");
    EXPECT_EQ(VoiceProfile::reasonFor(with([](auto& i) { i.currentStreak = 1; }), P::everyDay, "en_US"), "1 day in a row.");
    EXPECT_EQ(VoiceProfile::reasonFor(with([](auto& i) { i.currentStreak = 45; }), P::everyDay, "en_US"), "45 days in a row.");
    // The persona is passed in and not checked against the input, so a missing speed has to read
    // as 0 here.
    EXPECT_EQ(VoiceProfile::reasonFor({}, P::fastTalker, "en_US"), "0 words a minute.");
    // Both chat shares are added before rounding: 0.333 + 0.3 = 0.633, shown as 63 %.
    EXPECT_EQ(VoiceProfile::reasonFor(with([](auto& i) {
                                          i.categoryShares = {shareOf(AppCategory::personalChat, 0.333),
                                                              shareOf(AppCategory::workChat, 0.3)};
                                      }),
                                      P::quickReply, "en_US"),
              "63 % of your dictations are messages.");
    // 45 fixes in 1000 words are 4.5 per hundred, which rounds up to 5.
    EXPECT_EQ(VoiceProfile::reasonFor(with([](auto& i) { i.totalWords = 1000; i.fixesMade = 45; }), P::carefulEditor,
                                      "en_US"),
              "You fix about 5 words in every hundred.");
    EXPECT_EQ(VoiceProfile::reasonFor(with([](auto& i) { i.medianWordsPerDictation = 1500; }), P::longTake, "en_US"),
              "A typical dictation of yours is 1,500 words.");
    EXPECT_EQ(VoiceProfile::reasonFor(with([](auto& i) { i.medianWordsPerDictation = 1; }), P::shortAndSweet, "en_US"),
              "A typical dictation of yours is 1 words.");
    EXPECT_EQ(VoiceProfile::reasonFor(with([](auto& i) {
                                          i.totalWords = 1000;
                                          i.fixesMade = 10;
                                      }),
                                      P::carefulEditor, "en_US"),
              "You fix about 1 words in every hundred.");
    // The fixes per hundred words are written in plain digits: no grouping,
    // and Western digits in a locale that writes others.
    // clang-format off
    const struct { const char* locale; std::int64_t fixes; const char* reason; } kPlainRows[] = {
        {"en_US", 1500, "You fix about 1500 words in every hundred."},
        {"de_DE", 1500, "You fix about 1500 words in every hundred."},
        {"ar_EG",    5, "You fix about 5 words in every hundred."},
    };
    // clang-format on
    for (const auto& row : kPlainRows) {
        // Names the locale in the output when a row fails, as all rows share one check.
        SCOPED_TRACE(row.locale);
        EXPECT_EQ(VoiceProfile::reasonFor(with([&](auto& i) {
                                              // With 100 words in total the fixes per hundred
                                              // equal the number of fixes, so the row's number
                                              // appears unchanged. It is not capped at a hundred.
                                              i.totalWords = 100;
                                              i.fixesMade = row.fixes;
                                          }),
                                          P::carefulEditor, row.locale),
                  row.reason);
    }
}

TEST(VoiceProfile, Summaries) {
    // With all four parts present the app and the time of day share the first sentence, speed and
    // word the second.
    const auto full = with([](auto& i) {
        i.topAppName = "Mail";
        i.peakHour = 9;
        i.medianWordsPerMinute = 142;
        i.mostUsedWord = "meeting";
    });
    EXPECT_EQ(VoiceProfile::summary(full), "You dictate most into Mail, usually in the morning. You speak about 142 words a "
                                           "minute and your most used word is \u201Cmeeting\u201D.");
    // Each part may be missing. What is left has to form a correct sentence by itself, so the
    // wording changes with what is there.
    EXPECT_EQ(VoiceProfile::summary(with([](auto& i) { i.peakHour = 23; })), "You dictate most in the night.");
    EXPECT_EQ(VoiceProfile::summary(with([](auto& i) { i.mostUsedWord = "tea"; })), "Your most used word is \u201Ctea\u201D.");
    // Without an app name the category with the largest share stands in for it.
    EXPECT_EQ(VoiceProfile::summary(with([](auto& i) { i.categoryShares = {shareOf(AppCategory::aiPrompt, 0.5)}; })),
              "You dictate most into ai prompts.");
    // The group for other apps has no name worth showing. It stands first with the same share as
    // email, and email does not step in for it, so nothing remains to say.
    EXPECT_EQ(VoiceProfile::summary(with([](auto& i) {
                  i.categoryShares = {AppGroupShare{AppGroup::other(), 5, 0.5}, shareOf(AppCategory::email, 0.5)};
              })),
              "There is not enough here yet to describe how you dictate.");
    // A share of zero does not make a category the favourite.
    EXPECT_EQ(VoiceProfile::summary(with([](auto& i) { i.categoryShares = {shareOf(AppCategory::email, 0)}; })),
              "There is not enough here yet to describe how you dictate.");
    // make() ties the pieces together: with nothing known, each of them falls back to its neutral
    // wording.
    const auto empty = VoiceProfile::make(VoiceProfileInput::empty(), "en_US");
    EXPECT_EQ(empty.persona, P::steadyVoice);
    EXPECT_EQ(empty.reason, "0 dictations so far.");
    EXPECT_EQ(empty.description, "There is not enough here yet to describe how you dictate.");
}

// The application names no locale (an empty one): numbers follow the
// process's locale, and a process that chose none groups as the root locale.
TEST(VoiceProfile, WithNoLocaleNamedNumbersFollowTheProcesssLocale) {
    // A process locale and the three sentences expected under it, one from each place that writes
    // numbers.
    struct Row {
        const char* process;
        const char* pages;
        const char* speed;
        const char* marathon;
    };
    const Row rows[] = {
        {"de_DE", "About 1.250 pages.", "2,5 times your typing speed.", "1.234.567 words and counting."},
        {"en_US_POSIX", "About 1,250 pages.", "2.5 times your typing speed.", "1,234,567 words and counting."},
    };
    // Kept as a copy, so that the locale in force before the loop can be put back after it. The
    // default is shared by the whole process, and tests that run later would otherwise inherit the
    // last row's locale.
    const icu::Locale previous = icu::Locale::getDefault();
    for (const Row& row : rows) {
        // ICU calls do nothing when handed a status that already holds an error, so each call
        // starts with a fresh one.
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(row.process), status);
        ASSERT_TRUE(U_SUCCESS(status));
        VoiceProfileInput input;
        // Over 100,000 words, which selects the marathon persona, whose reason prints this total
        // with grouping.
        input.totalWords = 1'234'567;
        // The extra parentheses keep the macro from splitting its arguments at the comma inside
        // the braces.
        EXPECT_EQ((WordsEquivalent{WordsEquivalent::Unit::pages, 1250}.sentence({})), row.pages) << row.process;
        EXPECT_EQ(SpeedComparison::sentence(100, 40, {}), row.speed) << row.process;
        EXPECT_EQ(VoiceProfile::make(input, {}).reason, row.marathon) << row.process;
    }
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(previous, status);
}

TEST(VoiceProfile, SmallPieces) {
    // Both edges of the night are covered: hour 4 still belongs to it, hour 5 is already morning.
    EXPECT_EQ(VoiceProfile::timeOfDayWord(5), "morning");
    EXPECT_EQ(VoiceProfile::timeOfDayWord(12), "afternoon");
    EXPECT_EQ(VoiceProfile::timeOfDayWord(21), "evening");
    EXPECT_EQ(VoiceProfile::timeOfDayWord(4), "night");
    // 12.5 rounds up to 13, and a space stands before the percent sign.
    EXPECT_EQ(VoiceProfile::percentText(0.125), "13 %");
    EXPECT_EQ(title(P::fastTalker), "Fast Talker");
    EXPECT_EQ(symbolName(P::quickReply), "bubble.left.and.bubble.right");
    // The raw value is the exact name of the constant, so a capital at the start is not
    // recognised.
    EXPECT_EQ(fromRawValue<VoicePersona>("nightOwl"), P::nightOwl);
    EXPECT_EQ(fromRawValue<VoicePersona>("NightOwl"), std::nullopt);
    // Walks through all personas, so one added later without a title fails here.
    for (const auto persona : allCases<VoicePersona>()) EXPECT_FALSE(title(persona).empty());
}

} // namespace
} // namespace quillotte
