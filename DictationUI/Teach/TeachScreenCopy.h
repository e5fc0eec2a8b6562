#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quillotte {

// What the deep set holds on this computer: its sentences, the levels that
// have any, and whether the chapters written from the user's misses (9 to
// 11) have sentences of their own.
struct TeachCourseSize {
    std::int64_t sentences = 0;
    std::int64_t levels = 0;
    bool adaptiveChaptersHaveSentences = false;
    friend bool operator==(const TeachCourseSize&, const TeachCourseSize&) = default;
};

// The words of the course's card screens: the level card, the all-done
// splash and the pages of the two carousels. Pure.
struct TeachScreenCopy {
    std::string eyebrow;
    std::string title;
    std::string line;
    friend bool operator==(const TeachScreenCopy&, const TeachScreenCopy&) = default;

    // `nextLevel` is the level the course goes on at; 0: the one after
    // `level`. `sentencesDone` are the recorded sentences (a skipped one is
    // not), of the `sentenceTotal` the course has; `lastLevel` is its last
    // level with sentences.
    static TeachScreenCopy levelComplete(std::int64_t level, const std::string& chapterName, bool wasFiveForFive,
                                         std::int64_t sentencesDone, std::int64_t nextLevel = 0,
                                         std::int64_t sentenceTotal = 300, std::int64_t lastLevel = 60);
    // Every sentence kept only when all `sentenceTotal` were recorded.
    static TeachScreenCopy allDone(const std::string& date, std::int64_t minutes, std::int64_t coveredSounds,
                                   bool isPhone, std::int64_t recorded = 300, std::int64_t sentenceTotal = 300);
    // Where the user stands in the deep set: level and chapter, the
    // chapter's name, and the sentences recorded of the course's total. The
    // count of levels is named only while the course walks every one.
    static TeachScreenCopy deepSetHero(std::int64_t level, std::int64_t chapter, const std::string& chapterName,
                                       std::int64_t sentencesDone, const TeachCourseSize& course = {300, 60, true});
    // The sounds heard five times or more, of 39.
    static std::string coverage(std::int64_t coveredSounds);
    // The front page's line about the deep set, from what it holds here.
    static std::string deepLine(const TeachCourseSize& course);
    // The sentences recorded of the course's total.
    static std::string deepHeroLine(std::int64_t sentencesDone, std::int64_t sentenceTotal);
};

// The four pages of the deep set's introduction and of the explanation
// after the last level.
namespace TeachCarousels {

struct Page {
    std::int64_t number = 0;
    std::string title;
    std::string line;
    friend bool operator==(const Page&, const Page&) = default;
};

std::vector<Page> intro(bool isPhone, const TeachCourseSize& course);
// `fewerMisses` below 0 is that many more misses the second time;
// `recorded` are the sentences recorded, `coveredSounds` those heard five
// times or more.
std::vector<Page> explanation(bool isPhone, std::int64_t minutes, std::int64_t wordsAdded, std::int64_t pairsFixed,
                              std::int64_t fewerMisses, std::int64_t recorded, std::int64_t coveredSounds);

} // namespace TeachCarousels

} // namespace quillotte
