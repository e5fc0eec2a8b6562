/*
 * Checks what the history store gives back: newest-first pages, folded search, statistics,
 * corrections, and search and statistics indexes made again at opening. Rows get in two ways:
 * through the store's own recording, or as Dictation objects inserted by a writer context on the
 * same container, which must be saved before the store reads. Tests that damage the database file
 * use a temporary folder: one block opens and closes a store, a second changes its tables by SQL,
 * and a new store then opens the same folder. Days and hours are expected in Berlin time, so 23:30
 * UTC in early March falls on the next day.
 */
#include "DictationData/History/DictationRecordMapping.h"
#include "DictationData/Model/ModelContext.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/tests/support/HistoryFixture.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace quillotte {
namespace {

using testing::at;
using testing::draftOf;
using testing::valueOf;

// Uses currentText(), so a corrected dictation shows its final text and an uncorrected one its
// inserted text. The order of the records is kept, since the tests compare order as well.
std::vector<std::string> texts(const std::vector<DictationRecord>& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(r.currentText());
    return out;
}

class Reading : public testing::HistoryTest {
protected:
    // Dictations one minute apart, the last the newest.
    void recordAll(const std::vector<std::string>& insertedTexts) {
        Date when = at("2024-03-09T08:00:00Z");
        // The assignment inside the argument moves the clock before it is used: the first text is
        // stamped 08:01, the second 08:02. With no two times alike, newest-first order is the
        // reverse of the list.
        for (const auto& text : insertedTexts) record(draftOf(text, when = when.advanced(60)));
    }
};

TEST_F(Reading, TheNewestRecordsComeFirstUpToTheLimit) {
    recordAll({"one", "two", "three"});
    // A limit of zero gives an empty page, not an unlimited one.
    EXPECT_TRUE(valueOf(run(store->recentRecords(0))).empty());
    EXPECT_THAT(texts(valueOf(run(store->recentRecords(60)))), ::testing::ElementsAre("three", "two", "one"));
    EXPECT_THAT(texts(valueOf(run(store->recentRecords(2)))), ::testing::ElementsAre("three", "two"));
    EXPECT_EQ(valueOf(run(store->dictationCount())), 3);
}

// One query against the five texts the search test records. Matching is by substring of the folded
// text: the comma in "New York, New York" does not part the words, so "york new" and "k n" both
// match across it. A hyphen is not folded to a space, so "new-york" finds nothing.
struct SearchRow {
    const char* name;
    const char* query;
    // The expected texts, newest first, as they stand after the correction and with their own case
    // and accents, not in folded form. An empty list means that no record may match.
    std::vector<std::string> found;
};

// clang-format off
const std::vector<SearchRow> kSearchRows = {
    {"caseAndAccentsAside",      "ZURICH",     {"Lunch in Zürich?", "we met in zurich"}},
    {"substringOfFoldedText",    "new york",   {"flying to new yorkshire", "New York, New York"}},
    {"wordsInOrderOnly",         "york new",   {"New York, New York"}},
    {"hyphenJoinsTheWords",      "new-york",   {}},
    {"apostrophesKept",          "don't",      {"don't forget the milk"}},
    {"lettersWithinWords",       "orksh",      {"flying to new yorkshire"}},
    {"shortQuery",               "ne",         {"flying to new yorkshire", "New York, New York"}},
    {"shortQueryNoTextHolds",    "qz",         {}},
    {"oneCharacter",             "G",          {"flying to new yorkshire", "don't forget the milk"}},
    {"oneCharacterNoTextHolds",  "x",          {}},
    {"pairAcrossAWordBreak",     "k n",        {"New York, New York"}},
    {"nothingLikeIt",            "quartz",     {}},
};
// clang-format on

TEST_F(Reading, SearchComparesTheFoldedCurrentTexts) {
    // The order here sets the order in the table: "flying to new yorkshire" is recorded after
    // "don't forget the milk", so the query "G" must list it first.
    recordAll({"we met in zurich", "New York, New York", "don't forget the milk", "flying to new yorkshire",
               "Lunch in Zurich"});
    // The newest dictation was corrected: its final text is what is searched.
    const Uuid lunch = valueOf(run(store->recentRecords(1)))[0].identifier;
    // The correction changes the text but not the record's place: its creation time still makes it
    // the newest, so it leads the "ZURICH" result. The row expects the accented text with its
    // question mark, which only the final text has.
    ASSERT_TRUE(valueOf(run(store->applyFinalText(lunch, "Lunch in Zürich?", at("2024-03-09T09:00:00Z")))));
    for (const SearchRow& row : kSearchRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(texts(valueOf(run(store->filteredRecords(row.query, 50)))), row.found);
    }
}

TEST_F(Reading, ASearchWithoutWordsGivesTheNewestAndTheLimitKeepsTheNewestMatches) {
    recordAll({"plan one", "plan two", "plan three", "plan four", "other"});
    // A query of blanks and punctuation folds to no words and then filters nothing, so the two
    // newest come back, "other" among them.
    EXPECT_EQ(texts(valueOf(run(store->filteredRecords(" ?! ", 2)))), (std::vector<std::string>{"other", "plan four"}));
    // Four texts match and three fit, so the oldest match, "plan one", is the one left out.
    EXPECT_EQ(texts(valueOf(run(store->filteredRecords("PLAN", 3)))),
              (std::vector<std::string>{"plan four", "plan three", "plan two"}));
    EXPECT_TRUE(valueOf(run(store->filteredRecords("plan", 0))).empty());
}

// Beyond the newest few thousand rows the search goes through the word
// index; rows written by another connection are found too. Queries of one
// or two characters go through it as well, also where they end a text, and
// the page holds the newest of the older matches.
TEST_F(Reading, OldDictationsAreFoundThroughTheIndex) {
    // A context of its own on the same container: its rows reach the store only through the save
    // below, not through the store's recording.
    auto writer = testing::contextOf(container);
    // Row i is created i minutes after midnight, so a higher index is a newer row and an expected
    // time can be worked out from the index.
    const auto when = [](int i) { return at("2024-01-01T00:00:00Z").advanced(i * 60.0); };
    // The rows sought by "7", "budget" and "zz" are 5, 7 and 9, among the very oldest, with about
    // 4,490 rows above them. The 300 rows that end in "kq", 100 to 399, are all older than the
    // newest 4,100.
    for (int i = 0; i < 4500; ++i) {
        auto row = std::make_shared<Dictation>(Uuid::random(), when(i), "2024-01-01", "UTC");
        std::string text = i == 7 ? "the quarterly budget for Zug" : i == 9 ? "zz top" : "routine notes";
        if (i == 5) text += " 7";
        if (i >= 100 && i < 400) text += " kq";
        row->set(Dictation::insertedText, text);
        writer->insert(row);
    }
    ASSERT_TRUE(writer->save().has_value());
    EXPECT_EQ(texts(valueOf(run(store->filteredRecords("budget", 10)))),
              (std::vector<std::string>{"the quarterly budget for Zug"}));
    EXPECT_EQ(texts(valueOf(run(store->filteredRecords("zz", 10)))), (std::vector<std::string>{"zz top"}));
    // Only row 5 has the digit in its text. It is the last character there, so a one-character
    // query must also match where nothing follows it.
    EXPECT_EQ(texts(valueOf(run(store->filteredRecords("7", 10)))), (std::vector<std::string>{"routine notes 7"}));
    const std::vector<DictationRecord> pair = valueOf(run(store->filteredRecords("kq", 10)));
    ASSERT_EQ(pair.size(), 10u);
    // The newest match is row 399, so the page runs from minute 399 down to minute 390. A page
    // filled from the oldest matches would begin at row 100.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(pair[std::size_t(i)].createdAt, when(399 - i)) << i;
    // All 4,500 rows but 7 and 9 contain "routine"; the added " 7" and " kq" do not change that.
    // The limit lies above the number of matches, so nothing is cut off.
    EXPECT_EQ(valueOf(run(store->filteredRecords("routine", 5000))).size(), 4498u);
}

// Short queries that no text holds are answered from counts of the texts'
// pieces, which follow every change of the texts.
TEST_F(Reading, ShortQueriesFollowCorrectionsAndDeletions) {
    recordAll({"zz top", "jazz club", "plain words"});
    const std::vector<DictationRecord> newest = valueOf(run(store->recentRecords(3)));
    // The page is newest first, so index 0 is the text recorded last, "plain words", and index 2
    // the first, "zz top".
    const Uuid plain = newest[0].identifier, jazz = newest[1].identifier, top = newest[2].identifier;
    // From here the number of texts that hold "zz" goes 2, 1, 0, 1, 0, 1: a deletion, a correction
    // that removes the pair, one that brings it in, the deletion of everything, and a new
    // recording. A count that missed one of these steps would hide a match or keep a stale one.
    EXPECT_EQ(texts(valueOf(run(store->filteredRecords("zz", 10)))), (std::vector<std::string>{"jazz club", "zz top"}));
    ASSERT_TRUE(run(store->deleteDictation(top)).has_value());
    EXPECT_EQ(texts(valueOf(run(store->filteredRecords("zz", 10)))), (std::vector<std::string>{"jazz club"}));
    ASSERT_TRUE(run(store->applyFinalText(jazz, "java club", at("2024-03-09T09:00:00Z"))).has_value());
    EXPECT_TRUE(valueOf(run(store->filteredRecords("zz", 10))).empty());
    ASSERT_TRUE(run(store->applyFinalText(plain, "plain fizz", at("2024-03-09T09:01:00Z"))).has_value());
    EXPECT_EQ(texts(valueOf(run(store->filteredRecords("zz", 10)))), (std::vector<std::string>{"plain fizz"}));
    ASSERT_TRUE(run(store->deleteAll()).has_value());
    EXPECT_TRUE(valueOf(run(store->filteredRecords("zz", 10))).empty());
    recordAll({"buzz again"});
    EXPECT_EQ(texts(valueOf(run(store->filteredRecords("zz", 10)))), (std::vector<std::string>{"buzz again"}));
}

TEST_F(Reading, StatisticsOfTheNewestComeOldestFirst) {
    DictationDraft slow = draftOf("three words here", at("2024-03-01T23:30:00Z"));
    DictationDraft silent = draftOf("nothing measured", at("2024-03-02T10:00:00Z"));
    // A measured speech time of zero gives no speed, which the statistics report as an absent
    // value and not as zero words per minute.
    silent.speechDuration = seconds(0);
    DictationDraft newest = draftOf("send it to jon", at("2024-03-02T11:00:00Z"));
    // Recorded first and dated a month earlier, so the limit of three leaves it out; the last
    // check, with a limit of 5000, counts it again.
    record(draftOf("the oldest one", at("2024-02-01T10:00:00Z")));
    record(slow);
    record(silent);
    const Uuid fixed = record(newest);
    // "jon" becomes "John" in a text of four words, hence one error against four reference words.
    ASSERT_TRUE(valueOf(run(store->applyFinalText(fixed, "send it to John", at("2024-03-02T11:01:00Z")))));

    auto stats = valueOf(run(store->recentDictationStats(3)));
    ASSERT_EQ(stats.size(), 3u);
    EXPECT_EQ(stats[0].dayKey, (DayKey{2024, 3, 2}));
    EXPECT_EQ(stats[0].hourOfDay, 0); // 23:30 UTC is half past midnight in Berlin
    EXPECT_TRUE(stats[0].wordsPerMinute.has_value());
    EXPECT_FALSE(stats[1].wordsPerMinute.has_value());
    EXPECT_FALSE(stats[1].wasCorrected);
    EXPECT_TRUE(stats[2].wasCorrected);
    EXPECT_EQ(stats[2].correctionErrors, 1);
    EXPECT_EQ(stats[2].correctionReferenceWords, 4);
    EXPECT_EQ(valueOf(run(store->recentDictationStats(5000))).size(), 4u);
}

TEST_F(Reading, AStoredDayThatDoesNotParseAndAnUnknownZoneFallBackToTheCurrentZone) {
    auto writer = testing::contextOf(container);
    // Neither the day nor the zone can be used, so both are worked out from the creation time in
    // Berlin: 23:30 UTC on the 1st is 00:30 on the 2nd, which gives day 2 and hour 0.
    auto row = std::make_shared<Dictation>(Uuid::random(), at("2024-03-01T23:30:00Z"), "not a day", "Mars/Olympus");
    writer->insert(row);
    ASSERT_TRUE(writer->save().has_value());
    auto stats = valueOf(run(store->recentDictationStats(1)));
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(stats[0].dayKey, (DayKey{2024, 3, 2}));
    EXPECT_EQ(stats[0].hourOfDay, 0);
}

// The statistics read only some columns; they must come out as the
// statistics of the whole records would, same instants and corrections
// included, for rows written by another connection too.
TEST_F(Reading, StatisticsAgreeWithThoseOfTheWholeRecords) {
    auto writer = testing::contextOf(container);
    for (int i = 0; i < 40; ++i) {
        // The integer division gives two neighbouring rows the same instant, half an hour after
        // the pair before. Both reads must therefore order ties alike. The newest 30 are rows 10
        // to 39, so the limit does not split a pair.
        const Date when = at("2024-03-01T20:00:00Z").advanced(double(i / 2) * 1800);
        // Every seventh row has no stored day. The others get 1, 2 or 3 March by index, and rows
        // from 32 on say the 3rd although they are created on the 2nd in UTC, so a stored day and
        // the day of the instant can differ.
        auto row = std::make_shared<Dictation>(Uuid::random(), when,
                                               i % 7 == 0 ? "" : "2024-03-0" + std::to_string(1 + i / 16),
                                               i % 3 == 0 ? "America/New_York" : "Europe/Berlin");
        row->set(Dictation::insertedText, "note number " + std::to_string(i));
        row->set(Dictation::insertedWordCount, std::int64_t{3});
        // Every fourth row has no usable speed, so absent and present speeds are both compared.
        row->set(Dictation::wordsPerMinute, i % 4 == 0 ? 0.0 : 90.0 + i);
        row->set(Dictation::targetBundleIdentifier, std::string(i % 2 ? "org.kde.kate" : "firefox"));
        row->set(Dictation::wordsCorrectedCount, std::int64_t{i % 5});
        row->set(Dictation::dictionaryFixCount, std::int64_t{i % 2});
        // Within the newest 30 these are rows 13, 19, 25, 31 and 37, each with one word changed,
        // "number" to "figure".
        if (i % 6 == 1) {
            row->set(Dictation::finalText, "note figure " + std::to_string(i));
            row->set(Dictation::finalTextUpdatedAt, std::optional<Date>(when.advanced(60)));
        }
        writer->insert(row);
    }
    ASSERT_TRUE(writer->save().has_value());

    const std::vector<DictationRecord> records = valueOf(run(store->recentRecords(30)));
    DictationRecordMapping::SummaryMaker summary(TimeZone::named("Europe/Berlin").value());
    std::vector<SessionSummary> expected;
    // Records come newest first and statistics oldest first, so the records are walked backwards.
    for (auto it = records.rbegin(); it != records.rend(); ++it) expected.push_back(summary(*it));
    const std::vector<SessionSummary> stats = valueOf(run(store->recentDictationStats(30)));
    EXPECT_EQ(stats, expected);
    // Makes sure the comparison above covered corrected sessions, and did not merely match lists
    // without any errors.
    EXPECT_GT(std::count_if(stats.begin(), stats.end(), [](const SessionSummary& s) { return s.correctionErrors > 0; }),
              0);
    EXPECT_TRUE(valueOf(run(store->recentDictationStats(0))).empty());
}

// A day's counts take every dictation of it: its day key's, and those
// without one created on it in the current zone (Berlin).
TEST_F(Reading, ADaysStatisticsCountTheWholeDay) {
    auto writer = testing::contextOf(container);
    const auto add = [&](const char* time, const char* dayKey, std::int64_t words, double speed) {
        auto row = std::make_shared<Dictation>(Uuid::random(), at(time), dayKey, "Europe/Berlin");
        row->set(Dictation::insertedWordCount, words);
        row->set(Dictation::wordsPerMinute, speed);
        writer->insert(row);
    };
    // 120 rows at one instant, two words each; the odd ones, 60 in all, have a speed above zero.
    for (int i = 0; i < 120; ++i) add("2024-03-02T10:00:00Z", "2024-03-02", 2, i % 2 ? 100.0 : 0.0);
    add("2024-03-01T23:30:00Z", "", 5, 140);            // half past midnight on the 2nd in Berlin
    add("2024-03-01T22:30:00Z", "", 7, 150);            // still the 1st in Berlin
    add("2024-03-02T12:00:00Z", "2024-03-01", 11, 160); // its stored day holds
    add("2024-03-03T10:00:00Z", "2024-03-03", 13, 170);
    ASSERT_TRUE(writer->save().has_value());

    const DayDictationStats day = valueOf(run(store->dayStatistics(DayKey{2024, 3, 2})));
    // The 120 rows of the loop and the one from 00:30 Berlin time: 120 × 2 + 5 = 245 words, and 60
    // + 1 = 61 speeds. The row created at noon on the 2nd is not among them, because its stored
    // day says the 1st.
    EXPECT_EQ(day.dictationCount, 121);
    EXPECT_EQ(day.insertedWordCount, 245);
    EXPECT_EQ(day.wordsPerMinute.size(), 61u) << "only the speeds above zero";
    // The row without a day created at 23:30 Berlin time, and the one whose stored day is the 1st.
    EXPECT_EQ(valueOf(run(store->dayStatistics(DayKey{2024, 3, 1}))).dictationCount, 2);
    EXPECT_EQ(valueOf(run(store->dayStatistics(DayKey{2024, 3, 4}))), DayDictationStats{});
}

// A store from before the statistics' indexes gets them when it opens.
TEST_F(Reading, AStoreWithoutTheStatisticsIndexesGetsThemAtTheNextOpen) {
    testing::TemporaryFolder folder;
    {
        // The store lives only in this block, so it is closed before the next block changes its
        // file by SQL.
        auto first = makeStore(testing::openStore(folder.path()));
        valueOf(run(first->recordDictation(draftOf("the quarterly budget"))));
    }
    {
        auto db = SqliteDatabase::open((folder.path() / "Store" / "Synced.sqlite").string());
        ASSERT_TRUE(db.has_value());
        // DROP INDEX without IF EXISTS fails on a missing index, so this also shows that the first
        // open had made both.
        ASSERT_TRUE(db->execute("DROP INDEX \"HistoryStats\"; DROP INDEX \"HistoryDayRows\";").has_value());
    }
    auto reopened = makeStore(testing::openStore(folder.path()));
    EXPECT_EQ(valueOf(run(reopened->recentDictationStats(10))).size(), 1u);
    // 9 March is the day of a draft made without a time.
    EXPECT_EQ(valueOf(run(reopened->dayStatistics(DayKey{2024, 3, 9}))).dictationCount, 1);
}

TEST_F(Reading, CorrectionsSinceADateComeFromTheCorrectedDictationsNewestFirst) {
    const Uuid first = record(draftOf("send it to jon", at("2024-03-01T10:00:00Z")));
    const Uuid second = record(draftOf("meet at noon", at("2024-03-02T10:00:00Z")));
    record(draftOf("never corrected", at("2024-03-03T10:00:00Z")));
    ASSERT_TRUE(valueOf(run(store->applyFinalText(first, "send it to John", at("2024-03-05T10:00:00Z")))));
    ASSERT_TRUE(valueOf(run(store->applyFinalText(second, "meet at midnight", at("2024-03-06T10:00:00Z")))));

    // Without a date there is no lower bound. Each correction holds only the words that changed,
    // not the whole text.
    auto all = valueOf(run(store->correctionsSince(std::nullopt)));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].after, "midnight");
    EXPECT_EQ(all[1].after, "John");
    // The bound is inclusive and is compared with the time of the correction: the second dictation
    // was made on the 2nd but corrected at exactly this instant.
    auto since = valueOf(run(store->correctionsSince(at("2024-03-06T10:00:00Z"))));
    ASSERT_EQ(since.size(), 1u);
    EXPECT_EQ(since[0].before, "noon");
    EXPECT_TRUE(valueOf(run(store->correctionsSince(at("2024-03-07T00:00:00Z")))).empty());
}

} // namespace
} // namespace quillotte

namespace quillotte {
namespace {

// The word index lives beside the rows; one that lost track of them is made
// again when the store opens.
TEST_F(Reading, AWordIndexThatLostRowsIsMadeAgainAtTheNextOpen) {
    testing::TemporaryFolder folder;
    {
        auto first = makeStore(testing::openStore(folder.path()));
        valueOf(run(first->recordDictation(draftOf("the quarterly budget"))));
        valueOf(run(first->recordDictation(draftOf("lunch at noon"))));
    }
    {
        auto db = SqliteDatabase::open((folder.path() / "Store" / "Synced.sqlite").string());
        ASSERT_TRUE(db.has_value());
        // 'delete-all' is an FTS5 command, given as an insert into the column named like the
        // table; it empties the index. The second statement clears the folded texts. The
        // dictations themselves stay, so the index can be filled again from them.
        ASSERT_TRUE(db->execute("INSERT INTO \"HistorySearch\" (\"HistorySearch\") VALUES ('delete-all');"
                                "DELETE FROM \"HistorySearchText\";")
                        .has_value());
    }
    auto reopened = makeStore(testing::openStore(folder.path()));
    EXPECT_EQ(texts(valueOf(run(reopened->filteredRecords("budget", 10)))),
              (std::vector<std::string>{"the quarterly budget"}));
}

// An index of an earlier layout (its texts stored as they fold) is made
// again when the store opens.
TEST_F(Reading, AWordIndexOfAnEarlierLayoutIsMadeAgainAtTheNextOpen) {
    testing::TemporaryFolder folder;
    {
        auto first = makeStore(testing::openStore(folder.path()));
        valueOf(run(first->recordDictation(draftOf("the quarterly budget"))));
    }
    {
        auto db = SqliteDatabase::open((folder.path() / "Store" / "Synced.sqlite").string());
        ASSERT_TRUE(db.has_value());
        // Takes away the layout table and the trailing blanks of the folded texts, which together
        // leave the file as the earlier layout had it.
        ASSERT_TRUE(db->execute("DROP TABLE \"HistorySearchLayout\"; UPDATE \"HistorySearchText\" SET \"folded\" = "
                                "rtrim(\"folded\")")
                        .has_value());
    }
    auto reopened = makeStore(testing::openStore(folder.path()));
    EXPECT_EQ(texts(valueOf(run(reopened->filteredRecords("budget", 10)))),
              (std::vector<std::string>{"the quarterly budget"}));
    auto db = SqliteDatabase::open((folder.path() / "Store" / "Synced.sqlite").string());
    ASSERT_TRUE(db.has_value());
    // The pattern matches texts that end in two blanks. None did after the rtrim, so a count of 1
    // shows that the folded text was written anew.
    EXPECT_EQ(db->queryInteger("SELECT count(*) FROM \"HistorySearchText\" WHERE \"folded\" LIKE '%  '"), 1);
}

} // namespace
} // namespace quillotte
