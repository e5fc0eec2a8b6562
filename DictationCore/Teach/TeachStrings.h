#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillotte {

// The built-in English texts of the voice-training course, by key: the only
// source of the words its screens show, but for the share card's facts and
// spoken lines, which are Share's own (ShareStrings; the score screen's facts
// line is one of them); the card's caption is read from here.
// A key the table lacks stands for its own raw key. Formats ("%d" an
// integer, "%@" a text) are filled by our own formatter, never by printf, so
// a value is never read as a format. Safe to call from any thread.
struct TeachStrings {
    // In the order of the table; the raw value is the dotted key.
    enum class Key {
        guideName,
        guideAccessibilityLevel,
        invitationTitle,
        invitationLine,
        invitationLineMac,
        invitationStart,
        invitationNotNow,
        invitationHint,
        pageTitle,
        pageEyebrow,
        shortEyebrow,
        shortTitle,
        shortLine,
        shortLineMac,
        shortStopLine,
        shortStart,
        shortAgain,
        shortAgainLine,
        hearFirstLabel,
        hearFirstLine,
        hearFirstSettingsLine,
        privacyLinePhone,
        privacyLineMac,
        sessionClose,
        sessionCloseMac,
        sessionHear,
        sessionEyebrowShort,
        sessionEyebrowLevel,
        sessionSkip,
        sessionSkipMac,
        sessionNext,
        sessionSeeMap,
        sessionFinishLevel,
        sessionRecord,
        sessionFinish,
        sessionRecordAgain,
        sessionListening,
        sessionHintFirst,
        sessionQuiet,
        sessionLong,
        sessionFailed,
        sessionKept,
        sessionAccessibilityRecord,
        sessionAccessibilityFinish,
        sessionAccessibilityRecordAgain,
        sessionAccessibilityStrip,
        sessionAccessibilityLevel,
        readingTitle,
        readingCount,
        mapTitle,
        mapEyebrow,
        mapWords,
        mapLine,
        mapLineNone,
        mapFooter,
        mapFooterMac,
        mapFacts,
        mapChangeFewer,
        mapChangeMore,
        mapChangeSame,
        mapWhatItMeans,
        mapWriteFailed,
        mapNoWords,
        mapUnread,
        mapUnreadOne,
        mapNoneBack,
        mapNoneBackLine,
        mapAllSkipped,
        mapStrip,
        mapStripCaption,
        mapCountWord,
        mapCountWords,
        mapCountSound,
        mapCountSounds,
        mapCountTap,
        mapCountTaps,
        mapCountClick,
        mapCountClicks,
        mapLineSit,
        mapLineSitAnd,
        mapLineFix,
        mapLineFixOne,
        wordsTitle,
        wordsMeta,
        wordsOrdinary,
        wordsAdd,
        wordsAdded,
        wordsAddAll,
        wordsFooter,
        pairsTitle,
        pairsHears,
        pairsMean,
        pairsAccept,
        pairsAccepted,
        pairsFooter,
        soundsTitle,
        soundsExample,
        soundsRatio,
        soundsRatioLittle,
        soundsRatioMany,
        soundsTimesHalf,
        soundsFooter,
        deepTitle,
        deepLine,
        deepStart,
        deepOpen,
        deepEyebrowNotStarted,
        deepContinue,
        deepContinueMac,
        deepContinueLine,
        deepMastheadEyebrow,
        deepMastheadTitle,
        deepHeroEyebrow,
        deepHeroEyebrowMac,
        deepHeroLine,
        deepCoverage,
        deepCoverageMet,
        deepAccessibilityRing,
        pathBand,
        pathBandWritten,
        pathAccessibilityCurrent,
        pathAccessibilityDone,
        pathAccessibilityLocked,
        pathAccessibilityLevelDone,
        pathAccessibilityDoneHint,
        chaptersTitle,
        chaptersCount,
        chaptersNotYet,
        levelEyebrow,
        levelTitlePerfect,
        levelTitle,
        levelLine,
        levelLineLast,
        levelFooter,
        levelFooterEyebrow,
        levelNext,
        levelStop,
        levelAgain,
        levelSeeWords,
        chapterEyebrow,
        chapterTitle,
        chapterLine,
        chapterLineNone,
        splashEyebrow,
        splashNumber,
        splashTitlePhone,
        splashTitleMac,
        splashTitleSome,
        splashLine,
        splashLineShort,
        splashFooter,
        splashFooterEyebrow,
        splashSee,
        splashDone,
        explainEyebrow,
        explain1Title,
        explain1Line,
        explain2Title,
        explain2Line,
        explain2Footer,
        explain3Title,
        explain3LineFewer,
        explain3LineMore,
        explain3LineSame,
        explain3Before,
        explain3After,
        explain4Title,
        explain4LinePhone,
        explain4LineMac,
        explainNext,
        explainClose,
        explainDone,
        introEyebrow,
        intro1Title,
        intro1Line,
        intro2Title,
        intro2Line,
        intro3Title,
        intro3Line,
        intro4Title,
        intro4LinePhone,
        intro4LineMac,
        introSkip,
        introNext,
        introStart,
        settingsGuideSection,
        settingsGuideShow,
        settingsGuideLinePhone,
        settingsGuideLineMac,
        settingsReadingSection,
        settingsVoiceTeach,
        settingsRecordingsSection,
        settingsRecordingsFact,
        settingsRecordingsFactMac,
        settingsRecordingsDelete,
        settingsRecordingsConfirmTitle,
        settingsRecordingsConfirmLine,
        settingsRecordingsConfirmDelete,
        settingsRecordingsCancel,
        settingsRecordingsFooter,
        settingsResetRow,
        settingsResetConfirmTitle,
        settingsResetConfirmLine,
        settingsResetConfirm,
        settingsICloudFooter,
        preflightEyebrow,
        preflightTitle,
        preflightRoom,
        preflightDistancePhone,
        preflightDistanceMac,
        preflightHeadphones,
        preflightStart,
        preflightDoNotShow,
        preflightAccessibility,
        scoreEyebrow,
        scoreTitle,
        scoreLine,
        scoreCardCaption,
        scoreCardFacts,
        scoreShare,
        scoreSave,
        scoreCopyCode,
        scoreCopied,
        scoreNameLabel,
        scoreNameFooter,
        scoreCodeLabel,
        scoreCodeFooter,
        scoreWhatItHolds,
        scorePrivacy,
        scoreAccessibilityCard,
        scoreAccessibilityQR,
        compareEyebrow,
        compareTitle,
        compareLine,
        compareAdd,
        compareImportEyebrow,
        compareImportTitle,
        compareImportLine,
        compareImportField,
        compareImportPaste,
        compareImportScan,
        compareImportNoCamera,
        compareYou,
        compareFriend,
        compareRemove,
        compareSounds,
        compareLevels,
        compareWords,
        comparePairs,
        codeErrorNotACode,
        codeErrorNewer,
        codeErrorMangled,
        codeErrorUnreadable,
        levelHasNoSentences,
        levelHasNoSentencesLast,
        pathBandNoSentences,
        pathPassedOver,
        pathAccessibilityPassedOver,
        sessionHearing,
        deepLinePassedOver,
        explain1LineShort,
        deepEyebrowPassedOver,
        pathPassedOverMisses,
        pathAccessibilityPassedOverMisses,
        deepHeroEyebrowMacPassedOver,
        deepEyebrowNotStartedPassedOver,
        deepHeroLineCounted,
        deepLineCounted,
        intro1TitleCounted,
        intro1LineCounted,
        levelLineCounted,
        levelLineLastCounted,
        explain1LineCounted
    };
    static constexpr std::size_t keyCount = 273;

    // One value for a placeholder: an integer for "%d", a text for "%@".
    using Argument = std::variant<std::int64_t, std::string>;

    static std::string_view rawValue(Key key);
    // The key with exactly this raw value; none for any other text.
    static std::optional<Key> fromRawValue(std::string_view raw);
    static std::span<const Key> allKeys();

    static std::string text(Key key);
    // The text of a raw key; the key itself when the table has no entry.
    static std::string text(std::string_view rawKey);
    // The key's text with its placeholders filled by the arguments in order.
    static std::string fill(Key key, std::span<const Argument> arguments);
    static std::string fill(Key key, std::initializer_list<Argument> arguments);
    // The key's text with each "%d" filled by the next integer.
    static std::string format(Key key, std::initializer_list<std::int64_t> values);
    // The key's text with its one "%@" filled by the guide's name.
    static std::string format(Key key);
    static std::string guideName();
    // Every (raw key, text) pair, sorted by raw key.
    static std::vector<std::pair<std::string, std::string>> entries();

    // Fills "%d" with the next integer argument and "%@" with the next text
    // argument, in order; "%%" is one "%"; a placeholder whose argument is
    // missing or of the other kind stays as written.
    static std::string fillFormat(std::string_view format, std::span<const Argument> arguments);

    // The words and phrases the texts never use.
    static const std::array<std::string_view, 15> avoidedWords;
    // The first of avoidedWords that the text holds: a phrase with a space
    // anywhere in it, a single word only as a whole word.
    static std::optional<std::string> firstAvoidedWord(std::string_view text);
};

// The deep set's chapter names; chapter n is entry n - 1.
extern const std::array<std::string_view, 12> teachChapterNames;
// The 25 prompts of the chapter "In your own words", in order.
extern const std::array<std::string_view, 25> ownWordsPrompts;

} // namespace quillotte
