/*
 * Checks the settings model against the store beneath it: which key and stored form each property
 * has, how odd stored values are read, and what an assignment writes. Values are read from the
 * store when the model is built, so a test puts them there first and then makes the model. To see
 * what a later launch would read, it builds a second model on the same store. Further tests cover
 * what is derived from the settings: the hotkey configuration, the trigger descriptor, the
 * insertion override table and the deny list. In-memory storage keeps the tests apart from one
 * another and from real preferences.
 */
#include "ZudavavozIze/Settings/AppSettings.h"

#include "DictationCore/Settings/EngineIdentifiers.h"
#include "Platform/Defaults/InMemoryUserDefaults.h"
#include "Platform/Defaults/UserDefaultsSettingsStorage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace quillotte {
namespace {

using V = SettingValue;

// One expected default. The function assigns the property's current value back to it, which lets a
// single loop handle properties of different types.
struct DefaultRow {
    const char* key;
    std::function<void(AppSettings&)> assignCurrent;
    SettingValue stored;
};

// Assigning a property its own value writes its stored form under its key, so
// one row checks the key and the default together.
#define ROW(property, key, stored) \
    DefaultRow { key, [](AppSettings& s) { s.property = s.property.get(); }, stored }

// clang-format off
const std::vector<DefaultRow>& defaultRows() {
    // Stored values are found by these keys, so a changed key leaves what was saved under the old
    // one unread. The rows give the stored form, not the property's type: enumerations appear as
    // their case names and the trigger chord as text. The table is built once, on the first call.
    static const std::vector<DefaultRow> rows{
        ROW(triggerKind,                  "trigger.kind",                           V::ofString("rightOptionHold")),
        ROW(triggerChord,                 "trigger.chord",                          V::ofString("control+option")),
        ROW(holdThresholdMilliseconds,    "trigger.holdThresholdMilliseconds",      V::ofInt(275)),
        ROW(tapToLock,                    "trigger.tapToLock",                      V::ofString("disabled")),
        ROW(lockedSessionCapMinutes,      "trigger.lockedSessionCapMinutes",        V::ofInt(20)),
        ROW(swallowsTriggerEvent,         "trigger.swallowsTriggerEvent",           V::ofBool(false)),
        ROW(showsWordsWhileSpeaking,      "dictating.showsWordsWhileSpeaking",      V::ofBool(false)),
        ROW(alwaysReady,                  "trigger.alwaysReady",                    V::ofBool(false)),
        ROW(showsWhatChanged,             "history.showsWhatChanged",               V::ofBool(false)),
        ROW(speechEngineIdentifier,       "engine.speech",                          V::ofString("apple.speech-transcriber")),
        ROW(cleanupEngineIdentifier,      "engine.cleanup",                         V::ofString("apple.on-device")),
        ROW(appleCleanupModel,            "engine.cleanup.appleModel",              V::ofString("apple.on-device")),
        ROW(appAwareTone,                 "cleanup.appAwareTone",                   V::ofBool(true)),
        ROW(defaultToneProfile,           "cleanup.toneProfile",                    V::ofString("prose")),
        ROW(defaultInsertionStrategy,     "insertion.defaultStrategy",              V::ofString("paste")),
        ROW(copyOnlyMode,                 "insertion.copyOnlyMode",                 V::ofBool(false)),
        ROW(insertionOverrides,           "insertion.overrides",                    V::ofString("")),
        ROW(denyListSeeded,               "insertion.denyListSeeded",               V::ofBool(false)),
        ROW(pasteRestoreDelayMilliseconds, "insertion.pasteRestoreDelayMilliseconds", V::ofInt(500)),
        ROW(pillAppearance,               "appearance.pillAppearance",              V::ofString("liquidGlass")),
        ROW(presentationMode,             "presentation.mode",                      V::ofString("menuBarPanel")),
        ROW(keepsMenuBarIconInDock,       "presentation.keepsMenuBarIcon",          V::ofBool(true)),
        ROW(duckOtherAudio,               "dictation.duckOtherAudio",               V::ofBool(true)),
        ROW(showsGuide,                   "guide.shown",                            V::ofBool(true)),
        ROW(hearsEachSentenceFirst,       "teach.hearFirst",                        V::ofBool(true)),
        ROW(showsVoicePreflight,          "teach.preflight",                        V::ofBool(true)),
        ROW(teachInvitation,              "teach.invitation",                       V::ofString(R"({"timesShown":0,"wasDismissed":false,"wasTaken":false})")),
        ROW(fixThisUses,                  "teach.fixThisUses",                      V::ofInt(0)),
        ROW(focusOnMyVoice,               "dictation.focusOnMyVoice",               V::ofBool(false)),
        ROW(soundsEnabled,                "sound.enabled",                          V::ofBool(true)),
        ROW(startCueEnabled,              "sound.cue.start",                        V::ofBool(true)),
        ROW(stopCueEnabled,               "sound.cue.stop",                         V::ofBool(true)),
        ROW(doneCueEnabled,               "sound.cue.done",                         V::ofBool(false)),
        ROW(errorCueEnabled,              "sound.cue.error",                        V::ofBool(true)),
        ROW(cueVolumePercent,             "sound.volumePercent",                    V::ofInt(40)),
        ROW(retentionPreset,              "history.retention",                      V::ofString("thirtyDays")),
        ROW(hasCompletedOnboarding,       "onboarding.completed",                   V::ofBool(false)),
        ROW(pendingSetupStepAfterRestart, "onboarding.pendingStepAfterRestart",     V::ofInt(0)),
        ROW(launchAtLogin,                "general.launchAtLogin",                  V::ofBool(false)),
        ROW(textSize,                     "appearance.textSize",                    V::ofString("system")),
        ROW(keepCorrectedAudio,           "history.keepCorrectedAudio",             V::ofBool(false)),
        ROW(learnFromMyEdits,             "history.learnFromMyEdits",               V::ofBool(true)),
        ROW(syncEnabled,                  "history.syncEnabled",                    V::ofBool(false)),
        ROW(typingBaselineWordsPerMinute, "insights.typingBaseline",                V::ofInt(40)),
        ROW(addsPunctuation,              "cleanup.addsPunctuation",                V::ofBool(true)),
        ROW(streakRemindersEnabled,       "insights.streakReminders",               V::ofBool(false)),
        ROW(editByVoiceEnabled,           "editByVoice.enabled",                    V::ofBool(true)),
        ROW(editByVoiceChord,             "editByVoice.chord",                      V::ofString("control+shift")),
        ROW(inputDeviceUID,               "voice.inputDeviceUID",                   V::ofString("")),
        ROW(lastSettingsPane,             "settings.lastPane",                      V::ofString("general")),
        ROW(isSidebarCollapsed,           "window.sidebarCollapsed",                V::ofBool(false)),
    };
    return rows;
}
// clang-format on
#undef ROW

TEST(AppSettings, EveryPropertyHasItsDefaultAndKeyOnAnEmptyStore) {
    const auto store = SettingsStore::inMemory();
    AppSettings settings(store);
    EXPECT_TRUE(store.storage()->allKeys().empty()) << "building the model writes nothing";
    for (const auto& row : defaultRows()) {
        SCOPED_TRACE(row.key);
        // The key must be absent just before the assignment. If it were there already, an earlier
        // row would have written it, and the comparison below would prove nothing about this
        // property.
        EXPECT_FALSE(store.storage()->value(row.key).has_value());
        row.assignCurrent(settings);
        EXPECT_EQ(store.storage()->value(row.key), row.stored);
    }
    // The goal is one property kept under two keys, so it does not fit the table and is checked by
    // hand.
    EXPECT_EQ(settings.dailyGoal.get(), DailyGoal::dictations(1));
    settings.dailyGoal = settings.dailyGoal.get();
    EXPECT_EQ(store.storage()->value("insights.goalKind"), V::ofString("dictations"));
    EXPECT_EQ(store.storage()->value("insights.goalTarget"), V::ofInt(1));
    // The total catches what the loop cannot: a shared key would make it smaller, and an
    // assignment that also wrote some other key would make it larger.
    EXPECT_EQ(store.storage()->allKeys().size(), defaultRows().size() + 2) << "one key per property, two for the goal";
    // Read back by a new model, the stored defaults give the same values.
    AppSettings again(store);
    EXPECT_EQ(again.holdThresholdMilliseconds.get(), 275);
    EXPECT_EQ(again.teachInvitation.get(), TeachInvitationState{});
}

TEST(AppSettings, HoldThresholdIs275OnlyWhenNothingIsStored) {
    struct Case {
        std::optional<SettingValue> stored;
        std::int64_t expected;
    };
    // There are two fallbacks. With nothing stored the value is 275, but a stored value of the
    // wrong type, such as the text "0.3" or a boolean, gives 250. A floating-point number counts
    // as a number and loses its fraction, so 300.7 becomes 300. A low value such as 20 is kept as
    // it is; the floor belongs to the hotkey configuration.
    const Case cases[] = {
        {std::nullopt, 275},
        {V::ofString("0.3"), 250},
        {V::ofBool(true), 250},
        {V::ofDouble(300.7), 300},
        {V::ofInt(20), 20},
    };
    for (const auto& c : cases) {
        const auto store = SettingsStore::inMemory();
        // The first case passes an empty optional, which leaves the key unset.
        store.storage()->setValue(c.stored, "trigger.holdThresholdMilliseconds");
        AppSettings settings(store);
        EXPECT_EQ(settings.holdThresholdMilliseconds.get(), c.expected) << (c.stored ? describe(*c.stored) : "nothing");
    }
}

TEST(AppSettings, LegacyEngineIdentifiersAreReadAsCurrentOnesAndNotRewritten) {
    // The old names are translated while reading, and the store keeps them until the property is
    // assigned. Merely building the model must not change saved settings.
    const auto store = SettingsStore::inMemory({
        {"engine.speech", V::ofString("coreai")},
        {"engine.cleanup", V::ofString("ollama")},
    });
    AppSettings settings(store);
    EXPECT_EQ(settings.speechEngineIdentifier.get(), whisperEngineIdentifier);
    EXPECT_EQ(settings.cleanupEngineIdentifier.get(), "apple.on-device");
    EXPECT_EQ(store.storage()->value("engine.speech"), V::ofString("coreai"));
    EXPECT_EQ(store.storage()->value("engine.cleanup"), V::ofString("ollama"));

    // An assignment writes the current name over the old one, and does so for the assigned
    // property.
    settings.speechEngineIdentifier = std::string(appleDictationTranscriberIdentifier);
    EXPECT_EQ(store.storage()->value("engine.speech"), V::ofString("apple.dictation-transcriber"));

    // The translation matches exact names: "ollama" is replaced, while "Ollama" passes through as
    // an unknown identifier and is not turned into the default.
    const auto other = SettingsStore::inMemory({{"engine.cleanup", V::ofString("Ollama")}});
    EXPECT_EQ(AppSettings(other).cleanupEngineIdentifier.get(), "Ollama");
}

TEST(AppSettings, EnumerationsReadOnlyTheirExactCaseNames) {
    struct Case {
        const char* stored;
        TriggerKind expected;
    };
    // A name that differs only in case counts as unknown and gives the default, so "Chord" reads
    // as rightOptionHold and not as chord.
    const Case cases[] = {{"Chord", TriggerKind::rightOptionHold}, {"maybe", TriggerKind::rightOptionHold},
                          {"chord", TriggerKind::chord}, {"fnHold", TriggerKind::fnHold}};
    for (const auto& c : cases) {
        const auto store = SettingsStore::inMemory({{"trigger.kind", V::ofString(c.stored)}});
        EXPECT_EQ(AppSettings(store).triggerKind.get(), c.expected) << c.stored;
    }
    // The first two values are unusable, one through its capital letter and one by being a number,
    // and fall back to their defaults. The last two are exact names and are taken, so one bad
    // value does not spoil the others.
    const auto store = SettingsStore::inMemory({
        {"presentation.mode", V::ofString("DockWindow")},
        {"appearance.pillAppearance", V::ofInt(1)},
        {"trigger.tapToLock", V::ofString("doubleTap")},
        {"insertion.defaultStrategy", V::ofString("typedUnicode")},
    });
    AppSettings settings(store);
    EXPECT_EQ(settings.presentationMode.get(), AppPresentationMode::menuBarPanel);
    EXPECT_EQ(settings.pillAppearance.get(), PillAppearance::liquidGlass);
    EXPECT_EQ(settings.tapToLock.get(), TapToLockMode::doubleTap);
    EXPECT_EQ(settings.defaultInsertionStrategy.get(), InsertionStrategy::typedUnicode);
    settings.presentationMode = AppPresentationMode::dockWindow;
    EXPECT_EQ(store.storage()->value("presentation.mode"), V::ofString("dockWindow"));
}

TEST(AppSettings, AssignmentAlwaysWritesButNotifiesOnlyOnAChange) {
    const auto store = SettingsStore::inMemory();
    AppSettings settings(store);
    std::vector<bool> told;
    // The subscription is kept in a named object so that it lives through all the assignments
    // below.
    const auto subscription = settings.soundsEnabled.subscribe([&told](const bool& v) { told.push_back(v); });

    // True is already the default, so nothing changes and the subscriber stays silent, yet the key
    // is written. From then on the value is stored explicitly and no longer rests on the default.
    settings.soundsEnabled = true;
    EXPECT_EQ(store.storage()->value("sound.enabled"), V::ofBool(true));
    EXPECT_TRUE(told.empty());

    settings.soundsEnabled = false;
    EXPECT_EQ(store.storage()->value("sound.enabled"), V::ofBool(false));
    EXPECT_EQ(told, std::vector<bool>{false});

    // Nothing is validated or clamped on assignment.
    settings.lockedSessionCapMinutes = 0;
    // 250 is stored as given, though it is a percentage. Code that uses these values has to bring
    // them into range itself, as the hotkey configuration does for the hold threshold.
    settings.cueVolumePercent = 250;
    EXPECT_EQ(store.storage()->value("trigger.lockedSessionCapMinutes"), V::ofInt(0));
    EXPECT_EQ(store.storage()->value("sound.volumePercent"), V::ofInt(250));

    // The model never reloads: another writer's value reaches no property.
    store.storage()->setValue(V::ofBool(true), "sound.enabled");
    // The property still holds the false assigned above, although the store now says true. A
    // change made behind the model is seen by the next model built on the store.
    EXPECT_FALSE(settings.soundsEnabled.get());
}

TEST(AppSettings, DailyGoalKeepsWhatWasAssignedButStoresTheRaisedTarget) {
    // "Words" is not an exact kind name, so the goal starts as the default of one dictation.
    const auto store = SettingsStore::inMemory({{"insights.goalKind", V::ofString("Words")}});
    AppSettings settings(store);
    EXPECT_EQ(settings.dailyGoal.get(), DailyGoal::dictations(1));
    settings.dailyGoal = DailyGoal::words(0);
    // The property and the store part here on purpose of the check: the model goes on answering
    // words(0), while the stored target is raised to 1. A model built later reads the 1.
    EXPECT_EQ(settings.dailyGoal.get(), DailyGoal::words(0));
    EXPECT_EQ(store.storage()->value("insights.goalKind"), V::ofString("words"));
    EXPECT_EQ(store.storage()->value("insights.goalTarget"), V::ofInt(1));
    EXPECT_EQ(AppSettings(store).dailyGoal.get(), DailyGoal::words(1)) << "the next launch";
}

TEST(AppSettings, TrackedReadsHearOfTheNextChangeOnce) {
    AppSettings settings(SettingsStore::inMemory());
    int fired = 0;
    // The first function runs at once, and the properties it reads are the ones watched. The
    // second is called when one of them changes.
    const auto configuration = trackObservation([&] { return settings.hotkeyConfiguration(); }, [&] { ++fired; });
    EXPECT_EQ(configuration.holdThreshold, milliseconds(275));
    settings.triggerChord = "control+shift"; // not read by the configuration
    EXPECT_EQ(fired, 0);
    // Both properties are read by the configuration, but the count ends at 1: the first change
    // uses up the tracking. Code that wants to hear of later changes has to track again.
    settings.tapToLock = TapToLockMode::doubleTap;
    settings.holdThresholdMilliseconds = 300;
    EXPECT_EQ(fired, 1);
}

TEST(AppSettings, HotkeyConfigurationRaisesTheHoldThresholdTo50Milliseconds) {
    struct Case {
        std::int64_t stored;
        Duration expected;
    };
    // The threshold is the larger of 50 and the stored number: 49 gives 50, 51 stays 51, and zero
    // and negative numbers also give 50.
    const Case cases[] = {{0, milliseconds(50)},  {-10, milliseconds(50)},  {49, milliseconds(50)},
                          {50, milliseconds(50)}, {51, milliseconds(51)},   {275, milliseconds(275)}};
    AppSettings settings(SettingsStore::inMemory());
    for (const auto& c : cases) {
        // One model serves all the cases, so the configuration must be worked out from the current
        // property on each call and not remembered from an earlier one.
        settings.holdThresholdMilliseconds = c.stored;
        const auto configuration = settings.hotkeyConfiguration();
        EXPECT_EQ(configuration.holdThreshold, c.expected) << c.stored;
        EXPECT_EQ(configuration.otherKeyCancelWindow, seconds(1));
        EXPECT_EQ(configuration.doubleTapWindow, milliseconds(400));
    }
    EXPECT_EQ(settings.store().storage()->value("trigger.holdThresholdMilliseconds"), V::ofInt(275))
        << "the floor is not written back";
    settings.tapToLock = TapToLockMode::doubleTap;
    EXPECT_EQ(settings.hotkeyConfiguration().tapToLock, TapToLockMode::doubleTap);
}

TEST(AppSettings, InsertionOverrideTableIsLenientOnRead) {
    using Table = AppSettings::InsertionOverrideTable;
    using S = InsertionStrategy;
    // Entries are parted by semicolons, and empty ones are skipped. Leading equals signs are
    // passed over, the name runs to the next one, and all that follows is the strategy. So
    // "==com.a.App=paste" is read, while "com.a.App==paste" leaves "=paste", which names no
    // strategy. Spaces and tabs around the parts are trimmed but a line break is not, so "paste\n"
    // fails. A later entry for the same application wins, and a bad entry is dropped without
    // harming its neighbours.
    struct Case {
        const char* text;
        Table expected;
    };
    // clang-format off
    const Case cases[] = {
        {"",                                        {}},
        {" com.a.App = copyOnly ;;com.b.App=paste;", {{"com.a.App", S::copyOnly}, {"com.b.App", S::paste}}},
        {"com.a.App=paste;com.a.App=typedUnicode",  {{"com.a.App", S::typedUnicode}}},
        {"com.a.App=Paste",                         {}},
        {"=paste",                                  {}},
        {"com.a.App=",                              {}},
        {"com.a.App",                               {}},
        {"com.a.App==paste",                        {}},
        {"==com.a.App=paste",                       {{"com.a.App", S::paste}}},
        {"\tcom.a.App\t=\tappleScript",             {{"com.a.App", S::appleScript}}},
        {"com.a.App=paste\n",                       {}},
        {"junk;com.b.App=paste;com.a.App=copyOnly", {{"com.a.App", S::copyOnly}, {"com.b.App", S::paste}}},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(AppSettings::insertionOverrideTable(c.text), c.expected) << c.text;

    // Writing is strict where reading is lenient: entries are ordered by application, without
    // spaces or a closing semicolon, so equal tables give equal text.
    EXPECT_EQ(AppSettings::insertionOverrideText({{"com.b.App", S::paste}, {"com.a.App", S::copyOnly}}),
              "com.a.App=copyOnly;com.b.App=paste");
    EXPECT_EQ(AppSettings::insertionOverrideText({}), "");
}

} // namespace
} // namespace quillotte

namespace quillotte {
namespace {

TEST(AppSettings, DenyListSwitchEditsTheOverrideTable) {
    const std::string listed = "com.1password.1password";
    AppSettings settings(SettingsStore::inMemory());
    // The override table is still empty, so this answer comes from the built-in list.
    ASSERT_TRUE(settings.isDenyListed(listed));

    settings.defaultInsertionStrategy = InsertionStrategy::typedUnicode;
    // Switching a listed application off has to store an entry, as the built-in list would
    // otherwise still apply. The entry carries the default strategy of that moment, which is why
    // typedUnicode is set first.
    settings.setInsertionOverride(false, listed);
    EXPECT_EQ(settings.insertionOverrides.get(), listed + "=typedUnicode");
    EXPECT_FALSE(settings.isDenyListed(listed));
    EXPECT_EQ(settings.store().storage()->value("insertion.overrides"), SettingValue::ofString(listed + "=typedUnicode"));

    // Switching it on again removes the entry and lets the built-in list decide, so the text
    // returns to empty.
    settings.setInsertionOverride(true, listed);
    EXPECT_EQ(settings.insertionOverrides.get(), "");
    EXPECT_TRUE(settings.isDenyListed(listed));

    // An application off the built-in list is never deny-listed here.
    settings.insertionOverrides = "com.example.Editor=paste";
    EXPECT_FALSE(settings.isDenyListed("com.example.Editor"));
    EXPECT_FALSE(settings.isDenyListed("com.example.Other"));
}

TEST(AppSettings, DenyListSwitchRewritesTheTableInOrder) {
    AppSettings settings(SettingsStore::inMemory());
    settings.insertionOverrides = "junk;com.b.App=paste;com.a.App=copyOnly";
    // This application has no entry and gets none, yet the whole table is parsed and written anew.
    // The unreadable "junk" disappears and the two remaining entries change places, so a switch
    // for one application can alter the text of others.
    settings.setInsertionOverride(true, "com.c.App");
    EXPECT_EQ(settings.insertionOverrides.get(), "com.a.App=copyOnly;com.b.App=paste");
}

} // namespace
} // namespace quillotte

namespace quillotte {
namespace {

TEST(AppSettings, KeysThatBeginWithThePrefixCarryItTwiceInTheUserDefaults) {
    auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    // The storage puts its prefix before the key without looking at what the key begins with.
    // "dictation.duckOtherAudio" therefore becomes "dictation.dictation.duckOtherAudio", and
    // "sound.enabled" gets the prefix once. Dropping the repetition would leave values already
    // saved under the doubled names unread.
    AppSettings settings(SettingsStore(std::make_shared<platform::UserDefaultsSettingsStorage>(defaults, "dictation.")));
    settings.duckOtherAudio = false;
    settings.focusOnMyVoice = true;
    settings.soundsEnabled = true;
    EXPECT_EQ(defaults->allKeys(), (std::vector<std::string>{"dictation.dictation.duckOtherAudio",
                                                             "dictation.dictation.focusOnMyVoice",
                                                             "dictation.sound.enabled"}));
    EXPECT_EQ(defaults->value("dictation.dictation.duckOtherAudio"), platform::DefaultsValue(false));
}

TEST(AppSettings, TriggerDescriptorFollowsTheKindAndTheChord) {
    struct Case {
        const char* kind;
        const char* chord;
        std::string expectedName;
    };
    // clang-format off
    const Case cases[] = {
        {nullptr,           nullptr,         TriggerDescriptor::rightOptionHold().name},
        {"fnHold",          "ctrl+shift",    TriggerDescriptor::fnHold().name},
        {"rightOptionHold", "ctrl+shift",    TriggerDescriptor::rightOptionHold().name},
        {"chord",           "shift",         TriggerDescriptor::controlOptionChord().name},
        {"chord",           "control+hyper", TriggerDescriptor::controlOptionChord().name},
        {"chord",           "Ctrl + Shift",  "ctrl+shift"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // A null stands for a key that is not stored at all, which is a different case from an
        // empty text, so such keys are left out of the map.
        InMemorySettingsStorage::Values stored;
        if (c.kind) stored.emplace("trigger.kind", V::ofString(c.kind));
        if (c.chord) stored.emplace("trigger.chord", V::ofString(c.chord));
        const auto store = SettingsStore::inMemory(stored);
        EXPECT_EQ(AppSettings(store).triggerDescriptor().name, c.expectedName) << (c.kind ? c.kind : "(none)");
    }
}

} // namespace
} // namespace quillotte
