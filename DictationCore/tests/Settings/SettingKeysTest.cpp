/*
 * Checks the settings catalogue: the stored name of each key, its default, and how stored strings
 * become typed values. A table pairs keys of seven value types with their expected name and
 * default, and one loop reads them all through an empty in-memory store. Further tests seed a
 * store with strings to show when a key falls back on its default and that mapping a legacy engine
 * identifier leaves the storage untouched. The last test covers what is derived from a retention
 * preset.
 */
#include "DictationCore/Settings/EngineIdentifiers.h"
#include "DictationCore/Settings/SettingKeys.h"
#include "DictationCore/Settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>

namespace quillotte {
namespace {

using AnyDefault = std::variant<bool, std::int64_t, double, std::string, RetentionPreset, TextSizePreference, AppCategory>;

// Holds a key of one of seven value types in a common shape, so that a single loop can check them
// all. Each constructor sets exactly one of the pointers, and keyName and read depend on that. The
// row stores the key's address and not a copy, so the key has to outlive the row.
struct CatalogueRow {
    const SettingKey<bool>* boolKey = nullptr;
    const SettingKey<std::int64_t>* intKey = nullptr;
    const SettingKey<double>* doubleKey = nullptr;
    const SettingKey<std::string>* stringKey = nullptr;
    const SettingKey<RetentionPreset>* retentionKey = nullptr;
    const SettingKey<TextSizePreference>* textSizeKey = nullptr;
    const SettingKey<AppCategory>* categoryKey = nullptr;
    std::string name;
    // Two variants are equal only if they hold the same alternative, so this fixes the type of the
    // default as well as its value.
    AnyDefault expected;

    // In each constructor d already has the key's own value type, so the variant takes the
    // matching alternative without a conversion.
    CatalogueRow(const SettingKey<bool>& k, std::string n, bool d) : boolKey(&k), name(std::move(n)), expected(d) {}
    CatalogueRow(const SettingKey<std::int64_t>& k, std::string n, std::int64_t d)
        : intKey(&k), name(std::move(n)), expected(d) {}
    CatalogueRow(const SettingKey<double>& k, std::string n, double d) : doubleKey(&k), name(std::move(n)), expected(d) {}
    CatalogueRow(const SettingKey<std::string>& k, std::string n, std::string d)
        : stringKey(&k), name(std::move(n)), expected(std::move(d)) {}
    CatalogueRow(const SettingKey<RetentionPreset>& k, std::string n, RetentionPreset d)
        : retentionKey(&k), name(std::move(n)), expected(d) {}
    CatalogueRow(const SettingKey<TextSizePreference>& k, std::string n, TextSizePreference d)
        : textSizeKey(&k), name(std::move(n)), expected(d) {}
    CatalogueRow(const SettingKey<AppCategory>& k, std::string n, AppCategory d)
        : categoryKey(&k), name(std::move(n)), expected(d) {}

    // Looks for the one pointer that is set. The last return dereferences categoryKey untested, so
    // a row for a further value type needs its own branch here and in read, or a null pointer
    // would be dereferenced.
    std::string keyName() const {
        if (boolKey) return boolKey->name;
        if (intKey) return intKey->name;
        if (doubleKey) return doubleKey->name;
        if (stringKey) return stringKey->name;
        if (retentionKey) return retentionKey->name;
        if (textSizeKey) return textSizeKey->name;
        return categoryKey->name;
    }
    // Reads with the key's own type and wraps the result in the same variant as expected, so one
    // comparison covers type and value.
    AnyDefault read(const SettingsStore& store) const {
        if (boolKey) return store.value(*boolKey);
        if (intKey) return store.value(*intKey);
        if (doubleKey) return store.value(*doubleKey);
        if (stringKey) return store.value(*stringKey);
        if (retentionKey) return store.value(*retentionKey);
        if (textSizeKey) return store.value(*textSizeKey);
        return store.value(*categoryKey);
    }
};

using K = SettingKeys;
using I = std::int64_t;

// The whole catalogue in its declared order, as a fresh installation reads it.
// clang-format off
const std::vector<CatalogueRow>& catalogue() {
    // Built on the first call and shared by later ones. The value types of goalKind and
    // teachInvitation are not among the alternatives of AnyDefault, so the first test checks those
    // two keys on their own.
    static const std::vector<CatalogueRow> rows{
        {K::triggerKeyCode,            "trigger.keyCode",                   I{63}},
        {K::editSelectionModifier,     "trigger.editSelectionModifier",     std::string("shift")},
        {K::holdThresholdMilliseconds, "trigger.holdThresholdMilliseconds", I{250}},
        {K::alwaysReady,               "trigger.alwaysReady",               false},
        {K::speechEngine,              "engine.speech",                     std::string("apple.speech-transcriber")},
        {K::cleanupEngine,             "engine.cleanup",                    std::string("apple.on-device")},
        {K::cleanupAppleModel,         "engine.cleanup.appleModel",         std::string("apple.on-device")},
        {K::cloudEngine,               "engine.cloud",                      std::string()},
        {K::toneProfile,               "cleanup.toneProfile",               AppCategory::prose},
        {K::appAwareTone,              "cleanup.appAwareTone",              true},
        {K::addsPunctuation,           "cleanup.addsPunctuation",           true},
        {K::showsWordsWhileSpeaking,   "dictating.showsWordsWhileSpeaking", false},
        {K::soundEnabled,              "sound.enabled",                     true},
        {K::startSound,                "sound.start",                       std::string("Tink")},
        {K::stopSound,                 "sound.stop",                        std::string("Pop")},
        {K::historyRetention,          "history.retention",                 RetentionPreset::thirtyDays},
        {K::keepCorrectedAudio,        "history.keepCorrectedAudio",        false},
        {K::learnFromMyEdits,          "history.learnFromMyEdits",          true},
        {K::syncEnabled,               "history.syncEnabled",               false},
        {K::showsWhatChanged,          "history.showsWhatChanged",          false},
        {K::lastSyncedAt,              "history.lastSyncedAt",              0.0},
        {K::typingBaseline,            "insights.typingBaseline",           I{40}},
        {K::textSize,                  "appearance.textSize",               TextSizePreference::system},
        {K::onboardingCompleted,       "onboarding.completed",              false},
        {K::guideShown,                "guide.shown",                       true},
        {K::teachHearFirst,            "teach.hearFirst",                   true},
        {K::teachPreflight,            "teach.preflight",                   true},
        {K::teachFixThisUses,          "teach.fixThisUses",                 I{0}},
        {K::goalTarget,                "insights.goalTarget",               I{1}},
        {K::streakReminders,           "insights.streakReminders",          false},
        {K::celebratedMilestones,      "insights.celebratedMilestones",     std::string()},
    };
    return rows;
}
// clang-format on

TEST(SettingKeys, EveryKeyReadsItsDefaultFromAnEmptyStore) {
    // With nothing stored, each read has to fall back on the key's own default.
    const auto store = SettingsStore::inMemory();
    std::set<std::string> names;
    for (const auto& row : catalogue()) {
        SCOPED_TRACE(row.name);
        // The key's name is what its value is stored under. Changing it would leave values that
        // are already stored unread, so the table repeats each name as a literal.
        EXPECT_EQ(row.keyName(), row.name);
        EXPECT_EQ(row.read(store), row.expected);
        // insert gives false in second when the name is already in the set, so two rows that share
        // a stored name fail here.
        EXPECT_TRUE(names.insert(row.name).second) << "each name once";
    }
    EXPECT_EQ(K::teachInvitation.name, "teach.invitation");
    EXPECT_EQ(K::goalKind.name, "insights.goalKind");
    EXPECT_EQ(store.value(K::goalKind), DailyGoal::Kind::dictations);
    // The goal is put together from two keys: the default kind, dictations, and the default
    // target, 1.
    EXPECT_EQ(store.dailyGoal(), DailyGoal::dictations(1));
    EXPECT_EQ(store.value(K::teachInvitation), (TeachInvitationState{0, std::nullopt, false, false}));
    // Has to come after the reads above, so that a read which stored its default would be noticed.
    EXPECT_TRUE(store.storage()->allKeys().empty()) << "reading writes nothing";
}

// An enumeration setting accepts only the exact stored string. "Extra large" is a title, and
// "Email" and "Words" are capitalised, so those three keys give their defaults; "statsOnly"
// matches and is read.
TEST(SettingKeys, EnumerationKeysFallBackOnTitlesAndWrongCase) {
    const auto store = SettingsStore::inMemory({
        {"appearance.textSize", SettingValue::ofString("Extra large")},
        {"history.retention", SettingValue::ofString("statsOnly")},
        {"cleanup.toneProfile", SettingValue::ofString("Email")},
        {"insights.goalKind", SettingValue::ofString("Words")},
    });
    EXPECT_EQ(store.value(K::goalKind), DailyGoal::Kind::dictations);
    EXPECT_EQ(store.value(K::textSize), TextSizePreference::system);
    EXPECT_EQ(store.value(K::historyRetention), RetentionPreset::statsOnly);
    // No day count does not mean that text is kept: statsOnly and forever both have none, yet only
    // forever keeps the text.
    EXPECT_EQ(days(RetentionPreset::statsOnly), std::nullopt);
    EXPECT_FALSE(keepsText(RetentionPreset::statsOnly));
    EXPECT_EQ(store.value(K::toneProfile), AppCategory::prose);
}

// Only an exact legacy identifier is replaced: "ollama" becomes "apple.on-device", while "Ollama",
// the current "rule-based" and an empty string come back as they were given.
TEST(SettingKeys, LegacyEngineIdentifiersAreMappedOnReadOnly) {
    EXPECT_EQ(K::migratedCleanupEngine("ollama"), "apple.on-device");
    EXPECT_EQ(K::migratedCleanupEngine("Ollama"), "Ollama");
    EXPECT_EQ(K::migratedCleanupEngine("rule-based"), "rule-based");
    EXPECT_EQ(K::migratedSpeechEngine("coreai"), whisperEngineIdentifier);
    EXPECT_EQ(K::migratedSpeechEngine("CoreAI"), "CoreAI");
    EXPECT_EQ(K::migratedSpeechEngine(""), "");

    const auto store = SettingsStore::inMemory({{"engine.speech", SettingValue::ofString("coreai")}});
    EXPECT_EQ(K::migratedSpeechEngine(store.value(K::speechEngine)), whisperEngineIdentifier);
    // The mapped identifier is not written back, so the storage still holds "coreai" after the
    // read and the mapping is needed again on the next one.
    EXPECT_EQ(store.storage()->value("engine.speech"), SettingValue::ofString("coreai"));
}

// Only the three timed presets have a day count. The two flags tell the others apart: off keeps
// neither text nor history, forever keeps both, and statsOnly keeps history without text.
TEST(RetentionPreset, TextsAndDerivedValues) {
    struct Row {
        RetentionPreset preset;
        const char* title;
        std::optional<std::int64_t> days;
        bool keepsText;
        bool keepsHistory;
    };
    // clang-format off
    const Row rows[] = {
        {RetentionPreset::off,        "Keep nothing",    std::nullopt, false, false},
        {RetentionPreset::sevenDays,  "7 days",          7,            true,  true},
        {RetentionPreset::thirtyDays, "30 days",         30,           true,  true},
        {RetentionPreset::ninetyDays, "90 days",         90,           true,  true},
        {RetentionPreset::forever,    "Forever",         std::nullopt, true,  true},
        {RetentionPreset::statsOnly,  "Statistics only", std::nullopt, false, true},
    };
    // clang-format on
    ASSERT_EQ(allCases<RetentionPreset>().size(), std::size(rows));
    // The rows must follow the order of allCases, as both are read with the same index. The size
    // assertion above stops the test before an index could run past the shorter one.
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(caseName(row.preset));
        EXPECT_EQ(allCases<RetentionPreset>()[i], row.preset);
        EXPECT_EQ(title(row.preset), row.title);
        EXPECT_EQ(days(row.preset), row.days);
        EXPECT_EQ(keepsText(row.preset), row.keepsText);
        EXPECT_EQ(keepsHistory(row.preset), row.keepsHistory);
        EXPECT_FALSE(detailText(row.preset).empty());
    }
    EXPECT_EQ(detailText(RetentionPreset::off),
              "History is deleted as soon as the text is inserted. Fix this stops working.");
    // This is the title for display, the same text that the enumeration test above shows is not
    // accepted as a stored value.
    EXPECT_EQ(title(TextSizePreference::extraLarge), "Extra large");
}

} // namespace
} // namespace quillotte
