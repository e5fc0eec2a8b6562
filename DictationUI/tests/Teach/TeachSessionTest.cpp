/*
 * Checks the session's own rules without any view: where the index may stand, how keeping,
 * skipping and restoring change the outcomes and the phase, and which titles follow from the
 * position. The session's index and phase are observable values that the tests also set directly,
 * to reach a state without playing through it. The last test checks the string table that those
 * titles and the strip's text are looked up in, including its placeholders and the words it must
 * avoid.
 */
#include "DictationUI/Teach/TeachSession.h"
#include "DictationCore/Teach/TeachStrings.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Phase = TeachSessionPhase;

std::vector<VoiceSentence> sentences(int n) {
    std::vector<VoiceSentence> list;
    for (int i = 0; i < n; ++i) list.push_back({"s" + std::to_string(i), "Sentence.", {}, {}, {}, false});
    return list;
}

// Out-of-range starts move to the nearest end: -3 becomes 0 and 99 becomes 4 in a set of five. An
// empty set has no valid index, so it reports 0 with no current sentence, and is not at its last
// one either.
TEST(TeachSession, StartIndexIsClampedIntoTheSet) {
    EXPECT_EQ(TeachSession(sentences(5), -3, false).index.get(), 0);
    EXPECT_EQ(TeachSession(sentences(5), 99, false).index.get(), 4);
    const TeachSession empty({}, 2, false);
    EXPECT_EQ(empty.index.get(), 0);
    EXPECT_FALSE(empty.current());
    EXPECT_FALSE(empty.isLast());
    EXPECT_EQ(empty.stripAccessibilityText(),
              TeachStrings::fill(TeachStrings::Key::sessionAccessibilityStrip,
                                 {std::int64_t(0), std::int64_t(0), std::int64_t(0), std::int64_t(0)}));
}

TEST(TeachSession, TitlesAndEyebrowsNameTheSetAndTheLevel) {
    TeachSession shortSet(sentences(20), 2, false);
    EXPECT_EQ(shortSet.eyebrow(), "The short set \u00B7 Sentence 3 of 20");
    EXPECT_EQ(shortSet.advanceTitle(), "Next");
    // Index 19 is the last of 20, where the button's title changes; the eyebrow above counts from
    // one, so index 2 reads as sentence 3.
    shortSet.index.set(19);
    EXPECT_EQ(shortSet.advanceTitle(), "See the map");

    TeachSession level(sentences(5), 4, false, TeachLevelPlace{12, 3});
    EXPECT_EQ(level.advanceTitle(), "Finish the level");
    EXPECT_EQ(level.eyebrow(), "Level 12 \u00B7 Names and places \u00B7 Sentence 5 of 5");
}

TEST(TeachSession, OutcomesPhasesAndTheStripText) {
    TeachSession s(sentences(20), 0, false);
    // Sentence 0 is current, so keeping it changes the phase. Then 1 is skipped, which moves on to
    // 2, and 2 is kept: two kept, one skipped. The strip text takes kept, total, skipped and the
    // position from one, here 2, 20, 1 and 4.
    s.markKept(0, 0.5);
    EXPECT_EQ(s.phase.get(), Phase::kept);
    s.advance();
    s.skip();
    s.markKept(2, 0.3);
    s.index.set(3);
    EXPECT_EQ(s.keptCount(), 2);
    EXPECT_EQ(s.skippedCount(), 1);
    EXPECT_EQ(s.stripAccessibilityText(),
              TeachStrings::fill(TeachStrings::Key::sessionAccessibilityStrip,
                                 {std::int64_t(2), std::int64_t(20), std::int64_t(1), std::int64_t(4)}));

    // Another sentence's mark leaves the phase alone; restoring nothing removes both entries.
    s.phase.set(Phase::recording);
    s.markKept(1, 0.2);
    EXPECT_EQ(s.phase.get(), Phase::recording);
    // Sentence 3 has no outcome yet and is recording, so restoring nothing must not disturb the
    // take. Once it has been kept, the same call returns the phase to ready.
    s.restore(std::nullopt, std::nullopt, 3);
    EXPECT_EQ(s.phase.get(), Phase::recording);
    s.markKept(3, 0.4);
    s.restore(std::nullopt, std::nullopt, 3);
    EXPECT_EQ(s.phase.get(), Phase::ready);
    EXPECT_FALSE(s.outcomes.get().contains(3));
    EXPECT_FALSE(s.peaks.get().contains(3));

    // There is no sentence after index 19, so a skip stays there and the phase goes to reading.
    s.index.set(19);
    s.skip();
    EXPECT_EQ(s.index.get(), 19);
    EXPECT_EQ(s.phase.get(), Phase::reading);
    EXPECT_EQ(s.guideExpression(), GuideExpression::thinking);
}

TEST(TeachStrings, TheFullTableLooksUpFillsAndAvoidsItsWords) {
    using Key = TeachStrings::Key;
    // The count is pinned here and again for the entries below; adding or removing a key means
    // changing both.
    EXPECT_EQ(TeachStrings::allKeys().size(), 273u);
    EXPECT_EQ(TeachStrings::text(Key::sessionNext), "Next");
    EXPECT_EQ(TeachStrings::guideName(), "Quib");
    EXPECT_EQ(TeachStrings::format(Key::settingsGuideShow), "Show Quib");
    EXPECT_EQ(TeachStrings::fromRawValue("session.next"), Key::sessionNext);
    EXPECT_EQ(TeachStrings::fill(Key::scoreCardFacts, {3, 60, 45, 6}),
              "3 of 60 levels \u00B7 45 words added \u00B7 6 pairs fixed");
    EXPECT_EQ(TeachStrings::fromRawValue("score.a11y.card"), Key::scoreAccessibilityCard);
    for (const char* raw : {"Session.next", "session.next ", ""}) EXPECT_FALSE(TeachStrings::fromRawValue(raw)) << raw;
    // The round trip also catches two keys that share a raw value, since the lookup could return
    // only one of them.
    for (Key key : TeachStrings::allKeys()) EXPECT_EQ(TeachStrings::fromRawValue(TeachStrings::rawValue(key)), key);

    const auto entries = TeachStrings::entries();
    // Stops the test on a wrong size, because front and back of an empty list are undefined.
    ASSERT_EQ(entries.size(), 273u);
    EXPECT_EQ(entries.front(), std::make_pair(std::string("chapter.eyebrow"), std::string("Chapter %d \u00B7 %@")));
    EXPECT_EQ(entries.back().first, "words.title");

    // Values are never read as formats.
    EXPECT_EQ(TeachStrings::fillFormat("%@ and %d%%",
                                       {std::vector<TeachStrings::Argument>{std::string("%d %@"), std::int64_t(-4)}}),
              "%d %@ and -4%");
    // Placeholders without an argument stay as written.
    EXPECT_EQ(TeachStrings::fillFormat("%d of %@", {}), "%d of %@");

    // clang-format off
    const std::pair<const char*, std::optional<std::string>> avoided[] = {
        {"Nicely, well done, friend.",         "well done"},
        {"Let's go",                           "let's"},
        {"A great and simply fine text",       "simply"},
        {"justice on the desktop",             std::nullopt},
        {"keep it upright",                    "keep it up"},
    };
    // clang-format on
    for (const auto& [text, word] : avoided) EXPECT_EQ(TeachStrings::firstAvoidedWord(text), word) << text;
    for (const auto& [raw, text] : entries) {
        EXPECT_FALSE(TeachStrings::firstAvoidedWord(text)) << raw;
        // The texts name what is true here.
        for (const char* wrong : {"Mac", "iPhone", "iCloud", "System Settings"})
            EXPECT_EQ(text.find(wrong), std::string::npos) << raw;
    }
    EXPECT_EQ(teachChapterNames[7], "In your own words");
}

} // namespace
} // namespace quillotte
