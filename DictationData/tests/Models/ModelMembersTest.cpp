/*
 * Checks what model objects hold right after construction and what their computed members make of
 * the stored fields. Most of those members translate between a raw text field and a typed value,
 * so the tests write the raw field with set, read through the typed getter, then write through the
 * typed setter and look at the raw field again. The objects are built directly, with no container
 * or context, so nothing here touches a database.
 */
#include "DictationData/Model/ModelClock.h"
#include "DictationData/Models/AppStyleOverride.h"
#include "DictationData/Models/CleanupRule.h"
#include "DictationData/Models/CustomKind.h"
#include "DictationData/Models/DailyRollup.h"
#include "DictationData/Models/DeviceKind.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Models/DictionaryTerm.h"
#include "DictationData/Models/LearnedRule.h"
#include "DictationData/Models/LocalAudioClip.h"
#include "DictationData/Models/Snippet.h"
#include "DictationData/Models/SpeakerProfile.h"
#include "DictationData/Models/SyncedSettings.h"

#include "DictationCore/Concurrency/Observable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quillotte {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A fixed date in the past: a modifiedAt or generatedAt equal to it was taken from the
// constructor's argument, not from the clock.
const Date someDay{7.6e8};

TEST(ModelDefaults, DesignatedInitializersSetTheirArgumentsAndLeaveEveryOtherFieldAtItsDefault) {
    const Uuid id = Uuid::random();
    // Read before the rollup is built. Its computedAt is no argument but comes from the clock, so
    // it can only be checked to lie between this reading and a later one.
    const Date before = ModelClock::now();

    Dictation d(id, someDay, "2025-03-05", "Asia/Tokyo");
    EXPECT_EQ(d.get(Dictation::identifier), id);
    EXPECT_EQ(d.get(Dictation::createdAt), someDay);
    EXPECT_EQ(d.get(Dictation::timeZoneIdentifier), "Asia/Tokyo");
    EXPECT_EQ(d.get(Dictation::finalTextUpdatedAt), std::nullopt);
    EXPECT_FALSE(d.wasCorrected());
    EXPECT_EQ(d.get(Dictation::wordsPerMinute), 0.0);
    EXPECT_EQ(d.get(Dictation::rawTranscript), "");
    EXPECT_EQ(d.get(Dictation::schemaVersion), 1);

    DailyRollup rollup("2025-03-05", "Europe/Berlin");
    EXPECT_EQ(rollup.get(DailyRollup::dayKey), "2025-03-05");
    EXPECT_EQ(rollup.get(DailyRollup::timeZoneIdentifier), "Europe/Berlin");
    EXPECT_EQ(rollup.get(DailyRollup::deviceName), "");
    // One sum checks two counters, as counts are not negative. The same is done for the clip
    // below, and for the example with two joined texts, which are empty only if both parts are.
    EXPECT_EQ(rollup.get(DailyRollup::dictationCount) + rollup.get(DailyRollup::correctedCount), 0);
    EXPECT_GE(rollup.get(DailyRollup::computedAt), before);
    EXPECT_LE(rollup.get(DailyRollup::computedAt), ModelClock::now());
    EXPECT_EQ(rollup.get(DailyRollup::schemaVersion), 1);

    LocalAudioClip clip(id, someDay);
    EXPECT_EQ(clip.get(LocalAudioClip::durationMilliseconds) + clip.get(LocalAudioClip::byteCount), 0);
    EXPECT_EQ(clip.get(LocalAudioClip::sampleRate), 0.0);
    EXPECT_EQ(clip.get(LocalAudioClip::dictationIdentifier), std::nullopt);
    EXPECT_FALSE(clip.get(LocalAudioClip::wasCorrected));

    Snippet snippet(id, "sig", "Best wishes", someDay);
    EXPECT_TRUE(snippet.get(Snippet::isEnabled));
    EXPECT_EQ(snippet.get(Snippet::usageCount), 0);
    EXPECT_EQ(snippet.get(Snippet::modifiedAt), someDay);

    SpeakerProfile profile(id, someDay);
    EXPECT_EQ(profile.get(SpeakerProfile::text), "");
    EXPECT_EQ(profile.get(SpeakerProfile::generatedAt), someDay);
    EXPECT_EQ(profile.get(SpeakerProfile::estimatedTokens), 0);

    SyncedSettings settings(id, someDay);
    EXPECT_EQ(settings.toneProfile(), AppCategory::prose);
    EXPECT_TRUE(settings.get(SyncedSettings::appAwareTone) && settings.get(SyncedSettings::addsPunctuation) &&
                settings.get(SyncedSettings::learnFromMyEdits));
    EXPECT_EQ(settings.retention(), RetentionPreset::thirtyDays);
    EXPECT_EQ(settings.get(SyncedSettings::typingBaselineWordsPerMinute), 40);
    EXPECT_EQ(settings.get(SyncedSettings::sourceDeviceName), "");

    AppStyleOverride style(id, "org.kde.kate", someDay);
    EXPECT_EQ(style.get(AppStyleOverride::toneProfileRawValue), "");
    EXPECT_TRUE(style.get(AppStyleOverride::isEnabled));
    EXPECT_FALSE(style.get(AppStyleOverride::blocksInsertion));
    EXPECT_EQ(style.get(AppStyleOverride::createdAt), someDay);
    EXPECT_EQ(style.get(AppStyleOverride::modifiedAt), someDay);

    DictionaryTerm term(id, "Quillotte", "", someDay);
    EXPECT_EQ(term.get(DictionaryTerm::modifiedAt), someDay);
    EXPECT_TRUE(term.get(DictionaryTerm::isEnabled) && term.get(DictionaryTerm::allowsFuzzyMatch));
    EXPECT_FALSE(term.get(DictionaryTerm::isStarred) || term.get(DictionaryTerm::isLearned));

    CleanupRule rule(id, "email", "", "Sign off with my first name.", true, 2, someDay);
    EXPECT_EQ(rule.get(CleanupRule::order), 2);
    EXPECT_EQ(rule.get(CleanupRule::modifiedAt), someDay);
    // The constructor was given "email" as the subject, so the default cannot be seen on the
    // object and is read from the schema instead.
    EXPECT_EQ(CleanupRule::entity().field(CleanupRule::subjectKey.index).defaultValue.make(),
              FieldValue(std::string("normalRules")));

    CustomKind kind(id, "Release notes", "", "r", 3, someDay);
    EXPECT_EQ(kind.get(CustomKind::ruleLines), "");
    EXPECT_TRUE(kind.get(CustomKind::isEnabled));
    EXPECT_EQ(kind.get(CustomKind::sortOrder), 3);

    LearnedRule learned(id, "their", "there", someDay);
    EXPECT_EQ(learned.get(LearnedRule::modifiedAt), someDay);
    EXPECT_EQ(learned.get(LearnedRule::kindRawValue), "recognitionFix");
    // A new rule has no state, while its kind already has a default. The two fields also treat
    // unknown texts differently, as the LearnedRule test below shows.
    EXPECT_EQ(learned.state(), std::nullopt);
    EXPECT_EQ(learned.evidence(), RuleEvidence{});
    EXPECT_EQ(learned.get(LearnedRule::lastSessionIdentifier), std::nullopt);
    EXPECT_FALSE(learned.get(LearnedRule::isUserAdded) || learned.get(LearnedRule::isMinedFromHistory));

    LearnedRuleExample example(id, someDay);
    EXPECT_EQ(example.get(LearnedRuleExample::beforeSpan) + example.get(LearnedRuleExample::leadingContext), "");
    EXPECT_EQ(example.get(LearnedRuleExample::capturedAt), someDay);
    EXPECT_EQ(example.get(LearnedRuleExample::rule), nullptr);
}

TEST(Dictation, CurrentTextIsTheFinalTextWhenThereIsOneUntrimmed) {
    // clang-format off
    const std::tuple<const char*, const char*, bool, const char*> rows[] = {
        // finalText, insertedText, finalTextUpdatedAt set, currentText
        {"",          "as typed",   false, "as typed"},
        {"edited",    "as typed",   true,  "edited"},
        {" ",         "as typed",   true,  " "},
        {"",          "as typed",   true,  "as typed"}, // recorded as corrected, text emptied
    };
    // clang-format on
    for (auto [finalText, inserted, updated, current] : rows) {
        // Two independent questions: currentText() looks only at whether finalText is empty,
        // wasCorrected() only at whether finalTextUpdatedAt is set. In the last row they part
        // ways: the dictation counts as corrected but shows the inserted text. A single space is
        // not empty and is shown as it is.
        Dictation d(Uuid::random(), someDay, "", "UTC");
        d.set(Dictation::finalText, std::string(finalText));
        d.set(Dictation::insertedText, std::string(inserted));
        if (updated) d.set(Dictation::finalTextUpdatedAt, someDay);
        EXPECT_EQ(d.currentText(), current);
        EXPECT_EQ(d.wasCorrected(), updated);
    }
}

TEST(SyncedSettings, UnknownStoredTextsReadAsTheDefaultsWithoutBeingRewritten) {
    SyncedSettings settings(Uuid::random(), someDay);
    // The stored text must match exactly: "Email" with a capital is unknown and reads as prose.
    // The getter leaves the field alone, so the unknown text survives until a setter replaces it.
    settings.set(SyncedSettings::toneProfileRawValue, std::string("Email"));
    settings.set(SyncedSettings::retentionRawValue, std::string(""));
    EXPECT_EQ(settings.toneProfile(), AppCategory::prose);
    EXPECT_EQ(settings.retention(), RetentionPreset::thirtyDays);
    EXPECT_EQ(settings.get(SyncedSettings::toneProfileRawValue), "Email");
    settings.setToneProfile(AppCategory::codeAndTerminal);
    settings.setRetention(RetentionPreset::statsOnly);
    EXPECT_EQ(settings.get(SyncedSettings::toneProfileRawValue), "codeAndTerminal");
    EXPECT_EQ(settings.get(SyncedSettings::retentionRawValue), "statsOnly");
}

TEST(DictionaryTerm, TheWrittenFormFollowsBothFields) {
    DictionaryTerm term(Uuid::random(), "kwil lot", "", someDay);
    EXPECT_EQ(term.writtenForm(), "kwil lot");
    // The replacement wins whenever it is not empty, and a space counts as not empty. Only the
    // empty text falls back to the term.
    term.set(DictionaryTerm::replacement, std::string(" "));
    EXPECT_EQ(term.writtenForm(), " ");
    term.set(DictionaryTerm::replacement, std::string(""));
    bool told = false;
    // The replacement is empty here, so writtenForm() has to read both fields, and a change to
    // either must be told. The first round changes the term, the second the replacement; had the
    // getter skipped one of them, its observer would stay silent.
    trackObservation([&] { return term.writtenForm(); }, [&] { told = true; });
    term.set(DictionaryTerm::term, std::string("Quillotte"));
    EXPECT_TRUE(told);
    told = false;
    trackObservation([&] { return term.writtenForm(); }, [&] { told = true; });
    term.set(DictionaryTerm::replacement, std::string("Quillotte"));
    EXPECT_TRUE(told);
}

TEST(CleanupRule, AnOwnRuleHasNoBuiltInKeyAtAll) {
    CleanupRule rule(Uuid::random(), "normalRules", "", "", true, 0, someDay);
    EXPECT_TRUE(rule.isOwnRule());
    // The key is compared with the empty text without trimming, so a single space already makes
    // the rule a built-in one. "normalRules" above is the subject and plays no part in this.
    rule.set(CleanupRule::builtInKey, std::string(" "));
    EXPECT_FALSE(rule.isOwnRule());
    rule.set(CleanupRule::builtInKey, std::string("normal.removeFillers"));
    EXPECT_FALSE(rule.isOwnRule());
}

TEST(CustomKind, RulesAreSplitAndJoinedOneToALine) {
    CustomKind kind(Uuid::random(), "Release notes", "", "", 0, someDay);
    // Reading trims the lines and drops blank ones: of the three pieces here, the empty one in the
    // middle disappears and the last loses its spaces and tab.
    kind.set(CustomKind::ruleLines, std::string("Use bullet points.\n\n  Name the version.\t"));
    EXPECT_THAT(kind.rules(), ElementsAre("Use bullet points.", "Name the version."));
    kind.set(CustomKind::ruleLines, std::string("One.\r\nTwo."));
    EXPECT_THAT(kind.rules(), ElementsAre("One.\r\nTwo.")); // CR LF is one character, not a line feed

    // Writing cleans up in the same way before joining, so the stored text holds no blank lines.
    kind.setRules({"  Keep it short.  ", "", "   ", "Say thanks."});
    EXPECT_EQ(kind.get(CustomKind::ruleLines), "Keep it short.\nSay thanks.");
    kind.setRules({});
    EXPECT_EQ(kind.get(CustomKind::ruleLines), "");
    // At most 12 rules are kept, counted after the blank ones are dropped. Of these 17 entries 15
    // remain, and the last one kept is "Rule 12."; counting the two blanks would end at "Rule 10."
    std::vector<std::string> many{"", " "};
    for (int i = 1; i <= 15; ++i) many.push_back("Rule " + std::to_string(i) + ".");
    kind.setRules(many);
    EXPECT_EQ(kind.rules().size(), 12u);
    EXPECT_EQ(kind.rules().back(), "Rule 12.");
}

TEST(CustomKind, TheMarkIsABorrowedKindOrALetter) {
    // "Email" is not the raw value "email", so no category is borrowed, and " m " is trimmed and
    // upper-cased to "M".
    CustomKind kind(Uuid::random(), "", "Email", " m ", 0, someDay);
    EXPECT_EQ(kind.markCategory(), std::nullopt);
    EXPECT_EQ(kind.normalizedInitialLetter(), "M");
    kind.setMarkCategory(AppCategory::email);
    EXPECT_EQ(kind.get(CustomKind::markCategoryRawValue), "email");
    // The key joins the raw category and the letter with a slash. Without a category the slash
    // stays, which gives "/M".
    EXPECT_EQ(kind.markKey(), "email/M");
    kind.setMarkCategory(std::nullopt);
    EXPECT_EQ(kind.markKey(), "/M");
    kind.set(CustomKind::initialLetter, std::string(""));
    // With no letter of its own the kind takes the first one of its trimmed name. It is a whole
    // character and not a byte: the accented letter takes two bytes in UTF-8.
    kind.set(CustomKind::name, std::string("  \u00e9t\u00e9"));
    EXPECT_EQ(kind.normalizedInitialLetter(), "\u00c9");
    kind.set(CustomKind::name, std::string("\u00dfe")); // sharp s upper-cases to two letters
    EXPECT_EQ(kind.normalizedInitialLetter(), "SS");
    kind.set(CustomKind::name, std::string(""));
    // With neither letter nor name a middle dot stands in, so the mark is not empty.
    EXPECT_EQ(kind.normalizedInitialLetter(), "\u00b7");
}

TEST(LearnedRule, StoredTextsReadAsTheLearningLogicsValues) {
    LearnedRule rule(Uuid::random(), "their", "there", someDay);
    // clang-format off
    const std::pair<const char*, CorrectionKind> kinds[] = {
        {"",                 CorrectionKind::recognitionFix},
        {"MeaningEdit",      CorrectionKind::recognitionFix},
        {"meaningEdit ",     CorrectionKind::recognitionFix},
        {"meaningEdit",      CorrectionKind::meaningEdit},
        {"casingOnly",       CorrectionKind::casingOnly},
    };
    // clang-format on
    for (auto [stored, read] : kinds) {
        // Case and a trailing space both count: "MeaningEdit" and "meaningEdit " are unknown and
        // read as recognitionFix, like the empty text.
        rule.set(LearnedRule::kindRawValue, std::string(stored));
        EXPECT_EQ(rule.kind(), read) << stored;
    }
    rule.set(LearnedRule::kindRawValue, std::string("garbage"));
    // Even an empty change writes back what was read. The fallback for "garbage" is thereby
    // stored, which the plain getter would not do.
    rule.modifyKind([](CorrectionKind&) {});
    EXPECT_EQ(rule.get(LearnedRule::kindRawValue), "recognitionFix");

    // An unknown state has no fallback and reads as nullopt, just like the empty text that
    // setState(std::nullopt) stores.
    rule.set(LearnedRule::stateRawValue, std::string("Active"));
    EXPECT_EQ(rule.state(), std::nullopt);
    rule.setState(LearnedRuleState::ignored);
    EXPECT_EQ(rule.get(LearnedRule::stateRawValue), "ignored");
    rule.setState(std::nullopt);
    EXPECT_EQ(rule.get(LearnedRule::stateRawValue), "");

    int announced = 0;
    Subscription s = rule.observe(LearnedRule::reversals, [&] { ++announced; });
    // The third number is the reversals, already 0 before the call, so the announcement counted
    // below comes from the write itself and not from a new value.
    rule.setEvidence(RuleEvidence{3, 2, 0});
    EXPECT_EQ(rule.evidence(), (RuleEvidence{3, 2, 0}));
    EXPECT_EQ(announced, 1); // written even though it did not change
    // recordingReversal() returns the changed evidence, so the result has to be assigned to e for
    // modifyEvidence to store it: reversals go from 0 to 1.
    rule.modifyEvidence([](RuleEvidence& e) { e = e.recordingReversal(); });
    EXPECT_EQ(rule.get(LearnedRule::reversals), 1);
}

TEST(DeviceKind, FreeDeviceNamesBecomeAKind) {
    // clang-format off
    const std::pair<const char*, const char*> names[] = {
        {"Office iPhone", "iPhone"}, {"IPHONE 15", "iPhone"}, {"Studio ipad", "iPad"}, {"iPhone and iPad", "iPhone"},
        {"MacBook Pro", "Mac"},      {"Living room", "Mac"},  {"mac", "Mac"},          {"iphone", "iPhone"},
        {"Mac", "Mac"},              {"iPad", "iPad"},        {"", ""},
    };
    // clang-format on
    for (auto [name, kind] : names) EXPECT_EQ(kindName(name), kind) << name;
    // Unlike the free names above, the names of the kinds themselves must match exactly, case
    // included.
    EXPECT_FALSE(isDeviceKindName(""));
    EXPECT_FALSE(isDeviceKindName("mac"));
    EXPECT_EQ(fromRawValue<DeviceKind>("iphone"), std::nullopt);
    EXPECT_EQ(fromRawValue<DeviceKind>("IPAD"), std::nullopt);
    EXPECT_EQ(rawValue(DeviceKind::mac), "Mac");
}

} // namespace
} // namespace quillotte
