/*
 * Checks how history records are written as JSON, CSV and Markdown, how the JSON and CSV are read
 * back, and how a file of foreign rows is brought into the store. The plain HistoryExport tests
 * need no store, and sampleRecord() gives them their records. The Import tests run against a
 * store: they pass JSON text to importHistory and compare the report, the stored records and the
 * log, or export from the store and compare with plain rendering. Export rows and import rows
 * differ in shape, so an exported file is refused by the import.
 */
#include "DictationData/History/HistoryExport.h"
#include "DictationData/History/ImportedDictation.h"
#include "DictationData/Sqlite/SqliteDatabase.h"
#include "DictationData/tests/support/HistoryFixture.h"

#include "DictationCore/Calendar/DateFormat.h"
#include "Platform/Log/ScopedLogCapture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace quillotte {
namespace {

using testing::at;
using testing::draftOf;
using testing::storeErrorOf;
using testing::valueOf;

// Every call returns the same record, identifier included, so a test that needs two distinct ones
// sets a new identifier. finalText and finalTextUpdatedAt stay unset. The 87.26 words per minute
// make rounding visible: 87.3 in CSV, 87 in Markdown.
DictationRecord sampleRecord() {
    DictationRecord r;
    r.identifier = *Uuid::fromString("0F8FAD5B-D9CB-469F-A165-70867728950E");
    r.createdAt = at("2024-03-09T12:00:00Z");
    r.dayKey = "2024-03-09";
    r.timeZoneIdentifier = "Europe/Berlin";
    r.rawTranscript = "send it to jon";
    r.cleanedText = "Send it to Jon.";
    r.insertedText = "Send it to Jon.";
    r.targetBundleIdentifier = "org.kde.kate";
    r.appCategory = "email";
    r.insertedWordCount = 4;
    r.wordsPerMinute = 87.26;
    r.holdDurationMilliseconds = 3000;
    r.speechDurationMilliseconds = 2750;
    r.transcriptionMilliseconds = 420;
    r.cleanupMilliseconds = 12;
    r.insertionMilliseconds = -3;
    r.speechEngineIdentifier = "apple.speech-transcriber";
    r.cleanupEngineIdentifier = "rule-based";
    r.insertionStrategy = "paste";
    r.sourceDeviceName = "Mac";
    return r;
}

TEST(HistoryExportJson, EveryFieldUnderItsNameKeysSortedAndNoNull) {
    DictationRecord corrected = sampleRecord();
    corrected.finalText = "Send it to John.";
    corrected.finalTextUpdatedAt = at("2024-03-09T12:05:30Z");
    auto document = HistoryExport::json({sampleRecord(), corrected});
    ASSERT_TRUE(document.has_value());
    // ordered_json keeps the keys in the order of the document. A plain nlohmann::json object
    // would sort them itself, and the is_sorted check below would pass whatever order the export
    // wrote.
    const auto parsed = nlohmann::ordered_json::parse(*document);
    ASSERT_EQ(parsed.size(), 2u);
    std::vector<std::string> keys;
    for (const auto& [key, value] : parsed[0].items()) keys.push_back(key);
    // An uncorrected record has 28 keys, because a correction time that was not set is left out
    // rather than written as null. The corrected one has 29, the extra key being
    // finalTextUpdatedAt.
    EXPECT_EQ(keys.size(), 28u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(parsed[0]["identifier"], "0F8FAD5B-D9CB-469F-A165-70867728950E");
    EXPECT_EQ(parsed[0]["createdAt"], "2024-03-09T12:00:00Z");
    EXPECT_EQ(parsed[0]["wasRawFallback"], false);
    EXPECT_FALSE(parsed[0].contains("finalTextUpdatedAt"));
    EXPECT_EQ(parsed[1]["finalTextUpdatedAt"], "2024-03-09T12:05:30Z");
    EXPECT_EQ(parsed[1].size(), 29u);
    EXPECT_EQ(*HistoryExport::json({}), "[]");
}

TEST(HistoryExportJson, ATextThatIsNotUtf8FailsTheExport) {
    DictationRecord broken = sampleRecord();
    // In UTF-8 the byte E9 opens a three-byte sequence, so at the end of the text it is
    // incomplete. The export returns an error instead of replacing the byte.
    broken.insertedText = "caf\xE9";
    EXPECT_EQ(HistoryExport::json({broken}).error(), StoreError::exportFailed());
    EXPECT_EQ(StoreError::exportFailed().message(), "The export could not be written.");
}

TEST(HistoryExportJson, WhatTheExportWroteReadsBackAsTheSameRecords) {
    DictationRecord corrected = sampleRecord();
    corrected.identifier = Uuid::random();
    // Line feed, quotes and slash are all written escaped, so the equality below covers both the
    // escaping and its undoing.
    corrected.finalText = "Send it to John.\n\"quoted\" / slashed";
    corrected.finalTextUpdatedAt = at("2024-03-09T12:05:30Z");
    const std::vector<DictationRecord> records{sampleRecord(), corrected};
    auto back = HistoryExport::readJson(*HistoryExport::json(records));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, records);
    // Well-formed JSON is not enough: the outermost value has to be an array.
    EXPECT_EQ(HistoryExport::readJson("{\"not\": \"an array\"}").error(), StoreError::importFailed());
}

TEST(HistoryExportCsv, HeaderQuotedValuesAndOneLineFeedPerLine) {
    EXPECT_EQ(HistoryExport::csv({}),
              "created_at,day,time_zone,target_bundle_id,app_category,words,words_per_minute,hold_ms,speech_ms,"
              "transcription_ms,cleanup_ms,insertion_ms,speech_engine,cleanup_engine,insertion_strategy,raw_fallback,"
              "rejection_reason,words_corrected,dictionary_fixes,raw_transcript,cleaned_text,inserted_text,"
              "final_text\n");
    DictationRecord r = sampleRecord();
    r.insertedText = "He said \"hi\", then\nleft";
    // The header contains no line feed before its end, so everything after the first one is the
    // record, including the line feed inside its inserted text.
    const std::string document = HistoryExport::csv({r});
    const std::string line = document.substr(document.find('\n') + 1);
    // Numbers are quoted like texts, and a quote inside a value is doubled. The insertion time
    // stays -3 without an apostrophe, although a text that starts with a minus gets one. The last
    // cell is empty because the record was not corrected.
    EXPECT_EQ(line,
              "\"2024-03-09T12:00:00Z\",\"2024-03-09\",\"Europe/Berlin\",\"org.kde.kate\",\"email\",\"4\",\"87.3\","
              "\"3000\",\"2750\",\"420\",\"12\",\"-3\",\"apple.speech-transcriber\",\"rule-based\",\"paste\","
              "\"false\",\"\",\"0\",\"0\",\"send it to jon\",\"Send it to Jon.\",\"He said \"\"hi\"\", then\nleft\","
              "\"\"\n");
    // A NUL, which ends the file for many readers, is written as U+FFFD.
    r.rawTranscript = std::string("one\0two", 7);
    // The transcript above is built with its length of 7, since a plain C string would stop at the
    // NUL and hold only "one".
    EXPECT_EQ(HistoryExport::csv({r}).find('\0'), std::string::npos);
    EXPECT_THAT(HistoryExport::csv({r}), ::testing::HasSubstr("\"one\uFFFDtwo\""));
}

// `cell` is the value with its guarding apostrophe, before quotes are doubled for the file.
struct CellRow {
    const char* name;
    const char* value;
    const char* cell;
};

// clang-format off
const CellRow kCellRows[] = {
    {"formula",                "=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
    {"plus",                   "+1 555 0100",             "'+1 555 0100"},
    {"minus",                  "-5 degrees tonight",      "'-5 degrees tonight"},
    {"at",                     "@SUM(A1:A9)",             "'@SUM(A1:A9)"},
    {"tab",                    "\t=1+1",                  "'\t=1+1"},
    {"carriageReturn",         "\r=1+1",                  "'\r=1+1"},
    {"apostropheThenFormula",  "'=1+1",                   "''=1+1"},
    {"plainApostrophe",        "'tis the season",         "'tis the season"},
    {"formulaInside",          "total = 5",               "total = 5"},
    {"empty",                  "",                        ""},
};
// clang-format on

TEST(HistoryExportCsv, CellsThatASpreadsheetWouldRunAreGuardedAndReadBackUnchanged) {
    for (const CellRow& row : kCellRows) {
        SCOPED_TRACE(row.name);
        // A text that starts with =, +, -, @, a tab or a carriage return gets an apostrophe in
        // front. "'=1+1" gets a second one, since otherwise reading back would strip its own and
        // yield "=1+1". "'tis the season" is unchanged both ways, as no such character follows its
        // apostrophe.
        EXPECT_EQ(HistoryExport::guardedCell(row.value), row.cell);
        EXPECT_EQ(HistoryExport::unguardedCell(row.cell), row.value);
        DictationRecord r = sampleRecord();
        r.insertedText = row.value;
        r.rejectionReason = row.value;
        auto cells = HistoryExport::readCsv(HistoryExport::csv({r}));
        ASSERT_TRUE(cells.has_value());
        ASSERT_EQ(cells->size(), 2u);
        // Row 0 is the header. Counting from 0, column 21 is inserted_text and column 16 is
        // rejection_reason; both numbers have to follow if the columns move. readCsv has already
        // removed the guard.
        EXPECT_EQ((*cells)[1][21], row.value);
        EXPECT_EQ((*cells)[1][16], row.value);
        // In the file, the cell starts with the apostrophe.
        std::string quoted;
        // Quotes are doubled as in the file. The commas around the search text below pin it to a
        // whole cell.
        for (char c : std::string(row.cell)) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
        EXPECT_NE(HistoryExport::csv({r}).find(",\"" + quoted + "\","), std::string::npos);
    }
}

TEST(HistoryExportCsv, EveryColumnReadsBackFromTheFile) {
    DictationRecord r = sampleRecord();
    r.finalText = "-1, \"quoted\"\nand more";
    r.finalTextUpdatedAt = at("2024-03-10T00:00:00Z");
    r.wasRawFallback = true;
    r.rejectionReason = "timedOut";
    // A second record follows the one whose final text spans two lines. The count of three rows
    // shows that a line feed inside quotes does not end a row.
    auto cells = HistoryExport::readCsv(HistoryExport::csv({r, sampleRecord()}));
    ASSERT_TRUE(cells.has_value());
    ASSERT_EQ(cells->size(), 3u);
    // Cells come back as text, not as a record: 87.26 returns as "87.3", so CSV does not restore
    // the stored number. The final text starts with a minus and still returns without an
    // apostrophe.
    const std::vector<std::string> expected{"2024-03-09T12:00:00Z",
                                            "2024-03-09",
                                            "Europe/Berlin",
                                            "org.kde.kate",
                                            "email",
                                            "4",
                                            "87.3",
                                            "3000",
                                            "2750",
                                            "420",
                                            "12",
                                            "-3",
                                            "apple.speech-transcriber",
                                            "rule-based",
                                            "paste",
                                            "true",
                                            "timedOut",
                                            "0",
                                            "0",
                                            "send it to jon",
                                            "Send it to Jon.",
                                            "Send it to Jon.",
                                            "-1, \"quoted\"\nand more"};
    EXPECT_EQ((*cells)[1], expected);
    EXPECT_EQ((*cells)[0].size(), 23u);
    // A quote left open and text after a closing quote both fail the whole read instead of giving
    // partial rows.
    EXPECT_FALSE(HistoryExport::readCsv("\"open quote\n").has_value());
    EXPECT_FALSE(HistoryExport::readCsv("\"closed\"trailing\n").has_value());
}

TEST(HistoryExportMarkdown, DaysEntriesAndBlocks) {
    const Date exportedAt = at("2024-03-10T08:00:00Z");
    EXPECT_EQ(HistoryExport::markdown({}, exportedAt),
              "# Quillotte history\n\nExported 2024-03-10T08:00:00Z. 0 dictations. Audio is not included.\n");

    // `later` and `earlier` share a dayKey and so one day heading; the entries appear in the order
    // they are passed in.
    DictationRecord later = sampleRecord();
    later.finalText = "Send it to John.";
    later.finalTextUpdatedAt = at("2024-03-09T12:05:00Z");
    DictationRecord earlier = sampleRecord();
    earlier.createdAt = at("2024-03-09T09:41:00Z");
    // A cleaned text equal to the raw transcript gets no Cleaned block. The same holds for
    // `undated`, where both are empty, while its empty raw transcript still gets a Heard block
    // reading "(empty)".
    earlier.cleanedText = earlier.rawTranscript;
    // With no rejectionReason to quote, the clean-up line says "not recorded".
    earlier.wasRawFallback = true;
    earlier.wordsPerMinute = 0;
    earlier.targetBundleIdentifier = "";
    DictationRecord undated = sampleRecord();
    // The day heading comes from dayKey and not from createdAt, which is still set here: an empty
    // key puts the entry under "Undated".
    undated.dayKey = "";
    undated.rawTranscript = "";
    undated.cleanedText = "";
    // The line feed at the end opens one more quoted line, so the block ends in an empty "> ".
    undated.insertedText = "two\nlines\n";
    const TimeZone zone = *TimeZone::named("Europe/Berlin");
    // The expected times come from the same formatter and zone, so this test does not fix how a
    // time is spelled.
    const std::string time1 = DateFormat::shortTime(later.createdAt, zone);
    const std::string time2 = DateFormat::shortTime(earlier.createdAt, zone);
    EXPECT_EQ(HistoryExport::markdown({later, earlier, undated}, exportedAt, zone),
              "# Quillotte history\n\nExported 2024-03-10T08:00:00Z. 3 dictations. Audio is not included.\n"
              "\n## 2024-03-09\n"
              "\n### " +
                  time1 +
                  " in org.kde.kate\n\n- Words: 4\n- Words per minute: 87\n"
                  "- Speech engine: Pocketsphinx, general\n"
                  "\n**Heard**\n\n> send it to jon\n"
                  "\n**Cleaned**\n\n> Send it to Jon.\n"
                  "\n**Inserted**\n\n> Send it to Jon.\n"
                  "\n**Corrected**\n\n> Send it to John.\n"
                  "\n### " +
                  time2 +
                  " in unknown app\n\n- Words: 4\n- Words per minute: 0\n"
                  "- Speech engine: Pocketsphinx, general\n- Clean-up did not run (not recorded)\n"
                  "\n**Heard**\n\n> send it to jon\n"
                  "\n**Inserted**\n\n> Send it to Jon.\n"
                  "\n## Undated\n"
                  "\n### " +
                  time1 +
                  " in org.kde.kate\n\n- Words: 4\n- Words per minute: 87\n"
                  "- Speech engine: Pocketsphinx, general\n"
                  "\n**Heard**\n\n> (empty)\n"
                  "\n**Inserted**\n\n> two\n> lines\n> \n");
}

// The heading names the application by its stored identifier, even one the
// screens know by a name.
TEST(HistoryExportMarkdown, TheHeadingNamesTheApplicationByItsIdentifier) {
    DictationRecord obsidian = sampleRecord();
    obsidian.targetBundleIdentifier = "md.obsidian";
    DictationRecord none = sampleRecord();
    none.targetBundleIdentifier = "";
    const TimeZone zone = *TimeZone::named("Europe/Berlin");
    const std::string time = DateFormat::shortTime(obsidian.createdAt, zone);
    const std::string document = HistoryExport::markdown({obsidian, none}, at("2024-03-10T08:00:00Z"), zone);
    EXPECT_NE(document.find("\n### " + time + " in md.obsidian\n\n"), std::string::npos) << document;
    EXPECT_NE(document.find("\n### " + time + " in unknown app\n\n"), std::string::npos) << document;
    // The search is case-sensitive, so the lower-case "md.obsidian" in the heading does not match.
    EXPECT_EQ(document.find("Obsidian"), std::string::npos) << document;
}

TEST(HistoryExportMarkdown, QuoteBlocksSplitAtEveryLineBreak) {
    // The returned text lacks the first "> ", which the Markdown export puts before it; only lines
    // after a break carry their own.
    EXPECT_EQ(HistoryExport::quoteBlock(""), "(empty)");
    EXPECT_EQ(HistoryExport::quoteBlock("a\n\nb"), "a\n> \n> b");
    EXPECT_EQ(HistoryExport::quoteBlock("\nx"), "\n> x");
    // Markdown ends a line at a carriage return too: each such line stays in
    // the quote, its own line break kept.
    EXPECT_EQ(HistoryExport::quoteBlock("a\r\nb"), "a\r\n> b");
    // Four breaks, \r, \r\n, \n and \r, give four "> " marks. \r\n counts as one break, and the
    // final \r opens an empty quoted line.
    EXPECT_EQ(HistoryExport::quoteBlock("a\rb\r\n\nc\r"), "a\r> b\r\n> \n> c\r> ");
}

class Import : public testing::HistoryTest {
protected:
    // Gives a row with the nine keys an import needs; `extra` goes before the closing brace and
    // has to begin with a comma. Other tests edit this text by searching for pieces such as
    // ":1500," or "hello world". If the wording changes so that a piece is no longer found,
    // std::string::replace throws std::out_of_range.
    static std::string row(const std::string& identifier, const std::string& extra = {}) {
        return "{\"identifier\":\"" + identifier +
               "\",\"createdAt\":\"2024-03-01T23:30:00Z\",\"rawTranscript\":\"hello world\","
               "\"cleanedText\":\"Hello world.\",\"insertedText\":\"Hello "
               "world.\",\"targetBundleIdentifier\":\"com.x\","
               "\"speechDurationMilliseconds\":1500,\"holdDurationMilliseconds\":2000,\"source\":\"otherapp\"" +
               extra + "}";
    }
    const std::string a = "11111111-2222-3333-4444-555555555555";
    const std::string b = "AAAAAAAA-2222-3333-4444-555555555555";
};

TEST_F(Import, NewRowsAreRecordedAndStoredOnesSkipped) {
    // `a` stands in the file twice and its second copy counts as skipped, which gives {2, 1}. On
    // the second import all three rows are skipped. The unknown key "extra" is ignored.
    const std::string file = "[" + row(a, ",\"extra\":[1,2]") + "," + row(b) + "," + row(a) + "]";
    EXPECT_EQ(valueOf(run(store->importHistory(file))), (HistoryImportReport{2, 1}));
    EXPECT_EQ(valueOf(run(store->importHistory(file))), (HistoryImportReport{0, 3}));
    EXPECT_EQ(valueOf(run(store->importHistory("[]"))), (HistoryImportReport{0, 0}));
    const DictationRecord r = stored(*Uuid::fromString(a));
    // 23:30 UTC on 1 March is 00:30 on 2 March in Berlin.
    EXPECT_EQ(r.dayKey, "2024-03-02"); // in the importing zone, Berlin
    EXPECT_EQ(r.insertedWordCount, 2);
    // 2 words in 1500 ms, or 0.025 minutes, make 80. The hold time of 2000 ms would give 60.
    EXPECT_DOUBLE_EQ(r.wordsPerMinute, 80.0);
    EXPECT_EQ(r.speechEngineIdentifier, "otherapp");
    EXPECT_EQ(r.speechModelBuild, "imported");
    EXPECT_EQ(r.insertionStrategy, "imported");
    EXPECT_EQ(r.appCategory, "");
    EXPECT_EQ(valueOf(run(store->filteredRecords("hello", 10))).size(), 2u);
}

// An imported row becomes a dictation recorded on this machine: its day and
// zone are this machine's, its words are counted again, and what the row
// does not carry is empty or zero. Nothing is rolled up.
TEST_F(Import, AnImportedRowIsStoredAsADictationRecordedHere) {
    // dayKey, timeZoneIdentifier, finalText and sourceDeviceName are not import keys. Their values
    // differ from the expected ones, so taking one over would break the comparison below. 22:30 at
    // -04:00 is 02:30 UTC on the next day.
    const std::string file =
        "[{\"identifier\":\"" + a +
        "\",\"createdAt\":\"2024-07-01T22:30:00-04:00\",\"rawTranscript\":\"ok so send the draft to maria "
        "tomorrow\",\"cleanedText\":\"OK, so send the draft to Maria tomorrow.\",\"insertedText\":\"OK, so send the "
        "draft to Maria tomorrow.\",\"targetBundleIdentifier\":\"org.kde.kmail2\",\"speechDurationMilliseconds\":0,"
        "\"holdDurationMilliseconds\":2500,\"source\":\"otherapp 2.1\",\"dayKey\":\"2024-07-01\","
        "\"timeZoneIdentifier\":\"America/New_York\",\"finalText\":\"kept out\",\"sourceDeviceName\":\"Laptop\"}]";
    EXPECT_EQ(valueOf(run(store->importHistory(file))), (HistoryImportReport{1, 0}));

    // Fields not set here are expected to keep their defaults, finalText among them although the
    // row carries one.
    DictationRecord expected;
    expected.identifier = *Uuid::fromString(a);
    expected.createdAt = at("2024-07-02T02:30:00Z");
    expected.dayKey = "2024-07-02"; // 04:30 in Berlin
    expected.timeZoneIdentifier = "Europe/Berlin";
    expected.rawTranscript = "ok so send the draft to maria tomorrow";
    expected.cleanedText = "OK, so send the draft to Maria tomorrow.";
    expected.insertedText = "OK, so send the draft to Maria tomorrow.";
    expected.targetBundleIdentifier = "org.kde.kmail2";
    expected.insertedWordCount = 8;
    expected.wordsPerMinute = 0; // no speech measured to divide by
    expected.holdDurationMilliseconds = 2500;
    expected.speechEngineIdentifier = "otherapp 2.1";
    expected.speechModelBuild = "imported";
    expected.cleanupEngineIdentifier = "otherapp 2.1";
    expected.cleanupModelBuild = "imported";
    expected.insertionStrategy = "imported";
    EXPECT_EQ(stored(expected.identifier), expected);
    EXPECT_THAT(historyLog(), ::testing::Contains("wrote dictation words=8 wpm=0 engine=otherapp 2.1 fallback=false"));
    EXPECT_EQ(valueOf(run(store->dailyRollupCount())), 0);
}

// A row the store refuses to save ends the import with the store's own
// error; the rows saved before it stay, and the refused row is not written
// by a later save.
TEST_F(Import, ARowTheStoreRefusesEndsTheImportAndTheRowsBeforeItStay) {
    // The store has to be on disk, because a second connection adds a trigger to its file. The
    // folder is declared first and is therefore destroyed after the store.
    testing::TemporaryFolder folder;
    auto onDisk = makeStore(testing::openStore(folder.path()));
    {
        // This connection lives only in this block and is gone before the import starts; the
        // trigger, being part of the database file, remains.
        auto db = SqliteDatabase::open((folder.path() / "Store" / "Synced.sqlite").string());
        ASSERT_TRUE(db.has_value());
        // ABORT makes the matching insert fail with this message, which the test later looks for
        // in the import's error.
        ASSERT_TRUE(db->execute("CREATE TRIGGER refuse BEFORE INSERT ON \"Dictation\" WHEN NEW.\"rawTranscript\" = "
                                "'refused' BEGIN SELECT RAISE(ABORT, 'refused by the test'); END;")
                        .has_value());
    }
    const std::string c = "CCCCCCCC-2222-3333-4444-555555555555";
    std::string refused = row(c);
    // The search is case-sensitive, so it hits rawTranscript and not the "Hello world." of the
    // other two texts. The trigger looks at rawTranscript alone.
    refused.replace(refused.find("hello world"), 11, "refused");
    // `a` is saved, the second row fails and `b` after it is not stored, hence the count of 1
    // below.
    const std::string file = "[" + row(a) + "," + refused + "," + row(b) + "]";
    auto failed = run(onDisk->importHistory(file));
    ASSERT_FALSE(failed.has_value());
    // The failure is not a StoreError: the database's own message is passed on to the caller.
    EXPECT_FALSE(storeErrorOf(failed).has_value());
    EXPECT_THAT(failed.error().description(), ::testing::HasSubstr("refused by the test"));
    EXPECT_EQ(valueOf(run(onDisk->dictationCount())), 1);
    EXPECT_TRUE(valueOf(run(onDisk->dictationRecord(*Uuid::fromString(a)))).has_value());

    valueOf(run(onDisk->recordDictation(draftOf("a later dictation"))));
    // The two are `a` and the later dictation. Had the refused row stayed pending, this save would
    // have written it as well and the count would be 3.
    EXPECT_EQ(valueOf(run(onDisk->dictationCount())), 2);
    EXPECT_FALSE(valueOf(run(onDisk->dictationRecord(*Uuid::fromString(c)))).has_value());
}

TEST_F(Import, RowsWithDurationsNoDictationCanHoldAreSkippedAndCounted) {
    // Keeps each key up to its colon and replaces the number after it. The rows probe the limits
    // of zero and of one day, 86400000 ms. The first speech duration, times 1000000, is 448384
    // past 2 to the power 64, so a wrapped nanosecond count would look like less than a
    // millisecond.
    const auto with = [&](const std::string& identifier, const std::string& speech, const std::string& hold) {
        std::string r = row(identifier);
        for (auto [key, value] : {std::pair{std::string("\"speechDurationMilliseconds\":1500"), speech},
                                  std::pair{std::string("\"holdDurationMilliseconds\":2000"), hold}})
            r.replace(r.find(key), key.size(), key.substr(0, key.find(':') + 1) + value);
        return r;
    };
    // clang-format off
    const std::string rows[] = {
        with("00000000-0000-0000-0000-000000000001", "18446744073710", "2000"),   // wraps the nanosecond count
        with("00000000-0000-0000-0000-000000000002", "-1500",          "2000"),
        with("00000000-0000-0000-0000-000000000003", "1500",           "-1"),
        with("00000000-0000-0000-0000-000000000004", "86400001",       "86400001"),
        with("00000000-0000-0000-0000-000000000005", "86400000",       "86400000"), // a whole day still fits
        with("00000000-0000-0000-0000-000000000006", "0",              "0"),
    };
    // clang-format on
    std::string file = "[";
    // The length exceeds 1 once a row stands after "[", so the first row gets no comma.
    for (const auto& r : rows) file += (file.size() > 1 ? "," : "") + r;
    file += "]";
    platform::ScopedLogCapture logs;
    // The third number counts refused rows: 1 to 4 are refused, 5 and 6 stored. Unlike a row that
    // does not decode, a duration out of range costs only its own row.
    EXPECT_EQ(valueOf(run(store->importHistory(file))), (HistoryImportReport{2, 0, 4}));
    EXPECT_EQ(stored(*Uuid::fromString("00000000-0000-0000-0000-000000000005")).speechDurationMilliseconds, 86400000);
    EXPECT_EQ(valueOf(run(store->dictationCount())), 2);
    // Rows are numbered from 1 in file order. In row 4 both durations are too long, and the
    // message names the speech duration. IsSupersetOf leaves room for other lines in the log.
    EXPECT_THAT(logs->messages("History"),
                ::testing::IsSupersetOf(
                    {"import refused row 1: its speechDurationMilliseconds is more than a dictation can hold",
                     "import refused row 2: its speechDurationMilliseconds is below zero",
                     "import refused row 3: its holdDurationMilliseconds is below zero",
                     "import refused row 4: its speechDurationMilliseconds is more than a dictation can hold",
                     "import refused 4 of 6 rows"}));
}

// Within a file that decodes, a text is recorded as it stands, an escaped
// NUL or control character included; only a duration no dictation can have
// refuses its own row.
TEST_F(Import, TextsAreRecordedAsTheyStand) {
    // The doubled backslashes below put JSON escapes into the file, not the characters themselves.
    // An unescaped NUL or tab would make the whole file unreadable, as the "rawNul" and
    // "rawControl" files further down show.
    const auto replaced = [&](std::string r, const std::string& from, const std::string& to) {
        return r.replace(r.find(from), from.size(), to);
    };
    // clang-format off
    const std::string rows[] = {
        row("00000000-0000-0000-0000-000000000001"),
        replaced(row("00000000-0000-0000-0000-000000000002"), "hello world", "hello\\u0000world"),
        replaced(row("00000000-0000-0000-0000-000000000003"), "hello world", "line\\tone\\u0001 caf\\u00e9"),
        replaced(row("00000000-0000-0000-0000-000000000004"), "hello world", "smile \\ud83d\\ude00"),
        replaced(row("00000000-0000-0000-0000-000000000005"), ":1500,", ":-1500,"),
    };
    // clang-format on
    std::string file = "[";
    for (const auto& r : rows) file += (file.size() > 1 ? "," : "") + r;
    file += "]";
    platform::ScopedLogCapture logs;
    EXPECT_EQ(valueOf(run(store->importHistory(file))), (HistoryImportReport{4, 0, 1}));
    // The explicit length of 11 keeps the NUL and what follows it in the expected text.
    EXPECT_EQ(stored(*Uuid::fromString("00000000-0000-0000-0000-000000000002")).rawTranscript,
              std::string("hello\0world", 11));
    EXPECT_EQ(stored(*Uuid::fromString("00000000-0000-0000-0000-000000000003")).rawTranscript,
              "line\tone\x01 caf\xc3\xa9");
    // The surrogate pair d83d de00 is joined to the one character U+1F600, not kept as two halves.
    EXPECT_EQ(stored(*Uuid::fromString("00000000-0000-0000-0000-000000000004")).rawTranscript, "smile \U0001F600");
    EXPECT_THAT(logs->messages("History"),
                ::testing::IsSupersetOf({"import refused row 5: its speechDurationMilliseconds is below zero",
                                         "import refused 1 of 5 rows"}));
}

// Leaves the key in place with a null value, which the import does not accept as an empty text.
std::string nullCleanedText(std::string row) {
    const std::string text = "\"cleanedText\":\"Hello world.\"";
    return row.replace(row.find(text), text.size(), "\"cleanedText\":null");
}

// Replaces only the first match, so `from` has to be long enough to pick the right field: "Hello
// world." occurs twice in a row, and the "target" that follows the second one singles out the
// inserted text.
std::string replacedIn(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

// `file` is a std::string because the "rawNul" file contains a NUL, at which a C string would end.
struct RefusedRow {
    const char* name;
    std::string file;
};

TEST_F(Import, AFileThatDoesNotDecodeIsRefusedWithItsOwnMessageAndNothingIsStored) {
    // Some files put a good row before the bad one, and still nothing is stored: the whole file
    // has to decode before a row is saved. 9223372036854775808 is one more than a signed 64-bit
    // integer holds and 18446744073709551616 one more than an unsigned one, so such numbers fail
    // the decoding instead of being refused as a single row.
    const std::vector<RefusedRow> rows{
        {"notJson", "this is not json"},
        {"notAnArray", row(a)},
        {"missingSource", "[" + row(a) + ",{\"identifier\":\"" + b + "\"}]"},
        {"nullText", "[" + row(b) + "," + nullCleanedText(row(a)) + "]"},
        {"secondsDate", "[{\"identifier\":\"" + a +
                            "\",\"createdAt\":731000000,\"rawTranscript\":\"\",\"cleanedText\":\"\","
                            "\"insertedText\":\"\",\"targetBundleIdentifier\":\"\",\"speechDurationMilliseconds\":0,"
                            "\"holdDurationMilliseconds\":0,\"source\":\"x\"}]"},
        {"badIdentifier", "[" + row("not-a-uuid") + "]"},
        {"bracedIdentifier", "[" + row("{" + a + "}") + "]"},
        {"identifierWithoutHyphens", "[" + row("11111111222233334444555555555555") + "]"},
        {"dateWithoutZone", "[" + replacedIn(row(a), "23:30:00Z", "23:30:00") + "]"},
        {"dayOnly", "[" + replacedIn(row(a), "2024-03-01T23:30:00Z", "2024-03-01") + "]"},
        {"durationAsText", "[" + replacedIn(row(a), ":1500,", ":\"1500\",") + "]"},
        {"fractionalDuration", "[" + replacedIn(row(a), ":2000,", ":2000.5,") + "]"},
        {"durationAsBool", "[" + replacedIn(row(a), ":2000,", ":true,") + "]"},
        {"nullDuration", "[" + replacedIn(row(a), ":2000,", ":null,") + "]"},
        {"textAsNumber", "[" + replacedIn(row(a), "\"otherapp\"", "7") + "]"},
        {"rowNotAnObject", "[" + row(a) + ",42]"},
        {"deepNesting", std::string(100000, '[') + std::string(100000, ']')},
        {"notUtf8", "[" + replacedIn(row(a), "hello world", "hello \xff\xfe world") + "]"},
        {"truncatedUtf8", "[" + replacedIn(row(a), "Hello world.\",\"target", "Hello \xc3 world.\",\"target") + "]"},
        {"rawNul", "[" + replacedIn(row(a), "hello world", std::string("hello\0world", 11)) + "]"},
        {"rawControl", "[" + replacedIn(row(a), "hello world", "line\tone") + "]"},
        {"loneSurrogate", "[" + replacedIn(row(a), "Hello world.\"", "Hello \\ud800 world.\"") + "]"},
        {"reversedSurrogates", "[" + replacedIn(row(a), "hello world", "hello \\udc00\\ud800 world") + "]"},
        {"durationPastInt64", "[" + replacedIn(row(a), ":2000,", ":9223372036854775808,") + "]"},
        {"durationPast64Bits", "[" + replacedIn(row(a), ":2000,", ":18446744073709551616,") + "]"},
        {"hugeDuration", "[" + replacedIn(row(a), ":1500,", ":1e300,") + "]"},
        {"historyExport", *HistoryExport::json({sampleRecord()})},
    };
    for (const RefusedRow& refused : rows) {
        SCOPED_TRACE(refused.name);
        auto error = storeErrorOf(run(store->importHistory(refused.file)));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(*error, StoreError::importFailed());
        EXPECT_EQ(error->message(), "The file could not be imported.");
        // The files all go to the same store, so a row left behind by one of them would also fail
        // the checks after it.
        EXPECT_EQ(valueOf(run(store->dictationCount())), 0);
    }
}

// A row encoded under its nine keys is a file the import reads back.
TEST_F(Import, AnEncodedRowDecodesAsItWas) {
    // The values go by position, so swapping two of the texts or the two durations would still
    // compile.
    ImportedDictation row{*Uuid::fromString(a),
                          at("2024-03-01T23:30:00Z"),
                          "hello world",
                          "Hello world.",
                          "Hello world.",
                          "com.x",
                          1500,
                          2000,
                          "otherapp"};
    const std::string file = "[" + row.encoded().dump() + "]";
    EXPECT_EQ(row.encoded().size(), 9u);
    auto decoded = ImportedDictation::decodeFile(file);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, std::vector<ImportedDictation>{row});
}

// The history's own export is no import file: its rows carry no "source".
TEST_F(Import, TheHistorysOwnExportIsRefused) {
    const Uuid corrected = record(draftOf("send it to jon", at("2024-03-09T10:00:00Z")));
    record(draftOf("caf\u00e9 \"bleu\", ok\nnext line", at("2024-03-09T11:00:00Z")));
    ASSERT_TRUE(valueOf(run(store->applyFinalText(corrected, "send it to John", at("2024-03-09T12:00:00Z")))));
    const std::string exported = valueOf(run(store->exportHistory(HistoryExportFormat::json, 10)));

    // A fresh store rules out that the rows are merely skipped as already stored.
    auto fresh = makeStore(testing::openMemoryStore());
    EXPECT_EQ(storeErrorOf(run(fresh->importHistory(exported))), StoreError::importFailed());
    EXPECT_EQ(valueOf(run(fresh->dictationCount())), 0);
}

// The export written a page at a time is the document rendered at once,
// across page boundaries and with a day heading carried over a page.
TEST_F(Import, TheStreamedExportIsTheRenderedDocument) {
    // Seven records more than two full pages, so the export has to go on past a second page
    // boundary.
    const std::int64_t total = HistoryStore::exportPageSize * 2 + 7;
    // i / 3 is an integer division: notes 0, 1 and 2 share one time, and 3, 4 and 5 the next, 60
    // seconds later. The pages therefore have to keep records of equal time in the same order as
    // recentRecords does.
    for (std::int64_t i = 0; i < total; ++i)
        record(draftOf(fmt::format("note {} \"quoted\", comma\nline", i),
                       at("2024-03-09T00:00:00Z").advanced(double(60 * (i / 3)))));
    const auto records = valueOf(run(store->recentRecords(total)));
    // Markdown carries the export date, so it is taken from the fixture's clock; the real current
    // time would not match what the store writes.
    const Date exportDate =
        Date::fromUnixSeconds(std::chrono::duration<double>(scheduler.wallClock().now().time_since_epoch()).count());
    for (HistoryExportFormat format : allCases<HistoryExportFormat>()) {
        SCOPED_TRACE(rawValue(format));
        std::string streamed;
        int pieces = 0;
        // The callback returns true to go on. Returning false, as in the last check of this test,
        // ends the export with exportFailed.
        const auto written = valueOf(run(store->exportHistory(format, [&](std::string_view text) {
            streamed += text;
            ++pieces;
            return true;
        })));
        EXPECT_EQ(written, total);
        // The lower bound shows that the text arrives in parts and not as one string, while the
        // exact number is left open.
        EXPECT_GE(pieces, 5);
        EXPECT_EQ(streamed, *HistoryExport::render(records, format, exportDate, *TimeZone::named("Europe/Berlin")));
    }
    std::string empty;
    auto none = makeStore(testing::openMemoryStore());
    // An empty store still produces a complete document, "[]", while the returned count is 0.
    EXPECT_EQ(valueOf(run(none->exportHistory(HistoryExportFormat::json, [&](std::string_view text) {
                  empty += text;
                  return true;
              }))),
              0);
    EXPECT_EQ(empty, "[]");
    EXPECT_EQ(storeErrorOf(run(store->exportHistory(HistoryExportFormat::csv, [](std::string_view) { return false; }))),
              StoreError::exportFailed());
}

TEST(HistoryExportJson, ElementsJoinAsThePrettyPrintedArray) {
    DictationRecord second = sampleRecord();
    second.identifier = Uuid::random();
    second.insertedText = "line one\nline \"two\"";
    // Parsed into ordered_json, which keeps the key order, and printed again, the document has to
    // come out the same character for character.
    nlohmann::ordered_json array = nlohmann::ordered_json::parse(*HistoryExport::json({sampleRecord(), second}));
    std::string printed;
    // dump leaves slashes as they are, so the escape is added here. In JSON a slash can occur only
    // inside a string, so replacing each one is right.
    for (const char c : array.dump(2)) printed += c == '/' ? std::string("\\/") : std::string(1, c);
    EXPECT_EQ(*HistoryExport::json({sampleRecord(), second}), printed) << "slashes escaped, as the export writes them";
}

TEST(HistoryExportJson, ASlashInsideAStringIsWrittenEscaped) {
    DictationRecord r = sampleRecord();
    // The text holds a backslash before a slash. The backslash is written as two and the slash as
    // \/, so three backslashes stand before that slash in the file.
    r.insertedText = "and/or \\/ https://example.org/a";
    const std::string document = *HistoryExport::json({r});
    EXPECT_NE(document.find("\"timeZoneIdentifier\": \"Europe\\/Berlin\""), std::string::npos) << document;
    EXPECT_NE(document.find("\"insertedText\": \"and\\/or \\\\\\/ https:\\/\\/example.org\\/a\""), std::string::npos)
        << document;
    // The escape is optional in JSON, and a parser turns \/ back into a plain slash, so the value
    // read is the one stored.
    EXPECT_EQ(nlohmann::ordered_json::parse(document)[0]["insertedText"], r.insertedText);
    EXPECT_EQ(HistoryExport::readJson(document)->front(), r);
}

TEST_F(Import, ExportsOfTheStoreRoundTripInEachReadableFormat) {
    // The leading "=" sends both the inserted and the final text through the CSV guard. The "-3"
    // of the second dictation stands inside its text and needs none.
    DictationDraft first = draftOf("=SUM(A1) was typed", at("2024-03-09T10:00:00Z"));
    const Uuid firstId = record(first);
    record(draftOf("and then -3 degrees", at("2024-03-09T11:00:00Z")));
    ASSERT_TRUE(valueOf(run(store->applyFinalText(firstId, "=SUM(A1) was typed, twice", at("2024-03-09T12:00:00Z")))));
    const auto records = valueOf(run(store->recentRecords(10)));

    auto json = HistoryExport::readJson(valueOf(run(store->exportHistory(HistoryExportFormat::json, 10))));
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ(*json, records);

    auto csv = HistoryExport::readCsv(valueOf(run(store->exportHistory(HistoryExportFormat::csv, 10))));
    ASSERT_TRUE(csv.has_value());
    ASSERT_EQ(csv->size(), 3u);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Record i is in row i + 1, after the header; columns 21 and 22 are the inserted and the
        // final text.
        EXPECT_EQ((*csv)[i + 1][21], records[i].insertedText);
        EXPECT_EQ((*csv)[i + 1][22], records[i].finalText);
    }
    // The limit of 1 also governs the count in the introduction, although two dictations are
    // stored. The date is that of the fixture's clock, which stands earlier than the drafts.
    const std::string markdown = valueOf(run(store->exportHistory(HistoryExportFormat::markdown, 1)));
    EXPECT_NE(markdown.find("Exported 2024-01-01T00:00:00Z. 1 dictations."), std::string::npos);
}

} // namespace
} // namespace quillotte
