/*
 * Runs TeachStorage against real files in a temporary folder, one folder for each test. The
 * fixture builds the storage on that folder and collects its reports of moved files, so a test can
 * save takes, plant files by hand, then compare what the storage returns with the raw bytes on
 * disk. The tests cover reading without side effects, the JSON form of takes, the listing and
 * deletion of audio, and damaged files or blocked folders. The last test leaves the disk alone and
 * checks how set folder names are written and parsed.
 */
#include "DictationCore/Teach/TeachStorage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <limits>
#include <unistd.h>

namespace quillotte {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that comparisons are byte for byte. A file that cannot be opened gives an
// empty string, not an error.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Makes the parent folders first, since a stream does not create them. An existing file is
// replaced, and the temporary stream closes at the end of its statement, so the text is on disk
// when the function returns.
void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// The reference text holds a slash on purpose: one test looks for its escaped form in the JSON.
// Level and outcome keep their defaults. The time is in seconds from the start of 2001, as the
// date checked in the saved file shows.
TeachTake take(std::string id, std::int64_t index, double at, std::optional<std::string> audio = std::nullopt) {
    TeachTake t;
    t.sentenceID = std::move(id);
    t.sentenceIndex = index;
    t.reference = "Read this/that aloud.";
    t.hypothesis = "read this that aloud";
    t.peakLevel = 0.25;
    t.duration = 2.5;
    t.recordedAt = Date{at};
    t.audioFileName = std::move(audio);
    return t;
}

class TeachStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        base = fs::temp_directory_path() /
               ("quillotte-teach-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left, so each test
        // starts from an empty folder.
        fs::remove_all(base);
        fs::create_directories(base);
    }
    void TearDown() override { fs::remove_all(base); }

    fs::path base;
    std::vector<TeachStorage::MovedAside> moves;
    TeachStorage make() {
        // The callback captures the fixture and appends to its list, so a storage made here must
        // not be used after the fixture is gone.
        return TeachStorage(base, [this](const TeachStorage::MovedAside& m) { moves.push_back(m); });
    }
};

TEST_F(TeachStorageTest, AFreshRootHasNothingAndMakesNothing) {
    TeachStorage s = make();
    EXPECT_EQ(s.root(), base / "Voice");
    EXPECT_TRUE(s.loadTakes(TeachSet::level(4)).empty());
    EXPECT_TRUE(s.allTakes().empty());
    EXPECT_EQ(s.totalBytes(), 0);
    EXPECT_EQ(s.deleteAll(), 0);
    EXPECT_FALSE(s.hasAnyTake());
    // Comes after the reads and the delete, so it shows that none of them created the root as a
    // side effect.
    EXPECT_FALSE(fs::exists(s.root()));
    EXPECT_EQ(s.pathFileURL(), base / "Voice" / "path.json");
}

// The stem table swaps each character outside letters, digits, marks, hyphen and underscore for
// one hyphen. In "../up/x.y" the two dots and the slash give three hyphens, so an id cannot lead
// out of its folder. The swap goes by character, not byte: the curly apostrophe takes three bytes
// in UTF-8 but leaves one hyphen. An empty id still needs a file name and becomes "take".
TEST_F(TeachStorageTest, AudioLocationsAreMadeOnDemandAndNamedAfterTheSentence) {
    TeachStorage s = make();
    const auto url = s.audioURL("c01-l3-s2", TeachSet::level(3));
    ASSERT_TRUE(url);
    EXPECT_EQ(*url, base / "Voice" / "level-03" / "c01-l3-s2.opus");
    EXPECT_TRUE(fs::is_directory(url->parent_path()));
    // Only the folder is made; the audio file itself is left for the caller to write.
    EXPECT_FALSE(fs::exists(*url));
    // Only an answer equal to false fails here; an optional result without a value would pass.
    EXPECT_NE(TeachStorage::isExcludedFromBackup(s.root()), false);
    EXPECT_EQ(s.audioURL("c01-l3-s2", TeachSet::level(3)), url);

    // clang-format off
    const std::pair<std::string, std::string> stems[] = {
        {"",            "take"},
        {"two words",   "two-words"},
        {"../up/x.y",   "---up-x-y"},
        {"café_\u00e9t\u00e9-1", "café_\u00e9t\u00e9-1"},
        {"n\u0303o",    "n\u0303o"},   // a combining mark is kept
        {"a\u2019b!",   "a-b-"},
    };
    // clang-format on
    for (const auto& [id, stem] : stems) EXPECT_EQ(TeachStorage::fileStem(id), stem) << id;
}

TEST_F(TeachStorageTest, SavedTakesComeBackInOrderWithWholeSeconds) {
    TeachStorage s = make();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(s.saveTakes(take("short-0" + std::to_string(i + 1), i, 1000.6 + i), TeachSet::shortSet()));
    const auto takes = s.loadTakes(TeachSet::shortSet());
    ASSERT_EQ(takes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(takes[i].sentenceID, "short-0" + std::to_string(i + 1));
        // Saved as 1000.6, 1001.6 and 1002.6, read back as 1000, 1001 and 1002: the fraction is
        // cut off, not rounded, since rounding would give 1001 for the first.
        EXPECT_EQ(takes[i].recordedAt, Date{1000.0 + i});
    }
    const std::string text = readFile(s.takesFileURL(TeachSet::shortSet()));
    EXPECT_NE(text.find("\"Read this\\/that aloud.\""), std::string::npos) << text;
    const auto duration = text.find("\"duration\""), hypothesis = text.find("\"hypothesis\"");
    EXPECT_LT(duration, hypothesis) << "keys sorted";
    // 1000 seconds after the start of 2001 is 16 minutes and 40 seconds past midnight.
    EXPECT_NE(text.find("2001-01-01T00:16:40Z"), std::string::npos);
    EXPECT_TRUE(moves.empty());
}

// JSON has no form for these numbers: the save fails and the takes already
// stored stay as they were, still readable.
TEST_F(TeachStorageTest, ATakeWithANumberJsonCannotHoldFailsTheSaveAndWritesNothing) {
    TeachStorage s = make();
    ASSERT_TRUE(s.saveTakes(take("short-01", 0, 1000), TeachSet::shortSet()));
    const std::string before = readFile(s.takesFileURL(TeachSet::shortSet()));
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // One bad number in either field is enough to refuse the take, whether it is not a number or
    // infinite with either sign.
    for (const auto& [peak, duration] : {std::pair{nan, 1.0}, std::pair{0.5, inf}, std::pair{-inf, 1.0}}) {
        TeachTake bad = take("short-02", 1, 1001);
        bad.peakLevel = peak;
        bad.duration = duration;
        const auto saved = s.saveTakes(bad, TeachSet::shortSet());
        ASSERT_FALSE(saved) << peak << " " << duration;
        EXPECT_EQ(saved.error().code, std::make_error_code(std::errc::invalid_argument));
    }
    // Comparing raw bytes also catches a rewrite that would still decode to the same single take.
    EXPECT_EQ(readFile(s.takesFileURL(TeachSet::shortSet())), before);
    EXPECT_EQ(s.loadTakes(TeachSet::shortSet()).size(), 1u);
    EXPECT_TRUE(moves.empty());
}

// Whole numbers written with a fraction part of zero or an exponent, as
// another JSON writer may write them, are the integers they name.
TEST_F(TeachStorageTest, ATakesFileWithWholeNumbersWrittenAsDecimalsReads) {
    TeachStorage s = make();
    const std::string file = R"([{"duration": 2, "hypothesis": "a", "level": 3.0, "outcome": "kept",
        "peakLevel": 1, "recordedAt": "2026-03-01T09:30:00Z", "reference": "A", "sentenceID": "c1-l3-s2",
        "sentenceIndex": 2e0}])";
    writeFile(s.takesFileURL(TeachSet::level(3)), file);
    const auto takes = s.loadTakes(TeachSet::level(3));
    ASSERT_EQ(takes.size(), 1u);
    EXPECT_EQ(takes[0].level, 3);
    EXPECT_EQ(takes[0].sentenceIndex, 2);
    // A fraction is no whole number: the file does not decode.
    std::string fractional = file;
    // The first "3.0" in the text is the level, so only that field changes.
    fractional.replace(fractional.find("3.0"), 3, "3.5");
    writeFile(s.takesFileURL(TeachSet::level(3)), fractional);
    EXPECT_TRUE(s.loadTakes(TeachSet::level(3)).empty());
}

TEST_F(TeachStorageTest, HousekeepingListsOnlyAudioOfSetFolders) {
    TeachStorage s = make();
    ASSERT_TRUE(s.saveTakes(take("a", 0, 10, "a.opus"), TeachSet::level(2)));
    const fs::path level2 = s.folder(TeachSet::level(2));
    writeFile(level2 / "a.opus", "12345");
    writeFile(level2 / "b.wav", "123");
    writeFile(level2 / "noextension", "1");
    // None of these names a set: levels run from 1 to 60, and the other two do not have the form
    // of a level folder. Their audio must be neither counted nor deleted.
    for (const char* other : {"level-61", "level-0", "levels", "notes"}) writeFile(s.root() / other / "x.opus", "999");
    writeFile(s.root() / "stray.opus", "99");

    // The takes file lies in the same folder but is not listed, while a file without an extension
    // is.
    EXPECT_EQ(s.allTakes(), (std::vector<fs::path>{level2 / "a.opus", level2 / "b.wav", level2 / "noextension"}));
    // 5 + 3 + 1 bytes of audio; the takes file adds nothing.
    EXPECT_EQ(s.totalBytes(), 9);
    EXPECT_TRUE(s.hasAnyTake());
    EXPECT_EQ(s.deleteAll(), 3);
    EXPECT_TRUE(s.allTakes().empty());
    // Deleting the recordings keeps the takes, and the invitation knows it.
    EXPECT_EQ(s.loadTakes(TeachSet::level(2)).size(), 1u);
    EXPECT_TRUE(s.hasAnyTake());
    EXPECT_TRUE(fs::exists(s.root() / "notes" / "x.opus"));

    // This storage has its own root below the test folder, so the takes saved above cannot affect
    // its answer.
    TeachTake skipped = take("b", 1, 11);
    skipped.outcome = TeachOutcome::skipped;
    TeachStorage other(base / "other");
    ASSERT_TRUE(other.saveTakes(skipped, TeachSet::shortSet()));
    EXPECT_FALSE(other.hasAnyTake()); // a skip records nothing
}

TEST_F(TeachStorageTest, AnUnreadableTakesFileIsMovedAsideBeforeASave) {
    TeachStorage s = make();
    const fs::path file = s.takesFileURL(TeachSet::level(5));
    // Cut off in the middle of a key, as a partly written file would be.
    const std::string damaged = "[{\"sentenceID\": \"c01-l5-s1\", \"level\": 5, \"sentenceInd";
    writeFile(file, damaged);
    EXPECT_TRUE(s.loadTakes(TeachSet::level(5)).empty());
    ASSERT_TRUE(s.saveTakes(take("c01-l5-s2", 1, 20), TeachSet::level(5)));

    // Counted after both the load and the save, so the two together may report only one move.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].from, file);
    EXPECT_EQ(moves[0].to.parent_path(), file.parent_path());
    EXPECT_TRUE(moves[0].to.filename().string().starts_with("takes-unreadable-")) << moves[0].to;
    EXPECT_EQ(readFile(moves[0].to), damaged);
    const auto takes = s.loadTakes(TeachSet::level(5));
    ASSERT_EQ(takes.size(), 1u);
    EXPECT_EQ(takes[0].sentenceID, "c01-l5-s2");
    EXPECT_TRUE(s.allTakes().empty()) << "the kept file is no recording";

    // Once more in the same second: another name, nothing overwritten.
    writeFile(file, "{}");
    // An empty object is valid JSON but no list of takes, so it is set aside just like the
    // truncated text.
    ASSERT_TRUE(s.saveTakes(take("c01-l5-s3", 2, 21), TeachSet::level(5)));
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_NE(moves[1].to, moves[0].to);
    EXPECT_EQ(readFile(moves[0].to), damaged);
    EXPECT_EQ(readFile(moves[1].to), "{}");
}

TEST_F(TeachStorageTest, FoldersThatCannotBeMadeFailTheSaveAndGiveNoLocation) {
    // A plain file in place of the root folder makes every attempt to create folders below it
    // fail.
    writeFile(base / "Voice", "a file where the root should be");
    TeachStorage s = make();
    EXPECT_FALSE(s.audioURL("a", TeachSet::shortSet()));
    const auto saved = s.saveTakes(take("a", 0, 0), TeachSet::shortSet());
    ASSERT_FALSE(saved);
    EXPECT_TRUE(saved.error().code) << saved.error().path;
    EXPECT_TRUE(s.loadTakes(TeachSet::shortSet()).empty());
    // The file in the way must survive the failed calls unchanged.
    EXPECT_EQ(readFile(base / "Voice"), "a file where the root should be");
    EXPECT_FALSE(TeachStorage::standard(base / "Voice" / "below"));
    EXPECT_EQ(TeachStorage::standard(base / "data")->root(), base / "data" / "Voice");
}

// Writing pads the number to two digits, but parsing accepts more: extra zeros and one sign, as
// long as the number is from 1 to 60. So several names can give the same set, and a parsed name
// need not equal the one written for it. "level--3" reads as minus three and fails on range,
// "level---7" fails on its second sign, and the twenty-digit number is far too large. Case matters
// for "short".
TEST(TeachSet, FolderNames) {
    EXPECT_EQ(TeachSet::level(7).folderName(), "level-07");
    EXPECT_EQ(TeachSet::level(60).folderName(), "level-60");
    EXPECT_EQ(TeachSet::shortSet().folderName(), "short");
    // clang-format off
    const std::pair<const char*, std::optional<TeachSet>> rows[] = {
        {"short",     TeachSet::shortSet()},
        {"level-7",   TeachSet::level(7)},
        {"level-007", TeachSet::level(7)},
        {"level-+7",  TeachSet::level(7)},
        {"level-60",  TeachSet::level(60)},
        {"level-61",  std::nullopt},
        {"level-0",   std::nullopt},
        {"level--3",  std::nullopt},
        // One sign at most.
        {"level---7", std::nullopt},
        {"level-+-7", std::nullopt},
        {"level-++7", std::nullopt},
        {"level- 7",  std::nullopt},
        {"level-",    std::nullopt},
        {"level-1a",  std::nullopt},
        {"level-99999999999999999999", std::nullopt},
        {"Short",     std::nullopt},
    };
    // clang-format on
    for (const auto& [name, set] : rows) EXPECT_EQ(TeachSet::fromFolderName(name), set) << name;
}

} // namespace
} // namespace quillotte
