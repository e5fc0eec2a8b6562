/*
 * Turns a key for a voice-teaching text into a finished English string, from one constant table. A
 * Key serves as the index of its row and yields the raw name; that name is looked up in a hash map
 * built on first use, and fillFormat then puts the arguments in place of the placeholders. The row
 * order must therefore follow the order of the Key enumerators. A name with no row comes back as
 * itself, so a lookup always gives a string. Beside the table stand a search for words the texts
 * should avoid, the chapter names and the speaking prompts, which are plain arrays outside the key
 * lookup.
 */
#include "DictationCore/Teach/TeachStrings.h"

#include "DictationCore/Text/CharacterProperties.h"
#include "DictationCore/Text/Folding.h"
#include "DictationCore/Text/Utf8.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

namespace quillotte {

namespace {
using Key = TeachStrings::Key;

// One row of the table. Both views point at string literals, which live as long as the program, so
// rows, the map built from them and the views handed out by rawValue never own or free text.
struct Entry {
    // Must equal the row's own position: rawValue uses the numeric value of a Key as an index and
    // does not look at this field. The static_assert below the table compares only the number of
    // rows, so a new key goes in at the same place in the enum and in the table.
    Key key;
    // Must be unique, because the map keeps the first row it meets for a name. With two rows of
    // one name, asking for the second key would give the first row's text.
    std::string_view raw;
    // May hold "%d" for a whole number, "%@" for a string and "%%" for a percent sign. Arguments
    // are taken in the order the placeholders stand here, so a rewording that swaps two of them
    // also needs the arguments swapped at the call. There are no plural rules: "%d word" and "%d
    // words" are separate rows, and the caller picks one.
    std::string_view text;
};

// clang-format off
constexpr Entry kEntries[] = {
    {Key::guideName, "guide.name", "Quib"},
    {Key::guideAccessibilityLevel, "guide.a11y.level", "Level"},
    {Key::invitationTitle, "invitation.title", "Teach Quillotte your voice."},
    {Key::invitationLine, "invitation.line", "Twenty sentences, about four minutes. See what it gets wrong in your voice and fix it in a tap."},
    {Key::invitationLineMac, "invitation.line.mac", "Twenty sentences, about four minutes. See what it gets wrong in your voice and fix it in a click."},
    {Key::invitationStart, "invitation.start", "Start"},
    {Key::invitationNotNow, "invitation.notNow", "Not now"},
    {Key::invitationHint, "invitation.hint", "Opens the short set, twenty sentences to read."},
    {Key::pageTitle, "page.title", "Voice"},
    {Key::pageEyebrow, "page.eyebrow", "Teach your voice"},
    {Key::shortEyebrow, "short.eyebrow", "The short set \u00B7 About 4 minutes"},
    {Key::shortTitle, "short.title", "Twenty sentences."},
    {Key::shortLine, "short.line", "Read each one aloud. Stop whenever you like; it picks up where you stopped."},
    {Key::shortLineMac, "short.line.mac", "Read each one aloud."},
    {Key::shortStopLine, "short.stop.line", "Stop whenever you like; it picks up where you stopped."},
    {Key::shortStart, "short.start", "Start"},
    {Key::shortAgain, "short.again", "Do the short set again"},
    {Key::shortAgainLine, "short.againLine", "Do it after the fixes to see the change."},
    {Key::hearFirstLabel, "hearFirst.label", "Hear each sentence first"},
    {Key::hearFirstLine, "hearFirst.line", "The system voice reads it out before you say it."},
    {Key::hearFirstSettingsLine, "hearFirst.settingsLine", "The system voice reads each sentence before you say it. You can turn this off while you read, too."},
    // There is no Mac or iPhone here: the recordings stay on this computer.
    {Key::privacyLinePhone, "privacy.line.phone", "Recordings stay on this computer."},
    {Key::privacyLineMac, "privacy.line.mac", "Recordings stay on this computer."},
    {Key::sessionClose, "session.close", "Close"},
    {Key::sessionCloseMac, "session.close.mac", "Stop for now"},
    {Key::sessionHear, "session.hear", "Hear it"},
    {Key::sessionEyebrowShort, "session.eyebrow.short", "The short set \u00B7 Sentence %d of 20"},
    {Key::sessionEyebrowLevel, "session.eyebrow.level", "Level %d \u00B7 %@ \u00B7 Sentence %d of 5"},
    {Key::sessionSkip, "session.skip", "Skip"},
    {Key::sessionSkipMac, "session.skip.mac", "Skip this one"},
    {Key::sessionNext, "session.next", "Next"},
    {Key::sessionSeeMap, "session.seeMap", "See the map"},
    {Key::sessionFinishLevel, "session.finishLevel", "Finish the level"},
    {Key::sessionRecord, "session.record", "Record"},
    {Key::sessionFinish, "session.finish", "Finish the take"},
    {Key::sessionRecordAgain, "session.recordAgain", "Record again"},
    {Key::sessionListening, "session.listening", "Listening."},
    {Key::sessionHintFirst, "session.hint.first", "Hear it reads the sentence out. Then say it your way."},
    {Key::sessionQuiet, "session.quiet", "That take was quiet. Closer to the microphone helps."},
    {Key::sessionLong, "session.long", "That take was long. It is saved. Take it again if you like."},
    {Key::sessionFailed, "session.failed", "That take did not record. Try it once more."},
    {Key::sessionKept, "session.kept", "Take kept"},
    {Key::sessionAccessibilityRecord, "session.a11y.record", "Record this sentence"},
    {Key::sessionAccessibilityFinish, "session.a11y.finish", "Finish this take"},
    {Key::sessionAccessibilityRecordAgain, "session.a11y.recordAgain", "Record this sentence again"},
    {Key::sessionAccessibilityStrip, "session.a11y.strip", "Sentence progress, %d of %d recorded, %d skipped, sentence %d is next"},
    {Key::sessionAccessibilityLevel, "session.a11y.level", "Level"},
    {Key::readingTitle, "reading.title", "Reading the takes."},
    {Key::readingCount, "reading.count", "%d of %d read."},
    {Key::mapTitle, "map.title", "Your sound map"},
    {Key::mapEyebrow, "map.eyebrow", "The short set \u00B7 %@"},
    {Key::mapWords, "map.words", "%d of %d words."},
    {Key::mapLine, "map.line", "Most misses sit in %d words and %d sounds. %d taps fix %d of them."},
    {Key::mapLineNone, "map.line.none", "Every word landed. Nothing to add."},
    {Key::mapFooter, "map.footer", "Every bar is one sentence at the level you spoke it. A dot marks a miss. Tap a bar to take it again."},
    {Key::mapFooterMac, "map.footer.mac", "Every bar is one sentence at the level you spoke it. A dot marks a miss. Click a bar to take it again."},
    {Key::mapFacts, "map.facts", "%d skipped \u00B7 %d minutes"},
    {Key::mapChangeFewer, "map.change.fewer", "%d fewer misses than %@."},
    {Key::mapChangeMore, "map.change.more", "%d more misses than %@."},
    {Key::mapChangeSame, "map.change.same", "The same misses as %@."},
    {Key::mapWhatItMeans, "map.whatItMeans", "What it means"},
    {Key::mapWriteFailed, "map.writeFailed", "That one did not save. Try it again."},
    {Key::mapNoWords, "map.noWords", "No words to count yet."},
    {Key::mapUnread, "map.unread", "%d sentences came back with no words, so they are not in the count."},
    {Key::mapUnreadOne, "map.unread.one", "1 sentence came back with no words, so it is not in the count."},
    {Key::mapNoneBack, "map.noneBack", "No words came back."},
    {Key::mapNoneBackLine, "map.noneBack.line", "Do the short set again to get a count."},
    {Key::mapAllSkipped, "map.allSkipped", "Every sentence was skipped, so there is nothing to count."},
    {Key::mapStrip, "map.strip", "%d sentences: %d kept, %d skipped, %d with a miss, %d with no words."},
    {Key::mapStripCaption, "map.strip.caption", "Every bar is one sentence at the level you spoke it. A dot marks a word it missed."},
    {Key::mapCountWord, "map.count.word", "%d word"},
    {Key::mapCountWords, "map.count.words", "%d words"},
    {Key::mapCountSound, "map.count.sound", "%d sound"},
    {Key::mapCountSounds, "map.count.sounds", "%d sounds"},
    {Key::mapCountTap, "map.count.tap", "%d tap"},
    {Key::mapCountTaps, "map.count.taps", "%d taps"},
    {Key::mapCountClick, "map.count.click", "%d click"},
    {Key::mapCountClicks, "map.count.clicks", "%d clicks"},
    {Key::mapLineSit, "map.line.sit", "Most misses sit in %@."},
    {Key::mapLineSitAnd, "map.line.sitAnd", "Most misses sit in %@ and %@."},
    {Key::mapLineFix, "map.line.fix", "%@ fix %d of them."},
    {Key::mapLineFixOne, "map.line.fixOne", "%@ fixes %d of them."},
    {Key::wordsTitle, "words.title", "Words to add"},
    {Key::wordsMeta, "words.meta", "Missed %d of %d \u00B7 It hears \u201C%@\u201D"},
    {Key::wordsOrdinary, "words.ordinary", "An ordinary word. The deep set helps here."},
    {Key::wordsAdd, "words.add", "Add"},
    {Key::wordsAdded, "words.added", "Added"},
    {Key::wordsAddAll, "words.addAll", "Add all %d"},
    {Key::wordsFooter, "words.footer", "Added words go in your dictionary. Change them in Settings \u2192 Dictionary."},
    {Key::pairsTitle, "pairs.title", "Pairs it mishears"},
    {Key::pairsHears, "pairs.hears", "It hears \u201C%@\u201D"},
    {Key::pairsMean, "pairs.mean", "You mean %@"},
    {Key::pairsAccept, "pairs.accept", "Accept"},
    {Key::pairsAccepted, "pairs.accepted", "Accepted"},
    {Key::pairsFooter, "pairs.footer", "An accepted pair is fixed in every dictation from now on. Undo it in Settings \u2192 Dictionary."},
    {Key::soundsTitle, "sounds.title", "Sounds"},
    {Key::soundsExample, "sounds.example", "%@ as in %@"},
    {Key::soundsRatio, "sounds.ratio", "missed about %@ as often"},
    {Key::soundsRatioLittle, "sounds.ratioLittle", "missed a little more often"},
    {Key::soundsRatioMany, "sounds.ratioMany", "missed more than ten times as often"},
    {Key::soundsTimesHalf, "sounds.timesHalf", "one and a half times"},
    {Key::soundsFooter, "sounds.footer", "Worked out from whole words. A clue, not a final answer. The deep set's chapter 10 is built from these."},
    {Key::deepTitle, "deep.title", "The deep set."},
    {Key::deepLine, "deep.line", "Three hundred sentences in sixty small levels, a few minutes each. Chapters 9 to 11 are written from what it hears you miss in the first eight, and chapter 12 is the short set again, so the change is a number."},
    {Key::deepStart, "deep.start", "Start level 1"},
    {Key::deepOpen, "deep.open", "Open the deep set"},
    {Key::deepEyebrowNotStarted, "deep.eyebrow.notStarted", "Not started \u00B7 Level 1 of 60"},
    {Key::deepContinue, "deep.continue", "Continue"},
    {Key::deepContinueMac, "deep.continue.mac", "Continue level %d"},
    {Key::deepContinueLine, "deep.continueLine", "Continue level %d \u00B7 Sentence %d of 5"},
    {Key::deepMastheadEyebrow, "deep.masthead.eyebrow", "Teach your voice"},
    {Key::deepMastheadTitle, "deep.masthead.title", "The deep set"},
    {Key::deepHeroEyebrow, "deep.hero.eyebrow", "Level %d of 60 \u00B7 Chapter %d"},
    {Key::deepHeroEyebrowMac, "deep.hero.eyebrow.mac", "The deep set \u00B7 Level %d of 60"},
    {Key::deepHeroLine, "deep.hero.line", "%d of 300 sentences. Stop whenever you like; it keeps your place."},
    {Key::deepCoverage, "deep.coverage", "%d of 39 English sounds heard five times or more."},
    {Key::deepCoverageMet, "deep.coverage.met", "Every English sound, heard in your voice."},
    {Key::deepAccessibilityRing, "deep.a11y.ring", "Sounds covered, %d of 39"},
    {Key::pathBand, "path.band", "%d \u00B7 %@"},
    {Key::pathBandWritten, "path.band.written", "%d \u00B7 %@ \u00B7 Written from chapters 1 to 8"},
    {Key::pathAccessibilityCurrent, "path.a11y.current", "Level %d, current, %d of 5 kept"},
    {Key::pathAccessibilityDone, "path.a11y.done", "Level %d, done"},
    {Key::pathAccessibilityLocked, "path.a11y.locked", "Level %d, not yet"},
    {Key::pathAccessibilityLevelDone, "path.a11y.levelDone", "Level %d done"},
    {Key::pathAccessibilityDoneHint, "path.a11y.doneHint", "Opens the level to do it again"},
    {Key::chaptersTitle, "chapters.title", "Chapters"},
    {Key::chaptersCount, "chapters.count", "%d of 5"},
    {Key::chaptersNotYet, "chapters.notYet", "Not yet"},
    {Key::levelEyebrow, "level.eyebrow", "Level %d \u00B7 %@"},
    {Key::levelTitlePerfect, "level.title.perfect", "Five for five!"},
    {Key::levelTitle, "level.title", "Level %d done."},
    {Key::levelLine, "level.line", "%d of 300 sentences. Level %d is ready when you are."},
    {Key::levelLineLast, "level.line.last", "%d of 300 sentences. One level left."},
    {Key::levelFooter, "level.footer", "%d of 39 sounds heard in your voice."},
    {Key::levelFooterEyebrow, "level.footer.eyebrow", "Five times or more, each"},
    {Key::levelNext, "level.next", "Next level"},
    {Key::levelStop, "level.stop", "Stop for now"},
    {Key::levelAgain, "level.again", "Do it again"},
    {Key::levelSeeWords, "level.seeWords", "See the words"},
    {Key::chapterEyebrow, "chapter.eyebrow", "Chapter %d \u00B7 %@"},
    {Key::chapterTitle, "chapter.title", "Chapter %d done."},
    {Key::chapterLine, "chapter.line", "%d of %d words landed. %d words to add, %d pairs."},
    {Key::chapterLineNone, "chapter.line.none", "Every word landed. Nothing to add."},
    {Key::splashEyebrow, "splash.eyebrow", "The deep set \u00B7 %@"},
    {Key::splashNumber, "splash.number", "300"},
    // There is no Mac or iPhone here: the sentences are kept on this computer.
    {Key::splashTitlePhone, "splash.title.phone", "Every sentence, kept on this computer."},
    {Key::splashTitleMac, "splash.title.mac", "Every sentence, kept on this computer."},
    {Key::splashTitleSome, "splash.title.some", "Of %d sentences, these are kept on this computer. The others were skipped."},
    {Key::splashLine, "splash.line", "Every English sound, heard in your voice five times or more. About %d minutes of you, for the voice model to come."},
    {Key::splashLineShort, "splash.line.short", "%d of 39 English sounds heard five times or more. About %d minutes of you, for the voice model to come."},
    {Key::splashFooter, "splash.footer", "%d of 39 sounds."},
    {Key::splashFooterEyebrow, "splash.footer.eyebrow", "Every one, in your voice"},
    {Key::splashSee, "splash.see", "See what it means"},
    {Key::splashDone, "splash.done", "Done"},
    {Key::explainEyebrow, "explain.eyebrow", "What it means \u00B7 %d of 4"},
    {Key::explain1Title, "explain.1.title", "What you taught it."},
    {Key::explain1Line, "explain.1.line", "Three hundred sentences, about %d minutes of your voice, with every English sound heard five times or more. That is the floor a personal voice model needs."},
    {Key::explain2Title, "explain.2.title", "What changed already."},
    {Key::explain2Line, "explain.2.line", "%d words went into your dictionary, and %d pairs it no longer mishears. They work in every dictation from now on."},
    {Key::explain2Footer, "explain.2.footer", "Change any of them in Settings \u2192 Dictionary."},
    {Key::explain3Title, "explain.3.title", "What it measured."},
    {Key::explain3LineFewer, "explain.3.line.fewer", "The short set, said twice: %d fewer misses the second time."},
    {Key::explain3LineMore, "explain.3.line.more", "The short set, said twice: %d more misses the second time."},
    {Key::explain3LineSame, "explain.3.line.same", "The short set, said twice: the same misses both times."},
    {Key::explain3Before, "explain.3.before", "Before"},
    {Key::explain3After, "explain.3.after", "After"},
    {Key::explain4Title, "explain.4.title", "What comes next."},
    // There is no Mac or iPhone here: the recordings stay on this computer.
    {Key::explain4LinePhone, "explain.4.line.phone", "The recordings stay on this computer. When the voice model is ready, Quillotte will ask before it learns from them. Nothing leaves."},
    {Key::explain4LineMac, "explain.4.line.mac", "The recordings stay on this computer. When the voice model is ready, Quillotte will ask before it learns from them. Nothing leaves."},
    {Key::explainNext, "explain.next", "Next"},
    {Key::explainClose, "explain.close", "Close"},
    {Key::explainDone, "explain.done", "Done"},
    {Key::introEyebrow, "intro.eyebrow", "The deep set \u00B7 %d of 4"},
    {Key::intro1Title, "intro.1.title", "Three hundred sentences."},
    {Key::intro1Line, "intro.1.line", "Sixty small levels, five sentences each. A few minutes whenever you have them, and it keeps your place."},
    {Key::intro2Title, "intro.2.title", "One at a time."},
    {Key::intro2Line, "intro.2.line", "Hear each sentence first if you like, then say it your way. Take it again, or skip it. Nothing is marked wrong."},
    {Key::intro3Title, "intro.3.title", "What it listens for."},
    {Key::intro3Line, "intro.3.line", "Thirty-nine English sounds. Each one heard five times in your voice is a sound it can learn. The ring fills as you go."},
    {Key::intro4Title, "intro.4.title", "It stays here."},
    // There is no Mac or iPhone here: the takes stay on this computer.
    {Key::intro4LinePhone, "intro.4.line.phone", "Every take stays on this computer, for the voice model to come. Nothing is sent anywhere. Stop whenever you like; it keeps your place."},
    {Key::intro4LineMac, "intro.4.line.mac", "Every take stays on this computer, for the voice model to come. Nothing is sent anywhere. Stop whenever you like; it keeps your place."},
    {Key::introSkip, "intro.skip", "Skip"},
    {Key::introNext, "intro.next", "Next"},
    {Key::introStart, "intro.start", "Start level 1"},
    {Key::settingsGuideSection, "settings.guide.section", "Quib"},
    {Key::settingsGuideShow, "settings.guide.show", "Show %@"},
    {Key::settingsGuideLinePhone, "settings.guide.line.phone", "%@ stands beside the meter and on the level you are on. Off, the same words stay and the picture goes."},
    {Key::settingsGuideLineMac, "settings.guide.line.mac", "Beside the meter, in the setup and on the path. Off, the same words stay and the picture goes."},
    {Key::settingsReadingSection, "settings.reading.section", "Reading"},
    {Key::settingsVoiceTeach, "settings.voice.teach", "Teach your voice\u2026"},
    {Key::settingsRecordingsSection, "settings.recordings.section", "Recordings"},
    // There is no Mac or iPhone here: the recordings are on this computer.
    {Key::settingsRecordingsFact, "settings.recordings.fact", "On this computer \u00B7 %d minutes \u00B7 %@"},
    {Key::settingsRecordingsFactMac, "settings.recordings.fact.mac", "On this computer \u00B7 %d minutes \u00B7 %@"},
    {Key::settingsRecordingsDelete, "settings.recordings.delete", "Delete all recordings"},
    {Key::settingsRecordingsConfirmTitle, "settings.recordings.confirmTitle", "Delete %@ of recordings?"},
    {Key::settingsRecordingsConfirmLine, "settings.recordings.confirmLine", "The maps and the path stay. The voice model to come will have nothing to learn from."},
    {Key::settingsRecordingsConfirmDelete, "settings.recordings.confirmDelete", "Delete"},
    {Key::settingsRecordingsCancel, "settings.recordings.cancel", "Cancel"},
    // There is no iPhone here: the recordings never leave this computer.
    {Key::settingsRecordingsFooter, "settings.recordings.footer", "Recordings never sync and never leave this computer. The maps are made from them here."},
    {Key::settingsResetRow, "settings.reset.row", "Start the deep set again"},
    {Key::settingsResetConfirmTitle, "settings.reset.confirmTitle", "Start the deep set again?"},
    {Key::settingsResetConfirmLine, "settings.reset.confirmLine", "The sixty levels go back to the start. The recordings and the maps stay."},
    {Key::settingsResetConfirm, "settings.reset.confirm", "Start again"},
    // There is no iPhone here: the recordings stay on this computer.
    {Key::settingsICloudFooter, "settings.icloud.footer", "Recordings from teaching your voice never sync. They stay on this computer."},
    {Key::preflightEyebrow, "preflight.eyebrow", "Before you start"},
    {Key::preflightTitle, "preflight.title", "A quiet moment."},
    {Key::preflightRoom, "preflight.room", "Find a quiet room. It hears your voice better without noise behind it."},
    // There is no phone or Mac here: the reader sits at this computer.
    {Key::preflightDistancePhone, "preflight.distance.phone", "Sit at your computer at the distance you always use, and speak normally. It learns the voice it will hear every day."},
    {Key::preflightDistanceMac, "preflight.distance.mac", "Sit at your computer at the distance you always use, and speak normally. It learns the voice it will hear every day."},
    {Key::preflightHeadphones, "preflight.headphones", "Skip headphones, unless you always wear them. Teach it the voice it will really hear."},
    {Key::preflightStart, "preflight.start", "Start"},
    {Key::preflightDoNotShow, "preflight.doNotShow", "Do not show this again"},
    {Key::preflightAccessibility, "preflight.a11y", "Before you start, three things to check"},
    {Key::scoreEyebrow, "score.eyebrow", "Your score"},
    {Key::scoreTitle, "score.title", "Sounds it has heard."},
    {Key::scoreLine, "score.line", "Four numbers this app can measure today. No audio, no sentences."},
    {Key::scoreCardCaption, "score.card.caption", "of %d sounds"},
    {Key::scoreCardFacts, "score.card.facts", "%d of %d levels \u00B7 %d words added \u00B7 %d pairs fixed"},
    {Key::scoreShare, "score.share", "Share"},
    {Key::scoreSave, "score.save", "Save the picture"},
    {Key::scoreCopyCode, "score.copyCode", "Copy the code"},
    {Key::scoreCopied, "score.copied", "Copied"},
    {Key::scoreNameLabel, "score.name.label", "First name on the card"},
    {Key::scoreNameFooter, "score.name.footer", "Leave it empty and the code carries no name."},
    {Key::scoreCodeLabel, "score.code.label", "Your code"},
    {Key::scoreCodeFooter, "score.code.footer", "The card shows this code as a square a friend can read with a camera."},
    {Key::scoreWhatItHolds, "score.whatItHolds", "It holds four numbers and a first name: sounds heard, levels done, words added, pairs fixed."},
    {Key::scorePrivacy, "score.privacy", "Your recordings stay on this device. They are never uploaded. Sharing sends a score, never your voice."},
    {Key::scoreAccessibilityCard, "score.a11y.card", "Voice score card. %d of %d sounds heard, %d of %d levels done, %d words, %d pairs."},
    {Key::scoreAccessibilityQR, "score.a11y.qr", "Your code as a square for a camera"},
    {Key::compareEyebrow, "compare.eyebrow", "Two scores"},
    {Key::compareTitle, "compare.title", "You and a friend."},
    {Key::compareLine, "compare.line", "The same four numbers, side by side. Nothing was sent to get here."},
    {Key::compareAdd, "compare.add", "Add a friend's code"},
    {Key::compareImportEyebrow, "compare.import.eyebrow", "A friend's code"},
    {Key::compareImportTitle, "compare.import.title", "Paste the code."},
    {Key::compareImportLine, "compare.import.line", "Ask a friend for their code, or for the card they shared, and paste it here."},
    {Key::compareImportField, "compare.import.field", "Code"},
    {Key::compareImportPaste, "compare.import.paste", "Compare"},
    {Key::compareImportScan, "compare.import.scan", "Scan the code"},
    {Key::compareImportNoCamera, "compare.import.noCamera", "Reading the square needs a camera, which this app never asks for. Paste the code instead."},
    {Key::compareYou, "compare.you", "You"},
    {Key::compareFriend, "compare.friend", "Your friend"},
    {Key::compareRemove, "compare.remove", "Remove"},
    {Key::compareSounds, "compare.sounds", "Sounds heard"},
    {Key::compareLevels, "compare.levels", "Levels done"},
    {Key::compareWords, "compare.words", "Words added"},
    {Key::comparePairs, "compare.pairs", "Pairs fixed"},
    {Key::codeErrorNotACode, "code.error.notACode", "That is not a Quillotte code. A code starts with KT and a number."},
    {Key::codeErrorNewer, "code.error.newer", "That code came from a newer version of Quillotte."},
    {Key::codeErrorMangled, "code.error.mangled", "That code lost a character on the way. Ask for it again."},
    {Key::codeErrorUnreadable, "code.error.unreadable", "That code has the right shape and the wrong content inside it."},
    // Texts of this system's own. This system's sentence sets leave some
    // levels without sentences, and a text that counts them as full would be
    // untrue here. The hearing line says that a sentence is still being
    // read out, so words said before the take opens are not lost.
    {Key::levelHasNoSentences, "level.empty", "Level %d has no sentences on this computer yet. The course goes on at level %d."},
    {Key::levelHasNoSentencesLast, "level.empty.last", "Level %d has no sentences on this computer yet, and none after it has any."},
    {Key::pathBandNoSentences, "path.band.empty", "%d \u00B7 %@ \u00B7 No sentences on this computer yet: skipped"},
    {Key::pathPassedOver, "path.passedOver", "Skipped: no sentences yet"},
    {Key::pathAccessibilityPassedOver, "path.a11y.passedOver", "Level %d, skipped: no sentences on this computer yet"},
    {Key::sessionHearing, "session.hearing", "Reading the sentence out. Say it once the button reads \u201CFinish the take\u201D."},
    {Key::deepLinePassedOver, "deep.line.passedOver", "%d sentences in %d small levels, a few minutes each. Chapters 9 to 11 and the last level, written from what it hears you miss, have no sentences on this computer yet and are passed over; the rest of chapter 12 is the short set again, so the change is a number."},
    {Key::explain1LineShort, "explain.1.line.short", "%d sentences, about %d minutes of your voice, with %d of 39 English sounds heard five times or more. A personal voice model needs all 39."},
    {Key::deepEyebrowPassedOver, "deep.eyebrow.passedOver", "Level %d \u00B7 Chapter %d"},
    {Key::pathPassedOverMisses, "path.passedOver.misses", "Skipped: written from your misses, none yet"},
    {Key::pathAccessibilityPassedOverMisses, "path.a11y.passedOver.misses", "Level %d, skipped: it is written from what it hears you miss, and there are none on this computer yet"},
    {Key::deepHeroEyebrowMacPassedOver, "deep.hero.eyebrow.mac.passedOver", "The deep set \u00B7 Level %d"},
    {Key::deepEyebrowNotStartedPassedOver, "deep.eyebrow.notStarted.passedOver", "Not started \u00B7 Level 1"},
    {Key::deepHeroLineCounted, "deep.hero.line.counted", "%d of %d sentences. Stop whenever you like; it keeps your place."},
    {Key::deepLineCounted, "deep.line.counted", "%d sentences in %d small levels, a few minutes each. Chapters 9 to 11 are written from what it hears you miss in the first eight, and chapter 12 is the short set again, so the change is a number."},
    {Key::intro1TitleCounted, "intro.1.title.counted", "%d sentences."},
    {Key::intro1LineCounted, "intro.1.line.counted", "%d small levels, five sentences each. A few minutes whenever you have them, and it keeps your place."},
    {Key::levelLineCounted, "level.line.counted", "%d of %d sentences. Level %d is ready when you are."},
    {Key::levelLineLastCounted, "level.line.last.counted", "%d of %d sentences. One level left."},
    {Key::explain1LineCounted, "explain.1.line.counted", "%d sentences, about %d minutes of your voice, with every English sound heard five times or more. That is the floor a personal voice model needs."},
};
// clang-format on
static_assert(std::size(kEntries) == TeachStrings::keyCount);

// Copies the key column into an array of its own, since allKeys hands out a contiguous run of keys
// and the table has raw names and texts between them. It runs at compile time, so the list is
// there before any code that asks for it.
constexpr std::array<Key, TeachStrings::keyCount> makeKeys() {
    std::array<Key, TeachStrings::keyCount> keys{};
    // Row i gives key i, so the list keeps the table's order. The static_assert above ties the two
    // lengths together; an index past the rows could not be evaluated at compile time and would
    // stop the build.
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = kEntries[i].key;
    return keys;
}
// Has static storage, which is what lets allKeys return a span over it that stays valid for the
// whole run.
constexpr std::array<Key, TeachStrings::keyCount> kKeys = makeKeys();

// Maps raw names to texts for text(). It is built once, on the first call, and is not changed
// afterwards; the language makes that first call run the builder only once even when several
// threads arrive together.
const std::unordered_map<std::string_view, std::string_view>& table() {
    // The static holds a pointer to a map that is never deleted. No destructor runs at exit, so a
    // text can still be looked up while other static objects are being torn down.
    static const auto* const map = [] {
        auto* m = new std::unordered_map<std::string_view, std::string_view>();
        // Makes room for all rows at once, so the map does not rehash while it fills.
        m->reserve(TeachStrings::keyCount);
        // emplace leaves an existing name untouched, so the earlier of two equal names would win.
        // Only views are stored; the characters stay in the literals.
        for (const Entry& e : kEntries) m->emplace(e.raw, e.text);
        return m;
    }();
    return *map;
}
} // namespace

// Finds the name by position, without a search. For example, Key::guideName, the key of the first
// row, has to be enumerator 0 to give "guide.name".
std::string_view TeachStrings::rawValue(Key key) {
    // The cast to an unsigned type turns a negative value into a very large index, so the single
    // comparison below covers both ends of the range.
    const auto index = static_cast<std::size_t>(key);
    // A value outside the table, such as an integer cast to Key, gives an empty view instead of a
    // read past the last row.
    return index < std::size(kEntries) ? kEntries[index].raw : std::string_view{};
}

// The reverse of rawValue. It scans the rows from the top because the map holds texts and not
// keys, so the cost grows with the table. The match is exact, case included: "words.add" gives
// Key::wordsAdd and is not confused with "words.addAll".
std::optional<TeachStrings::Key> TeachStrings::fromRawValue(std::string_view raw) {
    for (const Entry& e : kEntries)
        if (e.raw == raw) return e.key;
    // Unlike text(), which hands an unknown name back, this tells the caller that there is no such
    // key.
    return std::nullopt;
}

// Keys come in table order, not sorted by name as entries() returns them. The span views constant
// data, so the caller neither frees it nor keeps a copy alive.
std::span<const TeachStrings::Key> TeachStrings::allKeys() { return kKeys; }

// Looks the name up as it is given, with placeholders left unfilled in the result. Use fill or
// format when the text has any.
std::string TeachStrings::text(std::string_view rawKey) {
    const auto it = table().find(rawKey);
    // An unknown name is returned unchanged, so a missing row shows on screen as its name and not
    // as a blank. The view is copied into a string before returning, so the result does not depend
    // on how long the caller's rawKey lives.
    return std::string(it == table().end() ? rawKey : it->second);
}

// Goes through the raw name and the map, and does not read the text from the row directly, so both
// overloads answer alike for a name. A Key outside the table becomes an empty name, which no row
// has, and so gives an empty string.
std::string TeachStrings::text(Key key) { return text(rawValue(key)); }

std::string TeachStrings::fillFormat(std::string_view format, std::span<const Argument> arguments) {
    std::string out;
    // A first estimate only: inserted arguments may make the result longer than the format, and
    // the string then grows by itself.
    out.reserve(format.size());
    // Index of the next unused argument. It moves on only when a placeholder has really taken one,
    // so a placeholder that stays unfilled does not use up an argument.
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // A "%" as the last byte is copied as ordinary text. This test comes before the look at
        // format[i + 1], which would otherwise read past the end of the view.
        if (c != '%' || i + 1 == format.size()) {
            out += c;
            continue;
        }
        const char placeholder = format[i + 1];
        // "%%" writes one percent sign and takes no argument. The extra step of i skips the second
        // sign, so "%%d" comes out as "%d" and is not read as a placeholder.
        if (placeholder == '%') {
            out += '%';
            // Steps over the placeholder's second character; the loop's own increment steps over
            // the "%". The two branches below do the same.
            ++i;
        } else if (placeholder == 'd' && next < arguments.size() &&
                   std::holds_alternative<std::int64_t>(arguments[next])) {
            // The type was tested in the condition above, so get cannot throw here. The number is
            // written in plain decimal, with a minus sign when negative and no digit grouping:
            // 1200 gives "1200".
            out += std::to_string(std::get<std::int64_t>(arguments[next++]));
            ++i;
        } else if (placeholder == '@' && next < arguments.size() &&
                   std::holds_alternative<std::string>(arguments[next])) {
            // The inserted string is not scanned again, so a "%d" inside an argument stays as it
            // is. This lets texts be nested: fill "%d words" with 3 and "%d sound" with 1, pass
            // both results to "Most misses sit in %@ and %@.", and the outcome is "Most misses sit
            // in 3 words and 1 sound."
            out += std::get<std::string>(arguments[next++]);
            ++i;
        } else {
            // Reached for an unknown letter, for no arguments left and for an argument of the
            // other type. Only the "%" is written and i is not moved, so the next character
            // follows as ordinary text. "%d of %@" with the single argument "x" gives "%d of x":
            // the number is missing, and the string still waits for "%@".
            out += c;
        }
    }
    // An empty format gives an empty string, whatever the arguments.
    return out;
}

// The overload that the other fill and both format functions end in; use it when the arguments are
// already in an array or vector.
std::string TeachStrings::fill(Key key, std::span<const Argument> arguments) {
    // The string returned by text(key) is a temporary that fillFormat only views. It lives until
    // the end of this statement, and the result is a string of its own, so nothing points back to
    // it.
    return fillFormat(text(key), arguments);
}

// For calls that mix numbers and strings in braces. Each number must be an Argument holding
// std::int64_t and each text one holding std::string, as these are the two types fillFormat tests
// for.
std::string TeachStrings::fill(Key key, std::initializer_list<Argument> arguments) {
    // The named vector keeps the arguments in place for the whole call below, as a span does not
    // own what it points at.
    const std::vector<Argument> list(arguments);
    return fill(key, std::span<const Argument>(list));
}

// For texts whose placeholders are all "%d": mapWords with {212, 230} gives "212 of 230 words." No
// strings can be passed, so a "%@" in the text would stay unfilled; such texts need fill.
std::string TeachStrings::format(Key key, std::initializer_list<std::int64_t> values) {
    std::vector<Argument> list;
    // Wraps each number as an Argument in the order given, which is the order in which the
    // placeholders take them.
    for (std::int64_t v : values) list.emplace_back(v);
    return fill(key, std::span<const Argument>(list));
}

// Reads the name from the table, so texts that carry "%@" for it follow a change of that row. The
// settingsGuideSection row spells the name out and has to be changed along with it.
std::string TeachStrings::guideName() { return text(Key::guideName); }

// Fills the guide's name into the first "%@": settingsGuideShow, "Show %@", becomes "Show Quib". A
// text without placeholders, such as settingsGuideLineMac, passes through unchanged. The name is
// the only argument, so a "%d" or a second "%@" would stay in the result.
std::string TeachStrings::format(Key key) { return fill(key, {Argument(guideName())}); }

// Gives the whole table as owned pairs of raw name and unfilled text, in an order that does not
// change when keys are moved around in the enum.
std::vector<std::pair<std::string, std::string>> TeachStrings::entries() {
    std::vector<std::pair<std::string, std::string>> out;
    out.reserve(keyCount);
    // The text is fetched through the key, the same way callers get it, and not from e.text. The
    // pair thus shows what a caller would see for that key.
    for (const Entry& e : kEntries) out.emplace_back(std::string(e.raw), text(e.key));
    // Pairs compare by name first, byte by byte. As "." sorts before letters, "deep.continue" is
    // followed by "deep.continue.mac" and then by "deep.continueLine".
    std::sort(out.begin(), out.end());
    return out;
}

// Entries must be lower case, because firstAvoidedWord compares them with lowercased text. The
// order decides which one is reported when a text holds several. The size has to match the number
// of entries: a larger one would leave empty views at the end, and those would match the empty
// words that punctuation produces during the split.
const std::array<std::string_view, 15> TeachStrings::avoidedWords{
    "simply",     "just",  "easily", "welcome", "let's",   "great", "amazing", "well done",
    "keep it up", "users", "unit",   "lesson",  "mission", "quest", "top"};

// Lowercases the text, splits it into words and tries the avoided entries in list order, answering
// with the entry and not with the spelling found. "Great, just read it." gives "just", because
// that entry stands before "great" in the list, although "great" comes first in the text.
std::optional<std::string> TeachStrings::firstAvoidedWord(std::string_view text) {
    const std::string lowered = lowercased(text);
    std::vector<std::string> words;
    std::string word;
    // Walks whole Unicode scalars and not bytes, so a letter that takes several bytes is
    // classified as one character.
    for (UnicodeScalar c : decodeScalars(lowered)) {
        // The apostrophe counts as part of a word; without that "let's" would fall apart into
        // "let" and "s", and its entry could never match.
        if (c == U'\'' || isAlphanumeric(c)) {
            appendScalar(word, c);
        } else {
            // Two separators in a row, such as a comma and a space, push an empty word. That does
            // no harm as long as no avoided entry is empty.
            words.push_back(std::move(word));
            // A moved-from string is valid but its content is unspecified, so it is cleared before
            // the next word is gathered in it.
            word.clear();
        }
    }
    // The loop stores a word only when a separator follows it. This stores the last one, as in "do
    // it easily", where the text ends with the word.
    words.push_back(std::move(word));
    for (std::string_view avoided : avoidedWords) {
        // An entry with a space can never equal a single word, so it is searched for in the whole
        // lowercased text instead. That search needs the same single spaces as the entry and pays
        // no attention to word boundaries.
        if (avoided.find(' ') != std::string_view::npos) {
            if (lowered.find(avoided) != std::string::npos) return std::string(avoided);
        } else if (std::find(words.begin(), words.end(), avoided) != words.end()) {
            // Entries without a space match whole words only: "Stop whenever you like" does not
            // count as "top", nor does "units" count as "unit".
            return std::string(avoided);
        }
    }
    // Also the answer for an empty text, whose only word is the empty one.
    return std::nullopt;
}

// In chapter order, so chapter n stands at index n - 1. The table's texts rely on these places:
// they say that chapters 9 to 11 are written from the misses, that chapter 10 is built from the
// sounds, and that chapter 12 is the short set again. Moving a name means checking those texts as
// well.
const std::array<std::string_view, 12> teachChapterNames{
    "Everyday words", "Numbers and dates",     "Names and places",  "Long words", "Fast sentences",
    "Questions",      "Your kinds of writing", "In your own words", "Your words", "Your sounds",
    "Your pairs",     "The short set again"};

// Prompts to be answered freely, unlike sentences read aloud word for word. They have no Key, so
// entries() does not list them and a change here does not touch the table. Their number fits the
// course as the texts describe it: 300 sentences over 12 chapters make 25 for a chapter.
const std::array<std::string_view, 25> ownWordsPrompts{
    "Say what you did this morning.",
    "Describe the room you are in.",
    "Tell someone how to make your usual breakfast.",
    "Say what you plan to do tomorrow.",
    "Describe a place you like, and why.",
    "Say what you had for lunch yesterday.",
    "Describe the weather outside right now.",
    "Tell someone how to get from your front door to the nearest shop.",
    "Say what you are working on this week.",
    "Describe the last thing you bought.",
    "Say what you would do with a free afternoon.",
    "Describe your favourite chair.",
    "Tell someone what you watched or read last.",
    "Say what is on your desk.",
    "Describe a sound you like.",
    "Say what time you usually get up, and why.",
    "Describe the view from a window you know well.",
    "Say what you would tell a friend about this app.",
    "Describe how you make a cup of tea or coffee.",
    "Say what you are looking forward to.",
    "Describe a walk you take often.",
    "Say what you would change about your kitchen.",
    "Tell someone about a small thing that went well recently.",
    "Describe what you can hear right now.",
    "Say what you will do when this level is done."};

} // namespace quillotte
