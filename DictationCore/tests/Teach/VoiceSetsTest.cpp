/*
 * Checks the path from the sets file to the finished course: VoiceSetsFile decodes the JSON,
 * VoiceSets sorts and numbers its levels, and VoiceSetPlan fills the sixty levels of the course
 * from those and from made sentences. Small helpers glue JSON fragments together so that each
 * decoding test changes just the part it is about. A separate fixture loads the sets file that
 * ships with the application and checks its content, so an edit to that data can fail here without
 * any change to the code. The plan tests build their sets directly and need no JSON.
 */
#include "DictationCore/Teach/VoiceSetPlan.h"
#include "DictationCore/Teach/VoiceSets.h"
#include "DictationCore/Teach/VoiceSounds.h"
#include "DictationCore/Text/Words/WordTokenizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace quillotte {
namespace {

// A sets file with the given chapters and short set (JSON fragments).
std::string setsFile(const std::string& shortSet, const std::string& chapters,
                     const std::string& soundCarrier = R"({"phoneme": "th", "text": "Three thin things."})") {
    // The fragments go in unescaped, so callers must pass valid JSON unless a refusal is what they
    // test. The version is written exactly as one test later searches for it, so a change of
    // spacing here would break that search.
    return R"({"version": 1, "shortSet": )" + shortSet + R"(, "chapters": )" + chapters +
           R"(, "carrierTemplates": {"words": ["Say %@."], "sounds": [)" + soundCarrier +
           R"(], "pairs": ["I meant %@."]}, "sources": [{"name": "n", "url": "u", "licence": "l"}]})";
}

// The extra text lands just before the closing brace and must therefore start with a comma. The
// sentence text is built from the id, which lets a test tell sentences apart by either.
std::string sentence(const std::string& id, const std::string& extra = "") {
    return R"({"id": ")" + id + R"(", "text": "Text )" + id + R"(", "sounds": ["s"])" + extra + "}";
}

std::string chapter(int number, const std::string& levels) {
    return R"({"number": )" + std::to_string(number) + R"(, "name": "Chapter", "levels": )" + levels + "}";
}

// Holds exactly one sentence, so its id can stand for the level when the order is checked.
std::string level(int number, const std::string& id) {
    return R"({"number": )" + std::to_string(number) + R"(, "sentences": [)" + sentence(id) + "]}";
}

TEST(VoiceSetsFile, DecodesOptionalFieldsAndIgnoresIsPrompt) {
    // The three sentences cover a key that is absent, one that has a value and one that is null.
    // Absent and null both decode to no value, while an empty list stays a list.
    const auto file = VoiceSetsFile::decode(setsFile(
        "[" + sentence("a") + "," + sentence("b", R"(, "unknownWords": [], "kind": "names", "isPrompt": true)") + "," +
            sentence("c", R"(, "unknownWords": null, "kind": null)") + "]",
        "[]"));
    ASSERT_TRUE(file) << file.error().description;
    ASSERT_EQ(file->shortSet.size(), 3u);
    EXPECT_FALSE(file->shortSet[0].unknownWords);
    EXPECT_FALSE(file->shortSet[0].kind);
    ASSERT_TRUE(file->shortSet[1].unknownWords);
    EXPECT_TRUE(file->shortSet[1].unknownWords->empty());
    EXPECT_EQ(file->shortSet[1].kind, "names");
    // The file says true, yet the decoded sentence says false: the flag cannot be set from the
    // file.
    EXPECT_FALSE(file->shortSet[1].isPrompt);
    EXPECT_FALSE(file->shortSet[2].unknownWords);
    EXPECT_EQ(file->carrierTemplates.sounds, (std::vector<VoiceCarriers::SoundCarrier>{{"th", "Three thin things."}}));
}

TEST(VoiceSetsFile, RefusesFilesWithoutARequiredKey) {
    struct Row {
        const char* name;
        std::string json;
    };
    // Apart from the first two rows, each is a complete file with one thing wrong, so the refusal
    // can be traced to that key or type.
    const Row rows[] = {
        {"emptyObject", "{}"},
        {"notJson", "{\"version\": 1,"},
        {"soundInsteadOfPhoneme", setsFile("[]", "[]", R"({"sound": "th", "text": "Three."})")},
        {"sentenceWithoutSounds", setsFile(R"([{"id": "a", "text": "A"}])", "[]")},
        {"levelNumberAsText", setsFile("[]", R"([{"number": 1, "name": "c", "levels": [{"number": "1", "sentences": []}]}])")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(VoiceSetsFile::decode(row.json));
    }
}

// The version and the chapter and level numbers are whole numbers however
// the file writes them; a fraction is a value of the wrong type.
TEST(VoiceSetsFile, ReadsWholeNumbersWrittenAsDecimals) {
    std::string json =
        setsFile("[]", R"([{"number": 2.0, "name": "c", "levels": [{"number": 3e0, "sentences": []}]}])");
    // Twelve is the length of the searched text, so only the number is rewritten and the comma
    // after it stays.
    json.replace(json.find(R"("version": 1)"), 12, R"("version": 1.0)");
    const auto file = VoiceSetsFile::decode(json);
    ASSERT_TRUE(file) << file.error().description;
    EXPECT_EQ(file->version, 1);
    ASSERT_EQ(file->chapters.size(), 1u);
    EXPECT_EQ(file->chapters[0].number, 2);
    ASSERT_EQ(file->chapters[0].levels.size(), 1u);
    EXPECT_EQ(file->chapters[0].levels[0].number, 3);
    // One fractional chapter number refuses the whole file, not just that chapter.
    EXPECT_FALSE(VoiceSetsFile::decode(setsFile("[]", R"([{"number": 1.5, "name": "c", "levels": []}])")));
}

TEST(VoiceSets, NumbersLevelsAcrossSortedChaptersAndLetsLaterIdsWin) {
    // The fragments are out of order on purpose: chapter 3 comes first, with its level 2 ahead of
    // its level 1. A level's number comes from five places for each chapter before it, so chapter
    // 3, level 1 is 2 * 5 + 1 = 11, and the empty chapter 2 still uses up 6 to 10.
    const auto file = VoiceSetsFile::decode(setsFile(
        "[" + sentence("shared") + "]",
        "[" + chapter(3, "[" + level(2, "c3l2") + "," + level(1, "c3l1") + "]") + "," +
            chapter(1, "[" + level(1, "first") + "]") + "," + chapter(2, "[]") + "," +
            chapter(1, "[" + level(2, "shared") + "]") + "]"));
    ASSERT_TRUE(file);
    const VoiceSets sets(*file);
    std::vector<std::pair<std::int64_t, std::string>> levels;
    for (const auto& l : sets.fixedLevels) levels.emplace_back(l.number, l.sentences.at(0).id);
    // Chapter 1 twice keeps its file order; chapter 2 has no levels.
    EXPECT_EQ(levels, (std::vector<std::pair<std::int64_t, std::string>>{
                          {1, "first"}, {2, "shared"}, {11, "c3l1"}, {12, "c3l2"}}));
    EXPECT_EQ(sets.fixedLevels[3].chapter, 3);
    const auto byID = sets.sentencesByID();
    // Five sentences go in, but "shared" is both in the short set and in a level, so four ids
    // remain.
    EXPECT_EQ(byID.size(), 4u);
    EXPECT_EQ(byID.at("shared").text, "Text shared");
}

// The application's own sets file, as the rest of the course expects it.
class BundledVoiceSets : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running. The accessor below relies on
        // this, as it dereferences the result without a check.
        ASSERT_TRUE(VoiceSets::fromResource()) << "cannot load " << VoiceSets::resourceFile();
    }
    const VoiceSets& sets() const { return *VoiceSets::fromResource(); }
    std::vector<VoiceSentence> all() const {
        std::vector<VoiceSentence> out = sets().shortSet;
        for (const auto& l : sets().fixedLevels) out.insert(out.end(), l.sentences.begin(), l.sentences.end());
        return out;
    }
};

TEST_F(BundledVoiceSets, HoldsTheShortSetAndTheFirstSevenChapters) {
    EXPECT_EQ(sets().shortSet.size(), 20u);
    // Fatal, because the loop below indexes all 35 levels: seven chapters of five.
    ASSERT_EQ(sets().fixedLevels.size(), 35u);
    for (std::size_t i = 0; i < 35; ++i) {
        const VoiceLevel& l = sets().fixedLevels[i];
        EXPECT_EQ(l.number, std::int64_t(i + 1));
        EXPECT_EQ(l.chapter, VoiceSetPlan::chapter(l.number));
        EXPECT_EQ(l.sentences.size(), 5u) << "level " << l.number;
    }
    const auto sentences = all();
    std::set<std::string> ids;
    for (const auto& s : sentences) {
        // The insert reports false when the id is already there, which names the exact duplicate;
        // the size checks below would only show that one exists.
        EXPECT_TRUE(ids.insert(s.id).second) << "duplicate id " << s.id;
        EXPECT_FALSE(s.isPrompt);
        // The recogniser writes numbers as words, so a digit would never land.
        EXPECT_EQ(s.text.find_first_of("0123456789"), std::string::npos) << s.text;
        EXPECT_GE(WordTokenizer::words(s.text).size(), 4u) << s.text;
    }
    EXPECT_EQ(sets().sentencesByID().size(), sentences.size());
    EXPECT_EQ(VoiceSets::resourceSentences().size(), sentences.size());
    // With no prompts, adaptive sentences or last sentences, the plan still has all sixty levels.
    EXPECT_EQ(VoiceSetPlan::levels(sets(), {}, {}, {}).size(), 60u);
}

TEST_F(BundledVoiceSets, CoversEverySoundOfTheCourse) {
    std::map<std::string, int> carriedShort, carriedAll;
    for (const auto& s : sets().shortSet)
        for (const auto& sound : s.sounds) carriedShort[sound] += 1;
    for (const auto& s : all()) {
        EXPECT_FALSE(s.sounds.empty()) << s.id;
        for (const auto& sound : s.sounds) {
            // Catches a misspelt sound in the data, which would otherwise be counted under a name
            // of its own.
            EXPECT_TRUE(VoiceSounds::contains(sound)) << s.id << " carries " << sound;
            carriedAll[sound] += 1;
        }
    }
    std::map<std::string, int> carriers;
    for (const auto& c : sets().carriers.sounds) carriers[c.sound] += 1;
    for (std::string_view sound : VoiceSounds::all) {
        const std::string name(sound);
        // Five hearings cover a sound: reachable within the short set alone.
        EXPECT_GE(carriedShort[name], 5) << name;
        EXPECT_GE(carriedAll[name], 5) << name;
        // Looking up a missing sound in the map gives zero, so a gap shows as a failed count with
        // the sound's name.
        EXPECT_EQ(carriers[name], 1) << "sound carrier of " << name;
    }
    // Each known sound has been found once by now, so a larger map means a carrier for an unknown
    // sound.
    EXPECT_EQ(carriers.size(), std::size_t(VoiceSounds::count));
}

// Looks at word and pair templates only; sound carriers are whole sentences with nothing to fill
// in.
TEST_F(BundledVoiceSets, TemplatesTakeExactlyOneWord) {
    const auto& c = sets().carriers;
    EXPECT_FALSE(c.words.empty());
    EXPECT_FALSE(c.pairs.empty());
    std::vector<std::string> templates = c.words;
    templates.insert(templates.end(), c.pairs.begin(), c.pairs.end());
    for (const auto& t : templates) {
        const auto first = t.find("%@");
        ASSERT_NE(first, std::string::npos) << t;
        // Searches for any further percent sign, which rules out a second placeholder and every
        // other format code.
        EXPECT_EQ(t.find('%', first + 1), std::string::npos) << t;
    }
    EXPECT_FALSE(sets().sources.empty());
}

TEST(VoiceSetPlan, FillsTheMadeLevels) {
    VoiceSets sets;
    for (int i = 1; i <= 35; ++i) sets.fixedLevels.push_back(VoiceLevel{i, VoiceSetPlan::chapter(i), {}});
    for (int i = 0; i < 20; ++i) sets.shortSet.push_back(VoiceSentence{"short-" + std::to_string(i), "t", {}, {}, {}, false});
    std::vector<VoiceSentence> adaptive(23, VoiceSentence{"a", "adaptive", {}, {}, {}, false});
    // The copies all start with the same id; numbering them from a1 to a23 shows where each one
    // lands.
    for (int i = 0; i < 23; ++i) adaptive[i].id = "a" + std::to_string(i + 1);
    const std::vector<VoiceSentence> last{VoiceSentence{"x", "last", {}, {}, {}, false}};
    const std::vector<std::string> sevenPrompts{"p1", "p2", "p3", "p4", "p5", "p6", "p7"};

    const auto plan = VoiceSetPlan::levels(sets, sevenPrompts, adaptive, last);
    ASSERT_EQ(plan.size(), 60u);
    for (std::size_t i = 0; i < 60; ++i) {
        EXPECT_EQ(plan[i].number, std::int64_t(i + 1));
        EXPECT_EQ(plan[i].chapter, VoiceSetPlan::chapter(plan[i].number));
    }
    const auto ids = [&](std::int64_t number) {
        // Level numbers start at 1 and the plan's indexes at 0, hence the minus one.
        std::vector<std::string> out;
        for (const auto& s : plan[number - 1].sentences) out.push_back(s.id);
        return out;
    };
    // Prompts are dealt out in fives from level 36: seven fill that level, leave two for level 37
    // and nothing for 38. The ids are made from the chapter, the level within it and the place in
    // the level.
    EXPECT_EQ(ids(36), (std::vector<std::string>{"c08-l1-s1", "c08-l1-s2", "c08-l1-s3", "c08-l1-s4", "c08-l1-s5"}));
    EXPECT_EQ(ids(37), (std::vector<std::string>{"c08-l2-s1", "c08-l2-s2"}));
    EXPECT_TRUE(ids(38).empty());
    EXPECT_TRUE(plan[35].sentences[0].isPrompt);
    EXPECT_EQ(plan[36].sentences[1].text, "p7");
    // Adaptive sentences start at level 41. Four full levels take twenty of the 23, so level 45
    // gets the last three and level 46 stays empty but keeps its place.
    EXPECT_EQ(ids(45), (std::vector<std::string>{"a21", "a22", "a23"}));
    EXPECT_TRUE(ids(46).empty());
    EXPECT_EQ(plan[45].chapter, 10);
    // The short set comes back near the end: its last five sentences, 15 to 19 counted from zero,
    // fill level 59, and level 60 takes the list of last sentences.
    EXPECT_EQ(ids(59), (std::vector<std::string>{"short-15", "short-16", "short-17", "short-18", "short-19"}));
    EXPECT_EQ(ids(60), (std::vector<std::string>{"x"}));

    std::vector<std::string> twentyFive;
    for (int i = 1; i <= 25; ++i) twentyFive.push_back("prompt " + std::to_string(i));
    const auto full = VoiceSetPlan::levels(sets, twentyFive, {}, {});
    // 25 prompts fill levels 36 to 40 exactly, so the last prompt is the fifth sentence of the
    // chapter's fifth level.
    EXPECT_EQ(full[39].sentences.back().id, "c08-l5-s5");
    EXPECT_EQ(full[39].sentences.back().text, "prompt 25");
}

// Five levels make a chapter, and the result is held between 1 and 12: level 40 gives 39 / 5 + 1 =
// 8 and level 41 gives 9, while -7 and 61 are pulled to the nearest end.
TEST(VoiceSetPlan, ChapterArithmetic) {
    // clang-format off
    const std::pair<std::int64_t, std::int64_t> rows[] = {
        {-7, 1}, {0, 1}, {1, 1}, {5, 1}, {6, 2}, {40, 8}, {41, 9}, {55, 11}, {56, 12}, {61, 12},
    };
    // clang-format on
    for (const auto& [level, chapter] : rows) EXPECT_EQ(VoiceSetPlan::chapter(level), chapter) << level;
    EXPECT_EQ(VoiceSetPlan::levelsInChapter(9), (VoiceSetPlan::LevelRange{41, 45}));
    // The reverse direction is not held to a range: chapter 0 gives the five numbers below level
    // 1.
    EXPECT_EQ(VoiceSetPlan::levelsInChapter(0), (VoiceSetPlan::LevelRange{-4, 0}));
    EXPECT_TRUE(VoiceSetPlan::isAdaptiveChapter(10));
    EXPECT_FALSE(VoiceSetPlan::isAdaptiveChapter(12));
}

} // namespace
} // namespace quillotte
