/*
 * Checks how a log format and its arguments become text, first at compile time and then at run
 * time. fits gives a format and a list of argument types to logFormatFits, so a wrong verdict
 * stops the build. The rows of kRows go through renderLogMessage, which gives two texts: message,
 * with private values hidden, and revealed, with them shown. The last two tests cover masked
 * values, which must be repeatable, and numbers, which must keep their decimal point in a process
 * whose locale uses a comma.
 */
#include "Platform/Log/LogFormat.h"

#include "Platform/tests/Defaults/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace quillotte::platform {
namespace {

template <class... Args>
constexpr bool fits(std::string_view format) {
    // The array is constexpr, so the kinds come from the types alone and no argument value is
    // needed. With no types it has size zero, which is how a format without arguments is checked.
    constexpr std::array<LogArgumentKind, sizeof...(Args)> kinds{logArgumentKindOf<Args>()...};
    return logFormatFits(format, kinds);
}

// The compile-time check that literal formats get.
static_assert(fits<long>("inserted %{public}ld characters through Accessibility"));
static_assert(fits<std::string, bool>("hotkey event %{public}s, paused %{bool}d"));
// The star takes an argument of its own, so this one conversion uses two: the int is the precision
// and the double is the value.
static_assert(fits<int, double>("seconds=%{public}.*f"));
static_assert(fits<unsigned, std::string, double>("device %{public}u uid %{private,mask.hash}s to %{public}f"));
static_assert(fits<>("100%% literal"));
// An integer may stand where a floating-point value is wanted, but not the other way round, as the
// refused double for %d shows.
static_assert(fits<int>("%{public}f"));
static_assert(!fits<>("%{public}s"), "missing argument");
static_assert(!fits<int, int>("%{public}d"), "surplus argument");
static_assert(!fits<const char*>("%{public}ld"), "text for an integer");
static_assert(!fits<double>("%{public}d"), "floating point for an integer");
static_assert(!fits<int>("%{public}s"), "integer for text");
static_assert(!fits<double, double>("%{public}.*f"), "precision must be an integer");
static_assert(!fits<int>("%{public}k"), "unknown conversion");
static_assert(!fits<int>("%{public"), "unclosed annotation");
static_assert(!fits<>("trailing %"));
static_assert(!Loggable<char>, "a char is neither text nor a number here");
static_assert(!Loggable<std::vector<int>>);

// One rendering case. Two rows differ in a way that is easy to break: in wrongKind the text x is
// used up by %d, so %s still gets y, while in unknownConversion the 1 is not used up and brings a
// second error mark at the end.
struct Row {
    const char* name;
    // Widths count characters, but text precision counts bytes. In paddedText é gets four spaces
    // to fill a width of 5, and in textPrecisionUtf8 a precision of 2 on héllo gives only h, since
    // é takes two bytes and would be cut in half.
    std::string format;
    // Given in the order the format uses them, a star before its value: in starPrecision 3 is the
    // precision, so 1.23456 prints as 1.235. A huge width is capped: hugeStarWidth expects 1023
    // spaces and one digit, 1024 in all.
    std::vector<LogArgument> arguments;
    std::string message;
    std::string revealed;
};

LogArgument arg(const auto& value) { return makeLogArgument(value); }

// clang-format off
const std::vector<Row> kRows = {
    {"publicLong",        "inserted %{public}ld characters through Accessibility", {arg(12L)}, "inserted 12 characters through Accessibility", "inserted 12 characters through Accessibility"},
    {"publicText",        "could not open the store: %{public}s", {arg("disk full")}, "could not open the store: disk full", "could not open the store: disk full"},
    {"publicBool",        "ready %{bool,public}d", {arg(false)}, "ready false", "ready false"},
    {"privateBool",       "paused %{bool}d", {arg(true)}, "paused <private>", "paused true"},
    {"upperBool",         "%{public,BOOL}d", {arg(1)}, "YES", "YES"},
    {"boolAsInteger",     "%{public}d", {arg(true)}, "1", "1"},
    {"publicPrecision",   "%{public}.2f s", {arg(3.14159)}, "3.14 s", "3.14 s"},
    {"starPrecision",     "seconds=%{public}.*f", {arg(3), arg(1.23456)}, "seconds=1.235", "seconds=1.235"},
    {"plainArguments",    "%s then %d", {arg("x"), arg(5)}, "<private> then <private>", "x then 5"},
    {"explicitPrivate",   "%{private}s", {arg("secret")}, "<private>", "secret"},
    {"literalPercent",    "100%% done", {}, "100% done", "100% done"},
    {"zeroPadded",        "%{public}02d:%{public}04d", {arg(7), arg(42)}, "07:0042", "07:0042"},
    {"literalAfter",      "took %{public}fs", {arg(1.5)}, "took 1.500000s", "took 1.500000s"},
    {"integerAsFloat",    "%{public}.1f", {arg(3)}, "3.0", "3.0"},
    {"largeUnsigned",     "%{public}llu", {arg(std::numeric_limits<std::uint64_t>::max())}, "18446744073709551615", "18446744073709551615"},
    {"unsignedForSigned", "%{public}d", {arg(std::uint64_t{1} << 63)}, "9223372036854775808", "9223372036854775808"},
    {"negative",          "%{public}lld", {arg(std::int64_t{-9})}, "-9", "-9"},
    {"hex",               "%{public}02x", {arg(10)}, "0a", "0a"},
    {"objectText",        "%{public}@, %@", {arg("float32"), arg("interleaved")}, "float32, <private>", "float32, interleaved"},
    {"paddedText",        "[%{public}5s|%{public}-5s]", {arg("ab"), arg("é")}, "[   ab|é    ]", "[   ab|é    ]"},
    {"textPrecisionUtf8", "%{public}.2s", {arg("héllo")}, "h", "h"},
    {"negativeStarWidth", "[%{public}*d]", {arg(-4), arg(7)}, "[7   ]", "[7   ]"},
    {"hugeStarWidth",     "%{public}*d", {arg(1'000'000'000), arg(1)}, std::string(1023, ' ') + "1", std::string(1023, ' ') + "1"},
    {"nullCString",       "%{public}s", {arg(static_cast<const char*>(nullptr))}, "(null)", "(null)"},
    {"missingArgument",   "a %{public}s b", {}, "a <bad format> b", "a <bad format> b"},
    {"wrongKind",         "%{public}d and %{public}s", {arg("x"), arg("y")}, "<bad format> and y", "<bad format> and y"},
    {"unknownConversion", "a %{public}k b", {arg(1)}, "a <bad format> b <bad format>", "a <bad format> b <bad format>"},
    {"trailingPercent",   "50%", {}, "50<bad format>", "50<bad format>"},
    {"surplusArgument",   "done", {arg(5)}, "done <bad format>", "done <bad format>"},
    {"textPrecision",     "%{public}.*f", {arg("3"), arg(1.0)}, "<bad format>", "<bad format>"},
};
// clang-format on

class Rendering : public ::testing::TestWithParam<Row> {};

TEST_P(Rendering, ShowsPublicAndHidesPrivateArguments) {
    const Row& row = GetParam();
    const RenderedLogMessage rendered = renderLogMessage(row.format, row.arguments);
    EXPECT_EQ(rendered.message, row.message);
    EXPECT_EQ(rendered.revealed, row.revealed);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(LogFormat, Rendering, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The same value must give the same mask and another value a different one, so lines about one
// device can be matched without showing it.
TEST(LogFormat, MaskHashIsStableAndHidesTheValue) {
    const std::vector<LogArgument> first{arg("BuiltInSpeakerDevice")};
    const std::vector<LogArgument> other{arg("USBHeadset")};
    const auto a = renderLogMessage("uid %{private,mask.hash}s", first);
    const auto b = renderLogMessage("uid %{private,mask.hash}s", first);
    const auto c = renderLogMessage("uid %{private,mask.hash}s", other);
    EXPECT_EQ(a.message, b.message);
    EXPECT_NE(a.message, c.message);
    // The mask is exactly logMaskHash of the value, so it can be recomputed from a known value.
    EXPECT_EQ(a.message, "uid " + logMaskHash("BuiltInSpeakerDevice"));
    EXPECT_EQ(a.message.find("BuiltInSpeaker"), std::string::npos);
    EXPECT_EQ(a.revealed, "uid BuiltInSpeakerDevice");
}

// Builds a locale whose only category is a decimal comma into `folder`, as
// "comma.UTF-8", from the locale sources of the Debian package "locales".
bool buildDecimalCommaLocale(const std::filesystem::path& folder) {
    const auto source = folder / "comma.src";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // localedef opens the file.
    std::ofstream(source) << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\nEND LC_NUMERIC\n";
    // These strings need names because argv keeps pointers into them, which must stay valid until
    // the process is spawned.
    const std::string input = source.string(), output = (folder / "comma.UTF-8").string();
    // With -c localedef writes its output in spite of warnings. The null at the end marks the end
    // of the list for posix_spawnp.
    const char* argv[] = {"localedef", "-c", "-i", input.c_str(), "-f", "UTF-8", output.c_str(), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Applied in the child only, so localedef is silenced while the test's own streams stay as
    // they are.
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawnp returns an error number, not -1 with errno. Anything but zero means there is no
    // child to wait for.
    const int spawned = posix_spawnp(&pid, "localedef", &quiet, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return false;
    int status = 0;
    // A signal can interrupt the wait, so it is repeated on EINTR. Without the wait the folder
    // could be looked at before localedef has written it.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    // localedef warns (and exits 1) about the categories left out.
    return std::filesystem::exists(folder / "comma.UTF-8" / "LC_NUMERIC");
}

TEST(LogFormat, NumbersIgnoreTheProcessLocale) {
    // Called with null, setlocale only reports the current name. It is copied because later calls
    // may overwrite the returned string.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    TemporaryFolder folder;
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        // No such locale is installed: build one. glibc reads LOCPATH on every setlocale.
        if (buildDecimalCommaLocale(folder.path())) {
            const char* given = std::getenv("LOCPATH");
            // Copied before setenv changes the variable, since the pointer from getenv may not
            // survive that. An empty optional means unset, which differs from set to an empty
            // text.
            const std::optional<std::string> previousPath = given ? std::optional<std::string>(given) : std::nullopt;
            setenv("LOCPATH", folder.path().c_str(), 1);
            const bool set = std::setlocale(LC_NUMERIC, "comma.UTF-8") != nullptr;
            // LOCPATH is put back before the skip below can leave the test; a locale already set
            // stays in force.
            if (previousPath) setenv("LOCPATH", previousPath->c_str(), 1);
            else unsetenv("LOCPATH");
            if (!set) GTEST_SKIP() << "the locale built with localedef could not be set";
        } else {
            GTEST_SKIP() << "no locale with a decimal comma, and localedef could not build one (package locales)";
        }
    }
    // Without this the test could pass in a locale that has a decimal point anyway, and prove
    // nothing.
    ASSERT_EQ(*std::localeconv()->decimal_point, ',') << "the process locale now has a decimal comma";
    const std::vector<LogArgument> args{arg(3.25)};
    // In this locale printf would write 3,25, so a rendering that followed the locale would be
    // caught.
    const auto rendered = renderLogMessage("%{public}.2f", args);
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(rendered.message, "3.25");
}

} // namespace
} // namespace quillotte::platform
