/*
 * Runs spoken dictations through SpokenCommands::apply and checks when "period" and "comma" become
 * marks and when they stay words. Rows in three tables go through one shared check, which compares
 * the whole text, or, for a row marked as a known miss, only the words around "period". The
 * fixture first gets the recogniser's word model and opens a CommandWordModel scope on it, since
 * apply is not given the model directly. Both must stay alive while the rows run, and a model that
 * fails to load stops the test before its first row.
 */
#include "DictationCleanup/Commands/SpokenCommands.h"

#include "DictationCleanup/Commands/CommandWordModel.h"
#include "Platform/Speech/PocketsphinxNgramModel.h"

#include <gtest/gtest.h>

#include <string>

namespace quillotte {
namespace {

// Standalone commands are added on top of the standard set, so the rows also show that having them
// on does not disturb an ordinary sentence.
SpokenCommandOptions allOn() { return SpokenCommandOptions::standard().withStandaloneCommands(true); }

// Dictations as the recogniser writes them, with what the speaker meant.
// A row marked as a known miss is not what the clean-up gives yet: it is
// checked only for keeping every word the speaker said.
struct Sentence {
    // Serves as the input, as the trace label and, for a known miss, as the text whose words must
    // survive.
    const char* said;
    // Compared exactly, so it has to be written the way apply leaves it: the word after a new stop
    // keeps its small letter, as in "the deadline passed. nobody complained". For a known miss it
    // only documents the goal, since check returns before reading it.
    const char* meant;
    // The default lets ordinary rows leave the third value out. Setting it weakens the row to a
    // check of its words, so it belongs only on rows whose meant text is not reached yet.
    bool knownMiss = false;
};

// A spoken "period" between two clauses, or after the last one: the full
// stop. What follows it opens a sentence: a determiner, a pronoun,
// "please", a subject and its verb.
// clang-format off
const Sentence fullStops[] = {
    {"the printer is out of paper period the spare reams are in the cupboard", "the printer is out of paper. the spare reams are in the cupboard"},
    {"my flight lands at noon period i will call you from the taxi",          "my flight lands at noon. i will call you from the taxi"},
    {"the kids loved the zoo period their favourite was the penguins",        "the kids loved the zoo. their favourite was the penguins"},
    {"dinner is at seven thirty period please bring a salad",                 "dinner is at seven thirty. please bring a salad"},
    {"the heating broke again period the landlord says he will send someone", "the heating broke again. the landlord says he will send someone"},
    {"we finished the audit period everything balanced",                     "we finished the audit. everything balanced"},
    {"the train was delayed by an hour period she missed the meeting",        "the train was delayed by an hour. she missed the meeting"},
    {"i fixed the leaking tap period it only needed a new washer",            "i fixed the leaking tap. it only needed a new washer"},
    {"the report is due on friday period please send me your figures by thursday", "the report is due on friday. please send me your figures by thursday"},
    {"sam cannot make it tonight period he has a cold",                      "sam cannot make it tonight. he has a cold"},
    {"the shop opens at nine period you can park behind it",                 "the shop opens at nine. you can park behind it"},
    {"the storm knocked out the power period a tree fell on the line",       "the storm knocked out the power. a tree fell on the line"},
    {"the package arrived damaged period i sent photos to the seller",       "the package arrived damaged. i sent photos to the seller"},
    {"the meeting moved to room four period bring your laptops",              "the meeting moved to room four. bring your laptops"},
    {"the cat knocked over the vase period my mother was furious",           "the cat knocked over the vase. my mother was furious"},
    {"the results look good period our next step is a larger trial",          "the results look good. our next step is a larger trial"},
    {"the car failed its inspection period the brakes need new pads",         "the car failed its inspection. the brakes need new pads"},
    {"we ran out of milk period could you pick some up",                     "we ran out of milk. could you pick some up"},
    {"the deadline passed period nobody complained",                         "the deadline passed. nobody complained"},
    // Said last, after a determiner and its noun.
    {"we booked a table period", "we booked a table."},
    {"please send me the report period", "please send me the report."},
    {"the water tastes strange period",                                      "the water tastes strange."},
    {"the code review is done period the branch can be merged period",       "the code review is done. the branch can be merged."},
    {"the train leaves at nine period please be on the platform early", "the train leaves at nine. please be on the platform early"},
    {"the kitchen tap is leaking again period the plumber comes on monday", "the kitchen tap is leaking again. the plumber comes on monday"},
    {"my flight got cancelled period i will take the train instead", "my flight got cancelled. i will take the train instead"},
    {"thanks for the flowers period it made my day", "thanks for the flowers. it made my day"},
    {"the printer on the third floor is broken period use the one by the lifts", "the printer on the third floor is broken. use the one by the lifts"},
    {"dinner is at seven period bring a dessert if you can", "dinner is at seven. bring a dessert if you can"},
    {"she finished the marathon in four hours period her sister was waiting at the line", "she finished the marathon in four hours. her sister was waiting at the line"},
    {"we landed in lisbon late period this hotel is lovely", "we landed in lisbon late. this hotel is lovely"},
    {"the quarterly numbers look good period our margins went up", "the quarterly numbers look good. our margins went up"},
    {"call me when you get home period i want to hear how it went", "call me when you get home. i want to hear how it went"},
    {"the report is due tomorrow period a draft would help", "the report is due tomorrow. a draft would help"},
    // "we" and "they" with their verb open the next sentence, though the
    // word list has them after the noun ("the summer period we spent there").
    {"the venue is booked period we still need a caterer",                   "the venue is booked. we still need a caterer"},
    {"i sent the contract to legal period they should reply by friday", "i sent the contract to legal. they should reply by friday"},
    {"the call is at ten period we will send the agenda before then", "the call is at ten. we will send the agenda before then"},
    {"thanks for coming period we had a great time", "thanks for coming. we had a great time"},
    {"the office closes early today period they are fixing the heating", "the office closes early today. they are fixing the heating"},
    // After a word of the list of those that make it the noun ("time"), or
    // after a noun phrase that may still want its noun, "period" stays.
    {"we ran out of time period they will finish the review tomorrow", "we ran out of time. they will finish the review tomorrow", true},
    {"what time does the venue open period we need to set up early", "what time does the venue open. we need to set up early", true},
    {"i checked the numbers period we are over budget", "i checked the numbers. we are over budget", true},
    // "fixed period" is a noun the model knows well.
    {"the printer is fixed period we can print again", "the printer is fixed. we can print again", true},
    // Nor after "final", a word of the list of those that make it the noun
    // ("the final period of the game").
    {"our team won the final period this is the first title in ten years",    "our team won the final. this is the first title in ten years", true},
};

// "period" as a noun or describing the noun after it: the speaker's word.
const Sentence words[] = {
    {"the museum has a room of period furniture",            "the museum has a room of period furniture"},
    {"the film uses period costumes throughout",             "the film uses period costumes throughout"},
    {"we visited a period house in bath",                    "we visited a period house in bath"},
    {"her period was late this month",                       "her period was late this month"},
    {"the jurassic period lasted about fifty million years", "the jurassic period lasted about fifty million years"},
    {"the baroque period produced great music",              "the baroque period produced great music"},
    {"in the victorian period the city grew fast",           "in the victorian period the city grew fast"},
    {"during the holiday period we close at noon",           "during the holiday period we close at noon"},
    {"what period does this vase come from",                 "what period does this vase come from"},
    {"she studies the late medieval period",                 "she studies the late medieval period"},
    {"they sell period pieces and antiques",                 "they sell period pieces and antiques"},
    {"the house keeps many period details",                  "the house keeps many period details"},
    {"my favourite period of history is the renaissance",    "my favourite period of history is the renaissance"},
    {"a cooling off period applies to all contracts",        "a cooling off period applies to all contracts"},
    {"the waiting period for a new passport is six weeks",   "the waiting period for a new passport is six weeks"},
    {"the drama is set in the edwardian period and filmed in york", "the drama is set in the edwardian period and filmed in york"},
    {"this chair is a period piece",                         "this chair is a period piece"},
    {"the billing period closes on the fifth",               "the billing period closes on the fifth"},
    {"we have maths in the third period today",              "we have maths in the third period today"},
    {"the rental period the agent quoted was too short",     "the rental period the agent quoted was too short"},
    {"prices stayed flat for a period",                      "prices stayed flat for a period"},
    {"the painting dates from an earlier period",            "the painting dates from an earlier period"},
    {"the museum has a room full of period furniture", "the museum has a room full of period furniture"},
    {"it was a difficult period we never forgot", "it was a difficult period we never forgot"},
    {"the summer period we spent in rome was lovely", "the summer period we spent in rome was lovely"},
    {"that was the most stressful period they had ever known", "that was the most stressful period they had ever known"},
    {"in the victorian period they built railways everywhere", "in the victorian period they built railways everywhere"},
    {"during exam period we always study late", "during exam period we always study late"},
    {"in peak period they charge double", "in peak period they charge double"},
    {"holiday period we close at noon", "holiday period we close at noon"},
    {"over christmas period they doubled the staff", "over christmas period they doubled the staff"},
    {"we watched a period drama about the tudors", "we watched a period drama about the tudors"},
    {"the house still has its period features", "the house still has its period features"},
    {"the actors wore period costumes for the whole show", "the actors wore period costumes for the whole show"},
    {"the trial period ends next month", "the trial period ends next month"},
    {"payment is due within the billing period", "payment is due within the billing period"},
    {"she restores period homes for a living", "she restores period homes for a living"},
    {"the victorian period produced some fine architecture", "the victorian period produced some fine architecture"},
    // Said last after a describing word, the phrase still wants its noun.
    {"we had a quiet period", "we had a quiet period"},
    {"that was a busy period", "that was a busy period"},
    // A word the recogniser's model lacks ("jewellery") opens no sentence.
    {"she collects period jewellery from the twenties", "she collects period jewellery from the twenties"},
    // A rarer describing word gives the model too little to go on.
    {"it was a hectic period", "it was a hectic period", true},
    {"it has been a lonely period", "it has been a lonely period", true},
};

// The spoken comma goes by its word lists alone.
const Sentence commas[] = {
    {"i bought apples comma pears and plums", "i bought apples, pears and plums"},
    {"the oxford comma is optional",          "the oxford comma is optional"},
    {"she forgot a comma in the title",       "she forgot a comma in the title"},
    {"yes comma i will be there",             "yes, i will be there"},
};
// clang-format on

std::string withoutMarks(std::string text) {
    // Drops just the two marks these tables deal with and leaves the spaces alone. Any other mark
    // that apply added would stay in the text and make a known-miss row fail.
    std::string out;
    // Going byte by byte is fine for UTF-8 text too, because the bytes of a multi-byte character
    // never equal an ASCII stop or comma.
    for (char c : text)
        if (c != '.' && c != ',') out += c;
    return out;
}

// GoogleTest builds a new fixture for each test, so the scope on the model is opened and closed
// again around each of the three tests below.
class SpokenPeriodSentences : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing model is reported
    // once, by this message, and not as a long list of wrong sentences. The members are built
    // before SetUp, which means scope_ has already been given model_ by the time it is checked
    // here.
    void SetUp() override { ASSERT_TRUE(model_) << "the recogniser's word model did not load"; }

    // Can be static because it reads nothing from the fixture: the model is not passed on here and
    // has to be in place through scope_ before the call. Its checks are EXPECT ones, so a failing
    // row does not keep the later rows of a table from being tried.
    static void check(const Sentence& sentence) {
        // Names the row in a failure. This matters most for a known miss, where the two strings
        // compared have already lost their marks and "period".
        SCOPED_TRACE(sentence.said);
        const std::string text = SpokenCommands::apply(sentence.said, allOn()).text;
        // The weaker check has to accept both outcomes. "we ran out of time period they will
        // finish" may come back unchanged or as "we ran out of time. they will finish"; either way
        // both sides shrink to "we ran out of time they will finish".
        if (sentence.knownMiss) {
            // Whatever it makes of "period", no other word goes.
            std::string said = sentence.said;
            // The marks go first. With a stop still in place, the kept text would read "time.
            // they" against "time they" and fail although no word was lost.
            std::string kept = withoutMarks(text);
            // Two patterns are needed because the word takes one space with it. "period " covers
            // it at the start or in the middle, and " period" covers it at the end, where "it was
            // a hectic period" becomes "it was a hectic". Both are seven characters long, which is
            // the 7 given to erase; a new pattern of another length needs its own count.
            for (const char* word : {"period ", " period"})
                for (std::size_t at; (at = said.find(word)) != std::string::npos;) said.erase(at, 7);
            // The same removal as for the spoken text, in the same order, so that the spaces left
            // behind match on both sides. Each pass shortens the string, so the search runs out of
            // matches and ends.
            for (const char* word : {"period ", " period"})
                for (std::size_t at; (at = kept.find(word)) != std::string::npos;) kept.erase(at, 7);
            // Apart from the two marks and "period", the texts must agree exactly: a dropped,
            // added, reordered or capitalised word fails here.
            EXPECT_EQ(kept, said);
            // Leaves before the meant text is looked at. A known miss that begins to come out
            // right therefore still passes quietly, and its flag has to be taken off by hand to
            // hold the gain.
            return;
        }
        // Covers spacing and letter case as well as the choice of mark: the stop must sit directly
        // on the word before it, with one space after it, or none at the end of the text.
        EXPECT_EQ(text, sentence.meant);
    }

    // Must stay declared above scope_. Members are built in the order of declaration, so scope_
    // would otherwise be handed a pointer that does not exist yet; they are destroyed in reverse,
    // so the scope ends while this pointer still holds the model.
    std::shared_ptr<platform::PocketsphinxNgramModel> model_ = platform::PocketsphinxNgramModel::shared();
    // The one place where the fixture hands the model on. Without it, check would run apply with
    // no link to model_ at all.
    CommandWordModel::Scope scope_{model_};
};

// Some rows end in "period" or hold it twice, so a stop is expected at the end as well as between
// clauses: "the code review is done period the branch can be merged period" gives two stops.
TEST_F(SpokenPeriodSentences, BetweenTwoClausesItIsTheFullStop) {
    for (const Sentence& sentence : fullStops) check(sentence);
}

// Each row expects its own text back. Several are counterparts of the full stops above: "the venue
// is booked period we still need a caterer" is split, while "the summer period we spent in rome
// was lovely" is not. A change that helps one table should be tried against the other.
TEST_F(SpokenPeriodSentences, AsANounOrDescribingOneItIsTheWord) {
    for (const Sentence& sentence : words) check(sentence);
}

// The comma rows share the fixture, so they too need the model to load, although their outcome
// rests on word lists. None is a known miss, so both the changed and the untouched sentences are
// compared in full.
TEST_F(SpokenPeriodSentences, ASpokenCommaGoesByItsWordLists) {
    for (const Sentence& sentence : commas) check(sentence);
}

} // namespace
} // namespace quillotte
