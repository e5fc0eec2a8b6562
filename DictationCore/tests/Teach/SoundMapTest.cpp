/*
 * Compares what was to be read with what was heard, take by take, and checks the summary built
 * from it. SoundMap::build counts landed and missed words and single-word mishearings. The
 * sentences, looked up by id, add the sounds and tell which takes are prompts; without them there
 * are no leading sounds. ShortSetMap first reduces the takes to the latest of each sentence and
 * then keeps results by sentence index beside such a map.
 */
#include "DictationCore/Teach/SoundMap.h"
#include "DictationCore/Teach/ShortSetMap.h"

#include "DictationCore/Text/Words/WordTokenizer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace quillotte {
namespace {

// The peak level follows from the index, 0.1 for index 0 and 0.2 for index 1, so a test can tell
// whose peak it reads.
TeachTake kept(std::string id, std::string reference, std::string heard, double at = 0, std::int64_t index = 0) {
    TeachTake t;
    t.sentenceID = std::move(id);
    t.sentenceIndex = index;
    t.reference = std::move(reference);
    t.hypothesis = std::move(heard);
    t.recordedAt = Date{at};
    t.peakLevel = 0.1 * double(index + 1);
    return t;
}

// A skipped take has neither reference nor transcript, so it can add to the skipped count but not
// to the words.
TeachTake skipped(std::string id, double at = 0, std::int64_t index = 0) {
    TeachTake t = kept(std::move(id), "", "", at, index);
    t.outcome = TeachOutcome::skipped;
    t.peakLevel = 0;
    return t;
}

VoiceSentence sentence(std::string id, std::string text, std::vector<std::string> sounds = {}, bool prompt = false) {
    return VoiceSentence{std::move(id), std::move(text), std::move(sounds), std::nullopt, std::nullopt, prompt};
}

TEST(SoundMap, ASubstitutionIsAMissedWordAndAPair) {
    // The last argument is the fewest misses a sound needs before it can lead; it has no effect on
    // words or pairs.
    const SoundMap map = SoundMap::build({kept("a", "the bat sat", "the cat sat")}, {}, 3);
    EXPECT_EQ(map.wordsLanded, 2);
    EXPECT_EQ(map.wordsSaid, 3);
    EXPECT_EQ(map.wordsMissed(), 1);
    // The fields are the word, how often it was missed, how often it was said, and what was heard
    // instead. A pair has the other order, heard before said.
    EXPECT_EQ(map.missedWords, (std::vector<MissedWord>{{"bat", 1, 1, "cat"}}));
    EXPECT_EQ(map.pairs, (std::vector<MishearingPair>{{"cat", "bat", 1}}));
    EXPECT_EQ(map.pairs[0].key(), "cat\u2192bat");

    // Only single-word substitutions pair up.
    EXPECT_TRUE(SoundMap::build({kept("a", "a b", "x y")}, {}, 3).pairs.empty());
    // Two words against one heard: the first is matched with "x" and the second has nothing, so
    // only "a" has a replacement.
    const SoundMap one = SoundMap::build({kept("a", "a b", "x")}, {}, 3);
    EXPECT_EQ(one.missedWords, (std::vector<MissedWord>{{"a", 1, 1, "x"}, {"b", 1, 1, std::nullopt}}));

    // Extra words in the transcript only: nothing missed.
    const SoundMap extra = SoundMap::build({kept("a", "the cat", "so the big cat")}, {}, 3);
    // Words are counted from the reference, so extra ones in the transcript do not lower the
    // result.
    EXPECT_TRUE(extra.isAllLanded());
    EXPECT_TRUE(extra.missedWords.empty());
    // The recogniser's lower case and missing punctuation land; accents and
    // curly apostrophes fold too.
    EXPECT_TRUE(SoundMap::build({kept("a", "Don\u2019t visit the Caf\u00e9, Anna!", "dont visit the cafe anna")}, {}, 3)
                    .missedWords.size() == 1);
    // A curly apostrophe equals a straight one, but a missing one does not: "dont" in the check
    // above is the one miss.
    EXPECT_TRUE(
        SoundMap::build({kept("a", "Don\u2019t visit the Caf\u00e9, Anna!", "don't visit the cafe anna")}, {}, 3)
            .isAllLanded());
}

TEST(SoundMap, CountsAcrossTakesKeepTheFirstFormOfAWordAndTheLatestOfAPair) {
    const SoundMap map =
        SoundMap::build({kept("a", "Bat now", "Cat now"), kept("b", "a bat", "a cat"),
                         kept("c", "bat again", "bat again"), kept("d", "dog", "fog"), kept("e", "dog", "fog")},
                        {}, 3);
    ASSERT_EQ(map.missedWords.size(), 2u);
    // "Bat" and "bat" are one word, said in three takes and missed in two. The spelling shown and
    // the replacement "Cat" both come from the first take.
    EXPECT_EQ(map.missedWords[0], (MissedWord{"Bat", 2, 3, "Cat"}));
    EXPECT_EQ(map.missedWords[1], (MissedWord{"dog", 2, 2, "fog"}));
    ASSERT_EQ(map.pairs.size(), 2u);
    EXPECT_EQ(map.pairs[0], (MishearingPair{"cat", "bat", 2})); // the later form wins
    EXPECT_EQ(map.pairs[1], (MishearingPair{"fog", "dog", 2}));
}

TEST(SoundMap, SkipsBlankTranscriptsPromptsAndSkippedTakes) {
    SentencesByID sentences;
    sentences["p"] = sentence("p", "tell me about your day", {}, true);
    // The two skipped takes count even though one belongs to a prompt. The transcript of
    // whitespace is unread and adds no words, and the kept prompt adds none either. Only the last
    // take is left, giving two words said and none landed.
    const SoundMap map = SoundMap::build({skipped("a"), skipped("p"), kept("b", "read this", " \n\t "),
                                          kept("p", "tell me about your day", "no"), kept("c", "read this", "...")},
                                         sentences, 3);
    EXPECT_EQ(map.skipped, 2);
    EXPECT_EQ(map.unread, 1);
    // Punctuation only is heard as nothing but is not unread.
    EXPECT_EQ(map.wordsSaid, 2);
    EXPECT_EQ(map.wordsLanded, 0);
    EXPECT_EQ(map.missedWords, (std::vector<MissedWord>{{"read", 1, 1, std::nullopt}, {"this", 1, 1, std::nullopt}}));
}

TEST(SoundMap, ASoundMissedAboveItsShareLeadsByAnyMargin) {
    // The recogniser drops short words that sit in every sentence; the sound
    // whose sentences hold more of them is missed above its share, by a
    // little (7/6 over "the" and "on") or over one word alone ("the", 1.8).
    struct Case {
        const char* name;
        const char* kSentence;
        const char* sSentence;
        std::vector<std::string> dropped;
        double ratio;
    };
    // In the first case k loses nine words against six for s, and its sentences hold 18 words
    // against 21. Each count is taken relative to the larger, so k has (9/9) / (18/21) = 7/6. In
    // the second it has (6/6) / (15/27) = 1.8.
    const Case cases[] = {
        {"smallMargin", "the cat sat on the mat", "she sells sea shells on the shore", {"the", "on"}, 7.0 / 6.0},
        {"oneWord", "the cat and the dog", "she sells sea shells on the sandy shore today", {"the"}, 1.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SentencesByID sentences;
        std::vector<TeachTake> takes;
        for (int i = 0; i < 6; ++i) {
            const std::string id = "s" + std::to_string(i);
            const std::string text = i < 3 ? c.kSentence : c.sSentence;
            sentences[id] = sentence(id, text, {i < 3 ? "k" : "s"});
            std::string heard;
            // The transcript is rebuilt from the words of the sentence without the dropped ones.
            // The sentences are all lower case, so the plain comparison catches "the" wherever it
            // stands.
            for (const std::string& word : WordTokenizer::tokenize(text).words)
                if (std::find(c.dropped.begin(), c.dropped.end(), word) == c.dropped.end())
                    heard += (heard.empty() ? "" : " ") + word;
            takes.push_back(kept(id, text, heard, double(i), i));
        }
        const SoundMap map = SoundMap::build(takes, sentences, 3);
        // The same word missed in sentences of both sounds is one entry, so the list is as long as
        // the list of dropped words.
        ASSERT_EQ(map.missedWords.size(), c.dropped.size());
        ASSERT_EQ(map.sounds.size(), 1u);
        EXPECT_EQ(map.sounds[0].sound, "k");
        EXPECT_DOUBLE_EQ(map.sounds[0].ratio, c.ratio);
        EXPECT_EQ(map.sounds[0].example, "the");
    }
}

TEST(SoundMap, SoundsMissedMoreThanTheirShareLead) {
    // W = {s1: 40, s2: 10}, M = {s1: 4, s2: 3}: s1 has the ratio 1.0 and does
    // not lead; s2 has (3/4) / (10/40) = 3.0.
    const auto words = [](char letter) {
        std::string text;
        // Gives ten distinct words, such as "x0 x1" up to "x9", so a word lost in one sentence
        // cannot be matched with one from another.
        for (int i = 0; i < 10; ++i) text += std::string(text.empty() ? "" : " ") + letter + std::to_string(i);
        return text;
    };
    SentencesByID sentences;
    std::vector<TeachTake> takes;
    sentences["x"] = sentence("x", words('x'), {"s2"});
    // The last three words, x7 to x9, are missing; these are the three misses of s2.
    takes.push_back(kept("x", words('x'), "x0 x1 x2 x3 x4 x5 x6"));
    for (char letter : {'a', 'b', 'c', 'd'}) {
        const std::string id(1, letter);
        sentences[id] = sentence(id, words(letter), {"s1"});
        // Only sentence a loses words, a0 to a3. The other three land in full and raise the words
        // of s1 to 40 without adding misses.
        takes.push_back(kept(id, words(letter), letter == 'a' ? "a4 a5 a6 a7 a8 a9" : words(letter)));
    }
    const SoundMap map = SoundMap::build(takes, sentences, 3);
    // Each count is set against the largest of its kind, so s1 has (4/4) / (40/40) = 1.0. A sound
    // has to be above 1 to lead.
    ASSERT_EQ(map.sounds.size(), 1u);
    EXPECT_EQ(map.sounds[0].sound, "s2");
    EXPECT_DOUBLE_EQ(map.sounds[0].ratio, 3.0);
    // The example is the first of the missed words in sentence order.
    EXPECT_EQ(map.sounds[0].example, "x7");
    EXPECT_TRUE(SoundMap::build(takes, sentences, 4).sounds.empty()); // three misses are below the threshold
    EXPECT_TRUE(SoundMap::build(takes, {}, 3).sounds.empty());        // no sentence, no sounds
}

TEST(ShortSetMap, SummarisesTheLatestTakeOfEachSentence) {
    const std::vector<VoiceSentence> sentences{sentence("s0", "the bat sat"), sentence("s1", "read this"),
                                               sentence("s2", "go home"), sentence("s3", "tell me", {}, true)};
    const std::vector<TeachTake> takes{
        kept("s0", "the bat sat", "the bat sat", 1, 0),
        kept("s0", "the bat sat", "the cat sat", 5, 0), // the later take counts
        kept("s1", "read this", "  ", 2, 1),
        skipped("s2", 3, 2),
        kept("s3", "tell me", "tell", 4, 3),
        kept("elsewhere", "far away", "far away", 4, 24),
    };
    const auto map = ShortSetMap::build(takes, sentences);
    ASSERT_TRUE(map);
    // The date is that of the newest take, here the second reading of s0.
    EXPECT_EQ(map->takenOn, Date{5});
    // The size is that of the whole short set, not the number of sentences passed in.
    EXPECT_EQ(map->sentenceCount, 25);
    // A prompt read with a word missing is marked at its index, although its words stay out of the
    // inner map. The unread take at index 1 is kept apart from the misses.
    EXPECT_EQ(map->misses, (std::set<std::int64_t>{0, 3}));
    EXPECT_EQ(map->unread, (std::set<std::int64_t>{1}));
    // Counted after the reduction to the latest takes: s0, s1, s3 and "elsewhere", whose sentence
    // is not in the list.
    EXPECT_EQ(map->keptCount(), 4);
    EXPECT_EQ(map->skippedCount(), 1);
    EXPECT_EQ(map->outcomes.at(2), TeachOutcome::skipped);
    EXPECT_DOUBLE_EQ(map->peaks.at(0), 0.1);
    EXPECT_EQ(map->map.skipped, 1);
    EXPECT_EQ(map->map.unread, 1);
    EXPECT_EQ(map->map.missedWords, (std::vector<MissedWord>{{"bat", 1, 1, "cat"}})); // the prompt counts no words
    // Without takes there is no map at all, not an empty one.
    EXPECT_FALSE(ShortSetMap::build({}, sentences));

    // Both takes of a have the time 9, and the one listed later wins. The result puts b, taken at
    // 1, before a.
    const auto order = ShortSetMap::latestTakes({kept("a", "", "", 9), kept("b", "", "", 1), kept("a", "", "x", 9)});
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].sentenceID, "b");
    EXPECT_EQ(order[1].hypothesis, "x");
}

} // namespace
} // namespace quillotte
