/*
 * Feeds small sound maps and takes to the code that writes the personal chapters and picks the
 * final level. Chapters nine, ten and eleven come back in one list, told apart by the prefix of
 * their ids, and each has 25 sentences or none. They draw on missed words, leading sounds and
 * mishearing pairs in that order, with templates filled by fillTemplate. The final level works
 * from recorded takes instead of a map.
 */
#include "DictationCore/Teach/AdaptiveChapters.h"
#include "DictationCore/Teach/TemplateText.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Carrier = VoiceCarriers::SoundCarrier;

// Each word is given as missed once out of once said, with nothing heard in its place, so the
// words differ only in spelling and position.
SoundMap mapWithMissed(std::vector<std::string> words) {
    SoundMap map;
    for (auto& w : words) map.missedWords.push_back(MissedWord{std::move(w), 1, 1, std::nullopt});
    return map;
}

// Keeps the order of the list, so position n in the result is sentence n + 1 of the chapter.
std::vector<std::string> texts(const std::vector<VoiceSentence>& sentences, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& s : sentences)
        if (s.id.starts_with(prefix)) out.push_back(s.text);
    return out;
}

TEST(TemplateText, FillsOnlyTextPlaceholders) {
    // Both the plain and the numbered text placeholder are filled, and a doubled percent sign
    // becomes one. Number and C string placeholders, and a lone percent sign at the end, stay as
    // they are.
    EXPECT_EQ(fillTemplate("Say %@ twice.", "bat"), "Say bat twice.");
    EXPECT_EQ(fillTemplate("%1$@ and 100%% %@", "x"), "x and 100% x");
    EXPECT_EQ(fillTemplate("No place %d %s for it%", "x"), "No place %d %s for it%");
}

TEST(AdaptiveChapters, ChapterNineCyclesTheWordsThroughTheTemplates) {
    // The arguments after the map are the word templates, the sound carriers, the pair templates
    // and the further words. Templates and words advance together: sentence 3 (from 0) takes
    // template 3 mod 2 = 1 and word 3 mod 3 = 0, "B w1.", and sentence 24 takes 0 and 0, "A w1.".
    const auto sentences = AdaptiveChapters::sentences(mapWithMissed({"w1", "w2", "w3"}), {"A %@.", "B %@."}, {}, {"P %@."}, {});
    const auto nine = texts(sentences, "c09-s");
    ASSERT_EQ(nine.size(), 25u);
    EXPECT_EQ(nine[0], "A w1.");
    EXPECT_EQ(nine[1], "B w2.");
    EXPECT_EQ(nine[2], "A w3.");
    EXPECT_EQ(nine[3], "B w1.");
    EXPECT_EQ(nine[24], "A w1.");
    // Ids count from 1 while the list counts from 0, so index 24 is "c09-s25".
    EXPECT_EQ(sentences.front().id, "c09-s1");
    EXPECT_EQ(sentences[24].id, "c09-s25");
    EXPECT_TRUE(sentences.front().sounds.empty());
    EXPECT_FALSE(sentences.front().isPrompt);
    // Further words come first; without any word there is "the".
    EXPECT_EQ(texts(AdaptiveChapters::sentences(mapWithMissed({"Bat"}), {"%@"}, {}, {}, {"cat"}), "c09-s")[0], "cat");
    EXPECT_EQ(texts(AdaptiveChapters::sentences({}, {"%@!"}, {}, {}, {}), "c09-s"),
              std::vector<std::string>(25, "the!"));
}

TEST(AdaptiveChapters, WordsEqualAfterLowerCasingStillFillTheChapter) {
    const auto nine = texts(AdaptiveChapters::sentences(mapWithMissed({"Bat", "bat", "BAT"}), {"%@"}, {}, {}, {}), "c09-s");
    ASSERT_EQ(nine.size(), 25u);
    EXPECT_EQ(nine[0], "Bat");
    EXPECT_EQ(nine[1], "bat");
    EXPECT_EQ(nine[2], "BAT"); // two turns for the one word, then the limit lifts
    // Bat and bat share one limit of two turns. The fourth turn would go back to "Bat", but that
    // word has had its two, so "cat" comes again.
    const auto mixed = texts(AdaptiveChapters::sentences(mapWithMissed({"Bat", "bat", "cat"}), {"%@"}, {}, {}, {}), "c09-s");
    ASSERT_EQ(mixed.size(), 25u);
    EXPECT_EQ(std::vector<std::string>(mixed.begin(), mixed.begin() + 4),
              (std::vector<std::string>{"Bat", "bat", "cat", "cat"}));
    // No template: no sentences, and no division by zero.
    EXPECT_TRUE(texts(AdaptiveChapters::sentences(mapWithMissed({"bat"}), {}, {}, {}, {}), "c09-s").empty());
}

TEST(AdaptiveChapters, ChapterTenTakesTheCarriersOfTheLeadingSounds) {
    // Only the first three leads, th, s and r, are targets. Of these only s has a carrier, so its
    // one sentence fills all 25 places.
    SoundMap map;
    for (const char* sound : {"th", "s", "r", "k"}) map.sounds.push_back(SoundLead{sound, 2.0, ""});
    const std::vector<Carrier> carriers{{"s", "Seven swans."}, {"k", "Keep it cool."}, {"p", "Pop."}};
    const auto sentences = AdaptiveChapters::sentences(map, {"%@"}, carriers, {"%@"}, {});
    std::vector<VoiceSentence> ten;
    for (const auto& s : sentences)
        if (s.id.starts_with("c10-s")) ten.push_back(s);
    ASSERT_EQ(ten.size(), 25u);
    for (const auto& s : ten) {
        EXPECT_EQ(s.text, "Seven swans."); // k is the fourth lead, not a target
        EXPECT_EQ(s.sounds, std::vector<std::string>{"s"});
    }
    EXPECT_EQ(ten[24].id, "c10-s25");
    // Without leading sounds the carriers are used in their given order, starting again after the
    // third.
    const auto all = texts(AdaptiveChapters::sentences({}, {"%@"}, carriers, {}, {}), "c10-s");
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 4),
              (std::vector<std::string>{"Seven swans.", "Keep it cool.", "Pop.", "Seven swans."}));
    // Without carriers the chapter stays empty; it does not fall back to the word templates.
    EXPECT_TRUE(texts(AdaptiveChapters::sentences({}, {"%@"}, {}, {}, {}), "c10-s").empty());
}

TEST(AdaptiveChapters, ChapterElevenUsesThePairsOrElseTheWords) {
    SoundMap map = mapWithMissed({"bat"});
    // A pair holds what was heard, then what was said, then the count. The said word fills the
    // template, so {"cat", "bat", 2} gives "P bat". Sentence 3 takes template 3 mod 3 = 0 and pair
    // 3 mod 2 = 1, "P dog".
    map.pairs = {{"cat", "bat", 2}, {"fog", "dog", 1}};
    const auto eleven = texts(AdaptiveChapters::sentences(map, {"W %@"}, {}, {"P %@", "Q %@", "R %@"}, {}), "c11-s");
    ASSERT_EQ(eleven.size(), 25u);
    EXPECT_EQ(std::vector<std::string>(eleven.begin(), eleven.begin() + 4),
              (std::vector<std::string>{"P bat", "Q dog", "R bat", "P dog"}));
    // Without pairs the missed words go through the word templates, and the pair template is not
    // used.
    EXPECT_EQ(texts(AdaptiveChapters::sentences(mapWithMissed({"w"}), {"W %@"}, {}, {"P %@"}, {}), "c11-s")[0], "W w");
    // Pairs without pair templates give no sentences: the fallback depends on the pairs being
    // missing, not the templates.
    EXPECT_TRUE(texts(AdaptiveChapters::sentences(map, {"W %@"}, {}, {}, {}), "c11-s").empty());
}

TEST(AdaptiveChapters, TheFinalLevelTakesTheWorstTakes) {
    SentencesByID sentences;
    std::vector<TeachTake> takes;
    // The reference is the same four words for every take, so the misses are four less the words
    // heard. Only the id "prompt" makes a prompt.
    const auto add = [&](std::string id, std::int64_t level, std::string heard, double peak, double at = 1) {
        sentences[id] = VoiceSentence{id, "one two three four", {}, {}, {}, id == "prompt"};
        TeachTake t;
        t.sentenceID = id;
        t.level = level;
        t.reference = "one two three four";
        t.hypothesis = std::move(heard);
        t.peakLevel = peak;
        t.recordedAt = Date{at};
        takes.push_back(t);
    };
    add("miss1", 3, "one two three", 0.5);
    add("miss3", 0, "one", 0.5);
    add("miss2", 12, "one two", 0.5, 2);
    add("miss2b", 12, "one two", 0.5, 3); // as many misses, newer: first of the two
    add("clean-loud", 1, "one two three four", 0.9);
    add("clean-quiet", 1, "one two three four", 0.1);
    add("level38", 38, "", 0.5);
    add("level57", 57, "one", 0.5);
    add("prompt", 2, "one", 0.5);
    // A later clean take of miss1 replaces its misses.
    TeachTake again = takes[0];
    again.hypothesis = "one two three four";
    again.peakLevel = 0.05;
    again.recordedAt = Date{5};
    takes.push_back(again);

    std::vector<std::string> ids;
    for (const auto& s : AdaptiveChapters::finalLevel(takes, sentences)) ids.push_back(s.id);
    // Most misses come first: three, then two and two with the newer ahead. The clean takes follow
    // from the quietest, miss1 at 0.05 and clean-quiet at 0.1, and the loud one is left out. The
    // takes of levels 38 and 57 and the prompt do not appear, although two of them have three
    // misses.
    EXPECT_EQ(ids, (std::vector<std::string>{"miss3", "miss2b", "miss2", "miss1", "clean-quiet"}));
    // A take whose sentence is not known cannot be offered again.
    EXPECT_TRUE(AdaptiveChapters::finalLevel(takes, {}).empty());
}

} // namespace
} // namespace quillotte
