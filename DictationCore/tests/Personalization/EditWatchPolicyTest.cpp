/*
 * Checks the rules for watching a text field after dictation: which apps are left out, which
 * stretch of the field is read, and when the whole field may be read. It also checks which word
 * lists count as nothing but filler. The functions tested take plain values and hold no state
 * between calls, so most cases are rows in tables.
 */
#include "DictationCore/Personalization/EditWatchPolicy.h"
#include "DictationCore/Personalization/FillerWords.h"

#include "DictationCore/Text/Words/WordTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quillotte {
namespace {

TEST(EditWatchPolicy, WhereEditsAreWatched) {
    EXPECT_FALSE(EditWatchPolicy::canWatch(std::nullopt));
    EXPECT_FALSE(EditWatchPolicy::canWatch(""));
    // clang-format off
    for (const char* excluded : {"org.keepassxc.keepassxc", "org.keepassxc.KeePassXC", "keepassxc", "enpass",
                                 "com.agilebits.onepassword-osx", "1password", "com.apple.Terminal", "org.kde.konsole"})
        EXPECT_FALSE(EditWatchPolicy::canWatch(excluded)) << excluded;
    // clang-format on
    EXPECT_TRUE(EditWatchPolicy::canWatch("org.gnome.TextEditor"));
    EXPECT_TRUE(EditWatchPolicy::canWatch("com.apple.TextEdit"));
    // The size is checked so that an entry cannot be added or lost unnoticed; a deliberate change
    // has to update it.
    EXPECT_EQ(EditWatchPolicy::passwordManagers().size(), 9u);

    EXPECT_TRUE(EditWatchPolicy::isUnreliableTextApp("com.microsoft.VSCode"));
    EXPECT_TRUE(EditWatchPolicy::isUnreliableTextApp("code"));
    EXPECT_TRUE(EditWatchPolicy::isUnreliableTextApp("com.slack.Slack"));
    // Case matters in this lookup: "com.microsoft.VSCode" is listed, its lower-case spelling is
    // not.
    EXPECT_FALSE(EditWatchPolicy::isUnreliableTextApp("com.microsoft.vscode"));
    EXPECT_FALSE(EditWatchPolicy::isUnreliableTextApp(std::nullopt));
    EXPECT_EQ(EditWatchPolicy::watchDuration, seconds(120));
    EXPECT_EQ(EditWatchPolicy::settleDelay, milliseconds(750));
}

TEST(EditWatchPolicy, WatchRange) {
    // clang-format off
    const struct { std::int64_t location, length, field; HalfOpenRange expected; } rows[] = {
        {50,         10,  1000, {0, 180}},
        {900,        50,  1000, {780, 1000}},
        {5000,       10,  1000, {880, 1000}},
        {-3,         -4,  10,   {0, 10}},
        {5,          5,   0,    {0, 0}},
        {INT64_MAX,  INT64_MAX, INT64_MAX, {INT64_MAX - 120, INT64_MAX}},
        {0,          INT64_MAX, 10, {0, 10}},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.location << ", " << row.length << ", " << row.field);
        // The last argument is the margin kept on both sides. For location 50 and length 10 the
        // range would be -70 to 180, and is cut to 0 to 180. A location past the end is first
        // pulled back to it: 5000 becomes 1000, giving 880 to 1000. Negative values count as 0,
        // and the INT64_MAX rows require sums that do not overflow.
        EXPECT_EQ(EditWatchPolicy::watchRange(row.location, row.length, row.field, 120), row.expected);
    }
    EXPECT_FALSE(EditWatchPolicy::canReadWholeField(0));
    EXPECT_TRUE(EditWatchPolicy::canReadWholeField(1));
    EXPECT_TRUE(EditWatchPolicy::canReadWholeField(2000));
    // The whole field is readable from 1 to 2000 units, both included.
    EXPECT_FALSE(EditWatchPolicy::canReadWholeField(2001));
}

// Single fillers may follow each other, as in "um uh", and a phrase counts when it is the whole
// text. The two do not mix: "um you know" is refused.
TEST(FillerWords, IsFillerOnly) {
    // clang-format off
    const struct { const char* words; bool filler; } rows[] = {
        {"Um", true}, {"um uh", true}, {"You know", true}, {"um you know", false},
        {"like totally", false}, {"", false}, {"if that makes sense", true}, {"Basically OK", true},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.words);
        EXPECT_EQ(FillerWords::isFillerOnly(WordTokenizer::words(row.words)), row.filler);
    }
    // A list made by hand may hold an empty word: it is no filler, and it
    // keeps its place when the words are joined.
    const std::pair<std::vector<std::string>, bool> lists[] = {
        {{"", "you", "know"}, false}, {{"you", "know", ""}, false}, {{"you", "", "know"}, false}, {{""}, false},
        {{"um", ""}, false},          {{"YOU", "KNOW"}, true},
    };
    for (const auto& [words, filler] : lists) {
        SCOPED_TRACE(testing::PrintToString(words));
        EXPECT_EQ(FillerWords::isFillerOnly(words), filler);
    }
    EXPECT_EQ(FillerWords::words().size(), 21u);
    EXPECT_EQ(FillerWords::phrases().size(), 8u);
}

} // namespace
} // namespace quillotte
