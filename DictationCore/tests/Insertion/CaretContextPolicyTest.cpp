/*
 * Checks which text before the caret may be read and how it is cut down for later use. The steps
 * follow one another: shouldRead decides by app and insertion strategy, readRange picks up to 200
 * UTF-16 units, clip checks and trims what came back, and reading builds the result or falls back
 * to the last dictation. Ranges count UTF-16 units while the final limits count whole characters,
 * so many cases use emoji or accented letters.
 */
#include "DictationCore/Insertion/CaretContextPolicy.h"
#include "DictationCore/Personalization/EditWatchPolicy.h"

#include "DictationCore/Text/Graphemes.h"
#include "DictationCore/Text/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace quillotte {
namespace {

namespace Policy = CaretContextPolicy;
using Range = Policy::Utf16Range;

std::string repeated(std::string_view piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

// Each refusal changes one thing from an accepted call: a missing or empty app ID, an excluded
// app, the flag in the middle, or the copyOnly strategy. An absent strategy does not block
// reading.
TEST(CaretContextPolicy, ShouldRead) {
    const std::optional<InsertionStrategy> none;
    EXPECT_TRUE(Policy::shouldRead("org.gnome.TextEditor", false, none));
    EXPECT_TRUE(Policy::shouldRead("org.gnome.TextEditor", false, InsertionStrategy::paste));
    EXPECT_FALSE(Policy::shouldRead(std::nullopt, false, none));
    EXPECT_FALSE(Policy::shouldRead("", false, none));
    EXPECT_FALSE(Policy::shouldRead("com.apple.Passwords", false, none));
    EXPECT_FALSE(Policy::shouldRead("org.kde.konsole", false, none));
    EXPECT_FALSE(Policy::shouldRead("com.lastpass.LastPass", false, none)) << "edits there are never watched";
    EXPECT_FALSE(Policy::shouldRead("org.gnome.TextEditor", true, none));
    EXPECT_FALSE(Policy::shouldRead("org.gnome.TextEditor", false, InsertionStrategy::copyOnly));
}

TEST(EditWatchPolicy, ExcludesTheDenyListAndPasswordManagers) {
    const auto& excluded = EditWatchPolicy::excludedBundleIDs();
    EXPECT_TRUE(excluded.contains("com.apple.Terminal"));
    EXPECT_TRUE(excluded.contains("org.keepassxc.KeePassXC"));
    EXPECT_TRUE(excluded.contains("in.sinew.Enpass-Desktop"));
    EXPECT_FALSE(excluded.contains("org.gnome.TextEditor"));
}

// The range is a start and a length. A caret at 500 gives start 300 and length 200; at 50 the
// start stops at 0 and the length shrinks to 50. The selection does not widen the range, but a
// negative number or 2'147'483'647 in either argument gives an empty one.
TEST(CaretContextPolicy, ReadRangeEndsAtTheCaret) {
    // clang-format off
    const struct { std::int64_t caret, selection; Range expected; } rows[] = {
        {50,            0,             {0, 50}},
        {500,           12,            {300, 200}},
        {200,           0,             {0, 200}},
        {0,             0,             {0, 0}},
        {2'147'483'646, 0,             {2'147'483'446, 200}},
        {2'147'483'647, 0,             {0, 0}},
        {50,            2'147'483'647, {0, 0}},
        {-1,            0,             {0, 0}},
        {50,            -3,            {0, 0}},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.caret << ", " << row.selection);
        EXPECT_EQ(Policy::readRange(row.caret, row.selection), row.expected);
    }
}

// The second argument is the length that was asked for in UTF-16 units. A longer answer is refused
// outright instead of being cut, whereas an empty answer to an empty request is valid text.
TEST(CaretContextPolicy, ClipRefusesMoreThanWasAskedFor) {
    EXPECT_EQ(Policy::clip(repeated("a", 201), 200), std::nullopt);
    EXPECT_EQ(Policy::clip(repeated("a", 200), 200), repeated("a", 200));
    // An emoji beyond the BMP counts two UTF-16 units.
    EXPECT_EQ(Policy::clip(repeated("a", 199) + "\U0001F600", 200), std::nullopt);
    EXPECT_EQ(Policy::clip("", 0), "");
}

// A range can start in the middle of a surrogate pair, whose leftover half turns into U+FFFD. Only
// one such mark can come from the cut, so a second one, or one at the end, is kept as text.
TEST(CaretContextPolicy, ClipDropsOneLeadingReplacementCharacter) {
    EXPECT_EQ(Policy::clip("\uFFFDabc", 4), "abc");
    EXPECT_EQ(Policy::clip("\uFFFD\uFFFDabc", 5), "\uFFFDabc");
    EXPECT_EQ(Policy::clip("ab\uFFFD", 3), "ab\uFFFD");
}

TEST(CaretContextPolicy, ClipKeepsWholeCharacters) {
    // Family emoji: 7 scalars, 11 UTF-16 units, one character.
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
    ASSERT_EQ(characterCount(family), 1u);
    // 150 of them are 150 characters; nothing is cut.
    const std::string families = repeated(family, 150);
    // The families take 1650 UTF-16 units, far more than 200, so this would fail if the final
    // limit counted units.
    EXPECT_EQ(Policy::clip(families, static_cast<std::int64_t>(utf16Length(families))), families);
    // 201 characters: only the last 200 stay, the emoji whole.
    const std::string text = repeated("x", 195) + family + "abcd" + family;
    const auto clipped = Policy::clip(text, static_cast<std::int64_t>(utf16Length(text)));
    ASSERT_TRUE(clipped);
    EXPECT_EQ(characterCount(*clipped), 200u);
    // The count is 195 + 1 + 4 + 1 = 201 characters, so exactly one "x" goes from the front.
    EXPECT_EQ(*clipped, repeated("x", 194) + family + "abcd" + family);
}

// A fixed present keeps the ages in the tests exact, including the 120-second limit.
const Date kNow{800'000'000};

// Builds a record that is usable as a fallback, so a test changes just the detail it is about. A
// negative age puts the dictation in the future.
LastDictationRecord lastTo(std::string bundleID, double secondsAgo, std::string text = "Earlier sentence.") {
    return LastDictationRecord{std::move(text), std::move(bundleID), kNow.advanced(-secondsAgo),
                               InsertionStrategy::paste, false, std::nullopt, false};
}

TEST(CaretContextPolicy, ReadingUsesWhatWasRead) {
    const auto recent = lastTo("org.gnome.TextEditor", 30);
    // An empty string means the field was read and found empty; only nullopt, no reading at all,
    // allows the fallback.
    EXPECT_EQ(Policy::reading("", recent, "org.gnome.TextEditor", kNow), (Policy::Reading{"", std::nullopt}))
        << "an empty field is not filled in from the last dictation";
    // Of these 250 characters the last 200 stay: 100 of each letter. The accented one takes two
    // bytes in UTF-8, so a limit in bytes would give another result.
    const std::string long_ = repeated("w", 150) + repeated("\u00e9", 100);
    EXPECT_EQ(Policy::reading(long_, std::nullopt, "org.gnome.TextEditor", kNow),
              (Policy::Reading{long_, repeated("w", 100) + repeated("\u00e9", 100)}));
}

TEST(CaretContextPolicy, ReadingFallsBackToARecentLastDictation) {
    const std::optional<std::string_view> app = "org.gnome.TextEditor";
    EXPECT_EQ(Policy::reading(std::nullopt, lastTo("org.gnome.TextEditor", 30), app, kNow).alreadyWritten,
              "Earlier sentence.");
    // The age limit includes 120 seconds; 121 is refused in the table below.
    EXPECT_EQ(Policy::reading(std::nullopt, lastTo("org.gnome.TextEditor", 120), app, kNow).alreadyWritten,
              "Earlier sentence.");
    // The fallback text is held to the same 200 characters as text that was read.
    EXPECT_EQ(Policy::reading(std::nullopt, lastTo("org.gnome.TextEditor", 30, repeated("z", 250)), app, kNow)
                  .alreadyWritten,
              repeated("z", 200));

    // Differs from the accepted record only in the flag, so nothing else can explain the refusal.
    auto tombstone = lastTo("org.gnome.TextEditor", 30);
    tombstone.isTombstone = true;
    // clang-format off
    const struct { const char* name; std::optional<LastDictationRecord> last; std::optional<std::string_view> app; } none[] = {
        {"noLastDictation", std::nullopt,                                app},
        {"tombstone",       tombstone,                                   app},
        {"tooOld",          lastTo("org.gnome.TextEditor", 121),         app},
        {"fromTheFuture",   lastTo("org.gnome.TextEditor", -1),          app},
        {"otherApp",        lastTo("org.kde.kate", 30),                  app},
        {"otherLetterCase", lastTo("org.gnome.texteditor", 30),          app},
        {"emptyText",       lastTo("org.gnome.TextEditor", 30, ""),      app},
        {"noTarget",        lastTo("org.gnome.TextEditor", 30),          std::nullopt},
        {"emptyTarget",     lastTo("", 30),                              ""},
    };
    // clang-format on
    for (const auto& row : none) {
        SCOPED_TRACE(row.name);
        // Each row must give an empty reading. App IDs are compared exactly, letter case included,
        // and two empty IDs do not count as a match although they are equal.
        EXPECT_EQ(Policy::reading(std::nullopt, row.last, row.app, kNow), (Policy::Reading{}));
    }
}

} // namespace
} // namespace quillotte
