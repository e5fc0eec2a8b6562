#include "DictationUI/Teach/TeachScreenCopy.h"

#include "DictationCore/Teach/TeachStrings.h"

namespace quillotte {

namespace {
using Key = TeachStrings::Key;
std::string t(Key key) { return TeachStrings::text(key); }
} // namespace

TeachScreenCopy TeachScreenCopy::levelComplete(std::int64_t level, const std::string& chapterName, bool wasFiveForFive,
                                               std::int64_t sentencesDone, std::int64_t nextLevel,
                                               std::int64_t sentenceTotal, std::int64_t lastLevel) {
    TeachScreenCopy copy;
    // The course passes over levels this system has no sentences for: "level + 1" and "level 59" would be untrue
    // then.
    const std::int64_t next = nextLevel > 0 ? nextLevel : level + 1;
    copy.eyebrow = TeachStrings::fill(Key::levelEyebrow, {level, chapterName});
    copy.title = wasFiveForFive ? t(Key::levelTitlePerfect) : TeachStrings::format(Key::levelTitle, {level});
    // "of 300" would be untrue for sentence sets of another size: those say the course's own total.
    if (sentenceTotal == 300)
        copy.line = next == lastLevel ? TeachStrings::format(Key::levelLineLast, {sentencesDone})
                                      : TeachStrings::format(Key::levelLine, {sentencesDone, next});
    else
        copy.line = next == lastLevel
                        ? TeachStrings::format(Key::levelLineLastCounted, {sentencesDone, sentenceTotal})
                        : TeachStrings::format(Key::levelLineCounted, {sentencesDone, sentenceTotal, next});
    return copy;
}

TeachScreenCopy TeachScreenCopy::allDone(const std::string& date, std::int64_t minutes, std::int64_t coveredSounds,
                                         bool isPhone, std::int64_t recorded, std::int64_t sentenceTotal) {
    TeachScreenCopy copy;
    copy.eyebrow = TeachStrings::fill(Key::splashEyebrow, {date});
    // A skipped sentence is not kept: "Every sentence, kept" would be untrue of a course with skips.
    copy.title = recorded >= sentenceTotal ? t(isPhone ? Key::splashTitlePhone : Key::splashTitleMac)
                                           : TeachStrings::format(Key::splashTitleSome, {sentenceTotal});
    copy.line = coveredSounds >= 39 ? TeachStrings::format(Key::splashLine, {minutes})
                                    : TeachStrings::format(Key::splashLineShort, {coveredSounds, minutes});
    return copy;
}

TeachScreenCopy TeachScreenCopy::deepSetHero(std::int64_t level, std::int64_t chapter, const std::string& chapterName,
                                             std::int64_t sentencesDone, const TeachCourseSize& course) {
    TeachScreenCopy copy;
    copy.eyebrow = TeachStrings::format(
        course.adaptiveChaptersHaveSentences ? Key::deepHeroEyebrow : Key::deepEyebrowPassedOver, {level, chapter});
    copy.title = chapterName + ".";
    copy.line = deepHeroLine(sentencesDone, course.sentences);
    return copy;
}

std::string TeachScreenCopy::deepHeroLine(std::int64_t sentencesDone, std::int64_t sentenceTotal) {
    if (sentenceTotal == 300) return TeachStrings::format(Key::deepHeroLine, {sentencesDone});
    // "of 300" would be untrue for sentence sets of another size.
    return TeachStrings::format(Key::deepHeroLineCounted, {sentencesDone, sentenceTotal});
}

std::string TeachScreenCopy::coverage(std::int64_t coveredSounds) {
    return coveredSounds >= 39 ? t(Key::deepCoverageMet) : TeachStrings::format(Key::deepCoverage, {coveredSounds});
}

std::string TeachScreenCopy::deepLine(const TeachCourseSize& course) {
    if (!course.adaptiveChaptersHaveSentences)
        return TeachStrings::format(Key::deepLinePassedOver, {course.sentences, course.levels});
    if (course.sentences == 300 && course.levels == 60) return TeachStrings::text(Key::deepLine);
    // "Three hundred ... sixty" would be untrue for sentence sets of another size.
    return TeachStrings::format(Key::deepLineCounted, {course.sentences, course.levels});
}

namespace TeachCarousels {

std::vector<Page> intro(bool isPhone, const TeachCourseSize& course) {
    // The whole course is said in words, as its text stands; "Three hundred" and "Sixty" would be untrue for sentence
    // sets of another size.
    const bool whole = course.sentences == 300 && course.levels == 60;
    return {{1, whole ? t(Key::intro1Title) : TeachStrings::format(Key::intro1TitleCounted, {course.sentences}),
             whole ? t(Key::intro1Line) : TeachStrings::format(Key::intro1LineCounted, {course.levels})},
            {2, t(Key::intro2Title), t(Key::intro2Line)},
            {3, t(Key::intro3Title), t(Key::intro3Line)},
            {4, t(Key::intro4Title), t(isPhone ? Key::intro4LinePhone : Key::intro4LineMac)}};
}

std::vector<Page> explanation(bool isPhone, std::int64_t minutes, std::int64_t wordsAdded, std::int64_t pairsFixed,
                              std::int64_t fewerMisses, std::int64_t recorded, std::int64_t coveredSounds) {
    // fewerMisses is the first reading's misses less the second's: more misses the second time read as "more".
    std::string measured;
    if (fewerMisses > 0)
        measured = TeachStrings::format(Key::explain3LineFewer, {fewerMisses});
    else if (fewerMisses < 0)
        measured = TeachStrings::format(Key::explain3LineMore, {-fewerMisses});
    else
        measured = t(Key::explain3LineSame);
    // A course that leaves some sounds short of five hearings would be told untruly that every one was heard.
    const std::string taught =
        coveredSounds >= 39 ? (recorded == 300 ? TeachStrings::format(Key::explain1Line, {minutes})
                                               : TeachStrings::format(Key::explain1LineCounted, {recorded, minutes}))
                            : TeachStrings::format(Key::explain1LineShort, {recorded, minutes, coveredSounds});
    return {{1, t(Key::explain1Title), taught},
            {2, t(Key::explain2Title), TeachStrings::format(Key::explain2Line, {wordsAdded, pairsFixed})},
            {3, t(Key::explain3Title), measured},
            {4, t(Key::explain4Title), t(isPhone ? Key::explain4LinePhone : Key::explain4LineMac)}};
}

} // namespace TeachCarousels

} // namespace quillotte
