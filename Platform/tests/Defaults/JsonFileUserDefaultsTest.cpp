/*
 * Checks the JSON defaults store from single values up to two processes writing at once. Tests
 * look at it from two sides: through JsonFileUserDefaults instances, which share nothing but the
 * file, and through the raw text and folder listing, which show what a write leaves behind. The
 * rules they hold are that a write keeps what others wrote, entries that cannot be read survive,
 * an unparsable file is moved aside once, and a file that cannot be read at all is left as it is.
 */
#include "Platform/Defaults/DefaultsFileFormat.h"
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/tests/Defaults/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <limits>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves this declaration to the program; spawnWriter passes it on so the child gets the
// same environment.
extern char** environ;

namespace quillotte::platform {
namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct JsonFileFixture : ::testing::Test {
    TemporaryFolder folder;
    // The config folder does not exist at first, so a test that writes through the store also
    // checks that the folder gets made.
    std::filesystem::path file = folder.path() / "config" / "defaults.json";

    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, and the tests compare the names as an ordered list.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Throws when the folder is missing, so it is called after something has made it.
    std::vector<std::filesystem::path> movedAside() const {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
            if (entry.path().filename().string().starts_with("defaults.json.corrupt-")) out.push_back(entry.path());
        return out;
    }
};

TEST_F(JsonFileFixture, EveryKindAndValueSurvivesReopening) {
    // clang-format off
    const std::vector<std::pair<std::string, DefaultsValue>> kValues = {
        {"bool.true",    DefaultsValue(true)},
        {"bool.false",   DefaultsValue(false)},
        {"int.zero",     DefaultsValue(std::int64_t{0})},
        {"int.min",      DefaultsValue(std::numeric_limits<std::int64_t>::min())},
        {"int.max",      DefaultsValue(std::numeric_limits<std::int64_t>::max())},
        {"double.whole", DefaultsValue(3.0)},
        {"double.tenth", DefaultsValue(0.1)},
        {"double.tiny",  DefaultsValue(5e-324)},
        {"double.huge",  DefaultsValue(-1.7976931348623157e308)},
        {"double.inf",   DefaultsValue(std::numeric_limits<double>::infinity())},
        {"double.ninf",  DefaultsValue(-std::numeric_limits<double>::infinity())},
        {"string.empty", DefaultsValue(std::string())},
        {"string.text",  DefaultsValue(std::string("line \"one\"\n\ttwo \\ caf\xc3\xa9 \xf0\x9f\x8e\x99"))},
        {"string.digit", DefaultsValue(std::string("5"))},
    };
    // clang-format on
    {
        // This instance ends with the block, so the values below must come from the file.
        const auto d = JsonFileUserDefaults::open(file);
        for (const auto& [key, value] : kValues) ASSERT_TRUE(d->setValue(key, value)) << key;
        // Kept out of the table because equality cannot check these two: NaN differs from itself,
        // and -0.0 equals 0.0.
        ASSERT_TRUE(d->setValue("double.nan", DefaultsValue(std::nan(""))));
        ASSERT_TRUE(d->setValue("double.negativeZero", DefaultsValue(-0.0)));
    }
    const auto reopened = JsonFileUserDefaults::open(file);
    for (const auto& [key, value] : kValues) {
        SCOPED_TRACE(key);
        const auto read = reopened->value(key);
        ASSERT_TRUE(read.has_value());
        // The kind is checked apart from the value: 3.0 must come back as a double and the text
        // "5" as a string, though both look like integers.
        EXPECT_EQ(read->index(), value.index());
        EXPECT_EQ(*read, value);
    }
    const auto nan = reopened->value("double.nan");
    ASSERT_TRUE(nan && std::holds_alternative<double>(*nan));
    EXPECT_TRUE(std::isnan(std::get<double>(*nan)));
    const auto zero = reopened->value("double.negativeZero");
    ASSERT_TRUE(zero && std::holds_alternative<double>(*zero));
    EXPECT_TRUE(std::signbit(std::get<double>(*zero)));
    // The 14 of the table and the two doubles set apart from it.
    EXPECT_EQ(reopened->allKeys().size(), kValues.size() + 2);

    const std::string text = readFile(file);
    // The kind is written as a tag around the value, which is how a whole double stays apart from
    // an integer.
    EXPECT_THAT(text, HasSubstr("\"int.zero\": {\n      \"int\": 0\n    }"));
    EXPECT_THAT(text, HasSubstr("\"double.whole\": {\n      \"double\": 3.0\n    }"));
    // The lock file stays next to the defaults after a write; that is expected.
    EXPECT_THAT(folderEntries(), ElementsAre("defaults.json", "defaults.json.lock")) << "no temporary file is left";
}

TEST(DefaultsFileFormat, TagsDecideTheKindOfHandWrittenNumbers) {
    // The tag rules over the look of the number: the 1 under "double" becomes 1.0. Unreadable are
    // an integer above the signed 64-bit range, a fraction tagged as integer, an unknown tag, a
    // bare value without a tag, and an entry with two tags. They do not make the whole decoding
    // fail.
    const auto decoded = decodeDefaultsFile(R"({"version": 1, "values": {
        "a": {"bool": true}, "b": {"int": 1}, "c": {"double": 1}, "d": {"int": 18446744073709551615},
        "e": {"int": 2.5}, "f": {"date": 5}, "g": 7, "h": {"string": "x", "int": 1}}})");
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->values.at("a"), DefaultsValue(true));
    EXPECT_EQ(decoded->values.at("b"), DefaultsValue(std::int64_t{1}));
    EXPECT_EQ(decoded->values.at("c"), DefaultsValue(1.0));
    std::vector<std::string> unreadable;
    for (const auto& [key, raw] : decoded->unreadable) unreadable.push_back(key);
    EXPECT_THAT(unreadable, ElementsAre("d", "e", "f", "g", "h"));
}

TEST_F(JsonFileFixture, EntriesOfAnUnknownFormAreKeptOnDisk) {
    std::filesystem::create_directories(file.parent_path());
    writeFile(file, R"({"version": 1, "values": {"later.kind": {"date": 12345}, "b": {"int": 2}}})");
    ScopedLogCapture capture;
    const auto d = JsonFileUserDefaults::open(file);
    // Such an entry has no value to give, yet its key is still listed below, so a caller can meet
    // a key without a value.
    EXPECT_EQ(d->value("later.kind"), std::nullopt);
    EXPECT_THAT(d->allKeys(), ElementsAre("b", "later.kind"));
    ASSERT_TRUE(d->setValue("c", DefaultsValue(true)));
    // Setting another key writes the file anew, and the entry must be carried over.
    EXPECT_THAT(readFile(file), HasSubstr("\"date\": 12345"));
    // The application opens the file from several places at every start:
    // the entry is said once all the same.
    for (int i = 0; i < 2; ++i) {
        const auto again = JsonFileUserDefaults::open(file);
        EXPECT_EQ(again->value("b"), DefaultsValue(std::int64_t{2}));
    }
    // Three instances were opened and one write made while the log was captured, so the message is
    // not tied to an instance.
    EXPECT_THAT(capture->messages("Defaults"), ElementsAre(HasSubstr("1 entries of an unknown form, kept")));
    EXPECT_TRUE(movedAside().empty());
}

// An entry this version cannot read goes back to disk exactly as it came,
// even where a JSON library would round it.
TEST_F(JsonFileFixture, UnknownEntriesKeepTheirTextExactly) {
    std::filesystem::create_directories(file.parent_path());
    // Thirty digits fit neither a 64-bit integer nor a double, so parsing and printing the number
    // again would change it.
    const std::string big = R"({"int": 123456789012345678901234567890})";
    // This is the full decimal form of the double nearest to 0.1; a library that prints the
    // shortest form would write 0.1.
    const std::string precise = R"({"decimal": 0.1000000000000000055511151231257827021181583404541015625})";
    writeFile(file, R"({"version": 1, "values": {"big": )" + big + R"(, "precise": )" + precise +
                        R"(, "b": {"int": 2}}})");
    const auto d = JsonFileUserDefaults::open(file);
    EXPECT_EQ(d->value("big"), std::nullopt);
    ASSERT_TRUE(d->setValue("c", DefaultsValue(true)));
    const std::string text = readFile(file);
    EXPECT_THAT(text, HasSubstr("\"big\": " + big));
    EXPECT_THAT(text, HasSubstr("\"precise\": " + precise));
    EXPECT_EQ(JsonFileUserDefaults::open(file)->value("b"), DefaultsValue(std::int64_t{2}));
}

// A writer killed between making its temporary file and renaming it leaves
// the file behind; a later process that draws the same name (same process
// number and counter) must still save.
TEST_F(JsonFileFixture, TemporaryFilesOfAnInterruptedWriteDoNotBlockTheNextOne) {
    std::filesystem::create_directories(file.parent_path());
    // Takes the first 2000 names this process could draw, so the write below meets a file that
    // already exists.
    for (int n = 0; n < 2000; ++n) writeFile(file.string() + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(n), "{");
    // A leftover under another process number has to go too, as the folder listing at the end
    // shows.
    writeFile(file.string() + ".tmp-999999-0", "{");
    const auto d = JsonFileUserDefaults::open(file);
    ASSERT_TRUE(d->setValue("a", DefaultsValue(std::int64_t{1})));
    EXPECT_EQ(JsonFileUserDefaults::open(file)->value("a"), DefaultsValue(std::int64_t{1}));
    EXPECT_THAT(folderEntries(), ElementsAre("defaults.json", "defaults.json.lock"));
}

// One damaged content; the text is later compared byte for byte with the moved file, so it may
// hold bytes that are not valid UTF-8.
struct CorruptRow {
    const char* name;
    std::string text;
};

// clang-format off
const CorruptRow kCorrupt[] = {
    {"truncated",     R"({"version": 1, "values": {"a": {"int": 1}, "b": {"str)"},
    {"garbage",       "\x7f" "ELF\x01\x02 not json at all"},
    {"empty",         ""},
    {"topArray",      R"([{"version": 1}])"},
    {"noVersion",     R"({"values": {"a": {"int": 1}}})"},
    {"valuesArray",   R"({"version": 1, "values": [1, 2]})"},
    {"invalidUtf8",   "{\"version\": 1, \"values\": {\"a\": {\"string\": \"\xff\"}}}"},
};
// clang-format on

TEST_F(JsonFileFixture, AnUnparsableFileIsMovedAsideAndDefaultsServed) {
    for (const CorruptRow& row : kCorrupt) {
        SCOPED_TRACE(row.name);
        // Without a new folder, the file moved aside for the row before would be counted again.
        std::filesystem::remove_all(file.parent_path());
        std::filesystem::create_directories(file.parent_path());
        writeFile(file, row.text);

        ScopedLogCapture capture;
        const auto d = JsonFileUserDefaults::open(file);
        EXPECT_EQ(d->value("a"), std::nullopt);
        EXPECT_TRUE(d->allKeys().empty());
        // Nothing is written in its place until a value is set.
        EXPECT_FALSE(std::filesystem::exists(file));
        const auto aside = movedAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), row.text) << "the bad file is kept byte for byte";
        EXPECT_THAT(aside[0].filename().string(), ::testing::MatchesRegex("defaults\\.json\\.corrupt-[0-9]{8}T[0-9]{6}Z"));
        const auto errors = capture->entries("Defaults");
        // One error, although the file was opened, a value asked for and the keys listed.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].level, LogLevel::error);
        EXPECT_THAT(errors[0].message, HasSubstr("moved it to " + aside[0].string()));

        // The store stays usable: the next write makes a new file under the old name.
        ASSERT_TRUE(d->setValue("a", DefaultsValue(std::int64_t{4})));
        EXPECT_EQ(JsonFileUserDefaults::open(file)->value("a"), DefaultsValue(std::int64_t{4}));
        EXPECT_EQ(movedAside().size(), 1u) << "the moved-aside file is left alone";
    }
}

TEST_F(JsonFileFixture, AFileReplacedWhileOpenIsReadAgainAndMovedAsideOnce) {
    const auto a = JsonFileUserDefaults::open(file);
    const auto b = JsonFileUserDefaults::open(file);
    ASSERT_TRUE(a->setValue("x", DefaultsValue(std::int64_t{1})));
    // This instance was opened before the value existed, so it must notice the change in the file
    // by itself.
    EXPECT_EQ(b->value("x"), DefaultsValue(std::int64_t{1}));
    ASSERT_TRUE(b->setValue("x", DefaultsValue(std::int64_t{2})));
    ASSERT_TRUE(b->setValue("y", DefaultsValue(true)));
    EXPECT_EQ(a->value("x"), DefaultsValue(std::int64_t{2}));
    // Writes after the other instance added "y". Saving just what this one had last read would
    // lose that key.
    ASSERT_TRUE(a->setValue("z", DefaultsValue(1.5)));
    EXPECT_THAT(b->allKeys(), ElementsAre("x", "y", "z")) << "a write keeps what the other instance wrote";

    ScopedLogCapture capture;
    // Both instances now meet the same broken file. The first to read it moves it away and the
    // second finds none, hence one moved file and one message.
    writeFile(file, "{ broken");
    EXPECT_EQ(a->value("x"), std::nullopt);
    EXPECT_EQ(b->value("x"), std::nullopt);
    EXPECT_EQ(movedAside().size(), 1u);
    EXPECT_EQ(capture->entries("Defaults").size(), 1u);
}

void setModifiedTime(const std::filesystem::path& path, std::time_t seconds) {
    // Access and modification time get the same whole second, with no nanoseconds that could tell
    // two files apart.
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

TEST_F(JsonFileFixture, AReplacementWithTheSameTimeAndSizeIsStillSeen) {
    // Old files are trusted by their stamp; the inode tells a replacement apart.
    const std::time_t anHourAgo = std::time(nullptr) - 3600;
    const auto a = JsonFileUserDefaults::open(file);
    const auto b = JsonFileUserDefaults::open(file);
    ASSERT_TRUE(a->setValue("x", DefaultsValue(std::int64_t{1})));
    setModifiedTime(file, anHourAgo);
    // This read lets the instance take note of the file as it is now, with its old time.
    EXPECT_EQ(a->value("x"), DefaultsValue(std::int64_t{1}));
    // The new value has as many digits as the old one, so the size stays equal; with the time set
    // back below, neither size nor time shows the change.
    ASSERT_TRUE(b->setValue("x", DefaultsValue(std::int64_t{2})));
    setModifiedTime(file, anHourAgo);
    EXPECT_EQ(a->value("x"), DefaultsValue(std::int64_t{2}));
}

TEST_F(JsonFileFixture, AFileThatCannotBeReadIsNeverWrittenOver) {
    // A folder where the file should be: it exists, and reading it fails.
    std::filesystem::create_directories(file);
    // A file within the folder shows whether anything was removed or replaced.
    writeFile(file / "inside", "keep");
    ScopedLogCapture capture;
    const auto d = JsonFileUserDefaults::open(file);
    EXPECT_EQ(d->value("a"), std::nullopt);
    // The error is that of reading: a write needs the present content first and gives up when it
    // cannot get it.
    EXPECT_EQ(d->setValue("a", DefaultsValue(true)), tl::unexpected(DefaultsError::readFailed));
    EXPECT_EQ(readFile(file / "inside"), "keep");
    // Moving aside is for content that was read and does not parse, not for a failed read.
    EXPECT_TRUE(movedAside().empty());
    // Opening, reading and writing all met the failure, and it is logged once.
    EXPECT_THAT(capture->messages("Defaults"), ElementsAre(HasSubstr("could not read the defaults file")));
}

TEST_F(JsonFileFixture, AFailedWriteIsReportedAndChangesNothing) {
    const auto d = JsonFileUserDefaults::open(file);
    ASSERT_TRUE(d->setValue("kept", DefaultsValue(std::int64_t{1})));
    const auto blocked = JsonFileUserDefaults::open(folder.path() / "plain" / "sub" / "defaults.json");
    // Comes after the open: the path needs a folder named "plain", and a file of that name makes
    // it impossible to create.
    writeFile(folder.path() / "plain", "a file, not a folder");
    ScopedLogCapture capture;
    EXPECT_EQ(blocked->setValue("a", DefaultsValue(true)), tl::unexpected(DefaultsError::writeFailed));
    // The refused value is not kept in memory either, so the instance does not show what was never
    // saved.
    EXPECT_EQ(blocked->value("a"), std::nullopt);
    EXPECT_THAT(capture->messages("Defaults"), ElementsAre(HasSubstr("could not make the folder")));
}

// Decodes the raw text instead of opening the store, which would move a broken file aside and hide
// it. A missing file passes, since the first write may still be to come.
void expectParsesWhenPresent(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    const std::string text = readFile(file);
    const auto decoded = decodeDefaultsFile(text);
    ASSERT_TRUE(decoded) << decoded.error() << ": " << text;
}

TEST_F(JsonFileFixture, TwoWritingThreadsNeverLeaveAnUnparsableFile) {
    constexpr int count = 150;
    const auto writer = [this](std::string prefix) {
        // Opened inside the thread, so the two writers share no instance and meet only at the
        // file.
        const auto d = JsonFileUserDefaults::open(file);
        for (int i = 0; i < count; ++i) {
            ASSERT_TRUE(d->setValue(prefix + ".k" + std::to_string(i), DefaultsValue(std::int64_t{i})));
            ASSERT_TRUE(d->setValue("shared", DefaultsValue(prefix + "-" + std::to_string(i))));
        }
    };
    std::thread a(writer, "a");
    std::thread b(writer, "b");
    // Set after both writers are joined, so the reader keeps checking for as long as they write.
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done) expectParsesWhenPresent(file);
    });
    a.join();
    b.join();
    done = true;
    reader.join();

    const auto d = JsonFileUserDefaults::open(file);
    // 150 keys from each writer and the shared one make 301; a lost write would leave fewer.
    EXPECT_EQ(d->allKeys().size(), 2u * count + 1);
    // Either writer may come last, but its last text ends in 149.
    EXPECT_THAT(d->value("shared"), AnyOf(DefaultsValue(std::string("a-149")), DefaultsValue(std::string("b-149"))));
    EXPECT_THAT(folderEntries(), ElementsAre("defaults.json", "defaults.json.lock"));
}

// Starts the writer program with the file, a key prefix and a count as arguments. Returns the
// process number, or -1 when it could not start; the caller has to wait for the process.
pid_t spawnWriter(const std::filesystem::path& file, const char* prefix, int count) {
    // A macro set outside this code, holding the path of the program.
    const std::string program = QUILLOTTE_DEFAULTS_WRITER;
    const std::string path = file.string();
    const std::string countText = std::to_string(count);
    // posix_spawn wants pointers to non-const text and a null at the end. The strings behind them
    // live until the call returns, and that is long enough.
    char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(path.c_str()), const_cast<char*>(prefix),
                    const_cast<char*>(countText.c_str()), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
    return pid;
}

TEST_F(JsonFileFixture, TwoWritingProcessesNeverLeaveAnUnparsableFile) {
    constexpr int count = 150;
    std::filesystem::create_directories(file.parent_path());
    const pid_t a = spawnWriter(file, "a", count);
    const pid_t b = spawnWriter(file, "b", count);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    // Read alongside them, as the app reads while a second copy writes.
    const auto reader = JsonFileUserDefaults::open(file);
    int exited = 0;
    while (exited < 2) {
        expectParsesWhenPresent(file);
        (void)reader->allKeys();
        int status = 0;
        // WNOHANG gives 0 while a child still runs, and an error once it was already waited for,
        // so each child is counted a single time.
        for (const pid_t pid : {a, b})
            if (waitpid(pid, &status, WNOHANG) == pid) {
                // A child killed by a signal fails here just as one that returns an error code.
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
                ++exited;
            }
    }

    // The same 301 keys as with two threads, now written by separate processes.
    EXPECT_EQ(reader->allKeys().size(), 2u * count + 1) << "no write of either process was lost";
    EXPECT_EQ(reader->value("a.k149"), DefaultsValue(std::int64_t{149}));
    EXPECT_EQ(reader->value("b.k0"), DefaultsValue(std::int64_t{0}));
    EXPECT_THAT(reader->value("shared"),
                AnyOf(DefaultsValue(std::string("a-149")), DefaultsValue(std::string("b-149"))));
    EXPECT_TRUE(movedAside().empty());
    EXPECT_THAT(folderEntries(), ElementsAre("defaults.json", "defaults.json.lock"));
}

TEST(JsonFileUserDefaults, StandardFileFollowsQuillotteHome) {
    TemporaryFolder home;
    const char* previous = std::getenv("QUILLOTTE_HOME");
    // Copied because the setenv below may make the pointer from getenv invalid.
    const std::string saved = previous ? previous : "";
    setenv("QUILLOTTE_HOME", home.path().c_str(), 1);
    const auto d = JsonFileUserDefaults::standard();
    // Put back before the checks, since a failing ASSERT leaves the test at once and would let the
    // changed variable reach the tests after it.
    if (previous) setenv("QUILLOTTE_HOME", saved.c_str(), 1);
    else unsetenv("QUILLOTTE_HOME");
    // The variable is already restored here, so the path must have been settled when standard()
    // was called.
    EXPECT_EQ(d->file(), home.path() / "config" / "defaults.json");
    ASSERT_TRUE(d->setValue("dictation.sound.enabled", DefaultsValue(true)));
    EXPECT_TRUE(std::filesystem::exists(home.path() / "config" / "defaults.json"));
}

} // namespace
} // namespace quillotte::platform
