/*
 * Follows settings from the typed SettingsStore through UserDefaultsSettingsStorage, which puts a
 * prefix before each name, down to a defaults store. One fixture uses the in-memory store, so a
 * test can look at the raw entries or make writes fail; the other uses a real JSON file that is
 * opened again to see what lasted. The final test goes through userDefaultsSettingsStore, which
 * finds its folder from the QUILLOTTE_HOME environment variable. Log captures have to start before
 * the action whose messages they check.
 */
#include "Platform/Defaults/UserDefaultsSettingsStorage.h"

#include "DictationCore/Settings/SettingKeys.h"
#include "Platform/Defaults/InMemoryUserDefaults.h"
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/tests/Defaults/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace quillotte::platform {
namespace {

using ::testing::HasSubstr;
using V = SettingValue;

// All three layers share one set of entries: a test can write through store or storage and look in
// defaults, or plant a raw entry in defaults and read it from above. Each member is built from the
// one before it, so their order matters.
struct OverFake : ::testing::Test {
    std::shared_ptr<InMemoryUserDefaults> defaults = std::make_shared<InMemoryUserDefaults>();
    std::shared_ptr<UserDefaultsSettingsStorage> storage =
        std::make_shared<UserDefaultsSettingsStorage>(defaults, "dictation.");
    SettingsStore store{storage};
};

TEST_F(OverFake, NamesCarryThePrefixAndEachKindStaysItsOwn) {
    // The typed key turns the enum into its text, so the raw entry is the string thirtyDays under
    // the prefixed name.
    store.setValue(RetentionPreset::thirtyDays, SettingKeys::historyRetention);
    EXPECT_EQ(defaults->value("dictation.history.retention"), DefaultsValue(std::string("thirtyDays")));
    storage->setValue(V::ofBool(true), "sound.enabled");
    storage->setValue(V::ofInt(-7), "a.int");
    storage->setValue(V::ofDouble(2.5), "a.double");
    EXPECT_EQ(defaults->value("dictation.sound.enabled"), DefaultsValue(true));
    EXPECT_EQ(defaults->value("dictation.a.int"), DefaultsValue(std::int64_t{-7}));
    EXPECT_EQ(storage->value("a.double"), V::ofDouble(2.5));
    EXPECT_EQ(storage->value("history.retention"), V::ofString("thirtyDays"));

    // An integer written by hand under a Boolean key reads as the key's default.
    ASSERT_TRUE(defaults->setValue("dictation.cleanup.appAwareTone", DefaultsValue(std::int64_t{0})));
    // If the integer 0 were converted, it would read as false; true shows that the key's default
    // was used instead.
    EXPECT_TRUE(store.value(SettingKeys::appAwareTone));

    // Setting nullopt removes the entry. The default is also thirtyDays, the value stored earlier,
    // so the last expectation alone could not tell a removed entry from a kept one; the two checks
    // before it do.
    storage->setValue(std::nullopt, "history.retention");
    EXPECT_FALSE(defaults->value("dictation.history.retention").has_value());
    EXPECT_FALSE(store.hasStoredValue(SettingKeys::historyRetention));
    EXPECT_EQ(store.value(SettingKeys::historyRetention), RetentionPreset::thirtyDays);
}

TEST_F(OverFake, ListsOnlyPrefixedNamesWithoutThePrefix) {
    ASSERT_TRUE(defaults->setValue("dictation.sound.enabled", DefaultsValue(true)));
    ASSERT_TRUE(defaults->setValue("dictation.cleanup.appAwareTone", DefaultsValue(false)));
    ASSERT_TRUE(defaults->setValue("migration.deviceKind.v1", DefaultsValue(true)));
    // This name differs from the prefix just at its tenth character, X instead of the dot, so the
    // whole prefix has to match, dot included.
    ASSERT_TRUE(defaults->setValue("dictationXsound", DefaultsValue(true)));
    EXPECT_EQ(storage->allKeys(), (std::vector<std::string>{"cleanup.appAwareTone", "sound.enabled"}));
    // The prefix is put before whatever name is given, so dots at the front do not lead out to the
    // unprefixed entry.
    EXPECT_FALSE(storage->value("..migration.deviceKind.v1").has_value());
}

TEST_F(OverFake, ARefusedChangeIsLoggedAndChangesNothing) {
    storage->setValue(V::ofInt(3), "insights.goalTarget");
    // Started after the first write, which succeeds. The two messages counted below come from the
    // refused change and the refused removal.
    ScopedLogCapture capture;
    defaults->setFailsWrites(true);
    storage->setValue(V::ofInt(9), "insights.goalTarget");
    storage->setValue(std::nullopt, "insights.goalTarget");
    EXPECT_EQ(storage->value("insights.goalTarget"), V::ofInt(3));
    const auto messages = capture->messages("Settings");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_THAT(messages[0], HasSubstr("could not store the setting dictation.insights.goalTarget, code 1"));

    defaults->setFailsWrites(false);
    // Writes work again here, so this refusal comes from the invalid UTF-8 byte and brings the
    // count from 2 to 3.
    storage->setValue(V::ofString("caf\xff"), "bad.text");
    EXPECT_FALSE(storage->value("bad.text").has_value());
    EXPECT_EQ(capture->messages("Settings").size(), 3u);
}

// The config folder is not created here, so a test that starts with openStore also relies on the
// store making the missing parent directory. The file member is built from folder and must stay
// after it.
struct OverFile : ::testing::Test {
    TemporaryFolder folder;
    std::filesystem::path file = folder.path() / "config" / "defaults.json";

    // Opens the file again on each call, which lets a test check what was written by an earlier
    // store.
    SettingsStore openStore() {
        return SettingsStore(std::make_shared<UserDefaultsSettingsStorage>(JsonFileUserDefaults::open(file), "dictation."));
    }
    // The parent directory must exist when this is called, because directory_iterator throws if it
    // cannot open it.
    std::vector<std::filesystem::path> movedAside() const {
        std::vector<std::filesystem::path> out;
        for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
            if (entry.path().filename().string().starts_with("defaults.json.corrupt-")) out.push_back(entry.path());
        return out;
    }
};

TEST_F(OverFile, EveryKindSurvivesReopeningTheFile) {
    // The values are ones a JSON round trip could blur: 1 beside true, 3.0 that could return as an
    // integer, 0.1 that needs enough digits, the text "5" that looks like a number, and the
    // smallest 64-bit integer.
    const std::vector<std::pair<std::string, SettingValue>> values{
        {"bool", V::ofBool(true)},
        {"int", V::ofInt(std::numeric_limits<std::int64_t>::min())},
        {"int.one", V::ofInt(1)},
        {"double.whole", V::ofDouble(3.0)},
        {"double.tenth", V::ofDouble(0.1)},
        {"string.digit", V::ofString("5")},
        {"string.text", V::ofString("caf\xc3\xa9 \"quoted\"\n")},
        {"string.empty", V::ofString("")},
    };
    {
        // The inner block destroys this store before the file is opened again, so nothing below
        // depends on it still being alive.
        const auto store = openStore();
        for (const auto& [name, value] : values) store.storage()->setValue(value, name);
        store.setValue(TextSizePreference::extraLarge, SettingKeys::textSize);
    }
    const auto reopened = openStore();
    for (const auto& [name, value] : values) {
        const auto read = reopened.storage()->value(name);
        ASSERT_TRUE(read.has_value()) << name;
        EXPECT_EQ(read->value.index(), value.value.index()) << name << ": the kind is kept";
        EXPECT_EQ(*read, value) << name;
    }
    EXPECT_EQ(reopened.value(SettingKeys::textSize), TextSizePreference::extraLarge);
    EXPECT_TRUE(reopened.value(SettingKeys::soundEnabled)) << "an int 1 is not read as a Boolean";
    reopened.storage()->setValue(V::ofBool(false), "sound.enabled");
    EXPECT_FALSE(openStore().value(SettingKeys::soundEnabled));
    EXPECT_EQ(readFile(file).find("\"dictation.bool\"") != std::string::npos, true);
}

TEST_F(OverFile, AnUnreadableFileIsMovedAsideAndDefaultsAreServed) {
    // The first text is JSON cut off in the middle of a value, the second was never JSON; both
    // must be handled alike.
    const std::string garbage[] = {"{\"dictation.sound.enabled\": {\"bool\": tr", "\x01\x02 not json at all"};
    for (const auto& text : garbage) {
        SCOPED_TRACE(text);
        // Clears what the previous round left, including its moved file, so that the count of 1
        // below belongs to this round.
        std::filesystem::remove_all(file.parent_path());
        std::filesystem::create_directories(file.parent_path());
        writeFile(file, text);

        ScopedLogCapture capture;
        const auto store = openStore();
        EXPECT_TRUE(store.value(SettingKeys::soundEnabled));
        EXPECT_EQ(store.value(SettingKeys::historyRetention), RetentionPreset::thirtyDays);
        EXPECT_TRUE(store.storage()->allKeys().empty());
        const auto aside = movedAside();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside.front()), text) << "what was there is kept aside, untouched";
        EXPECT_FALSE(capture->messages("Defaults").empty()) << "the move is reported";

        // The next change makes a new file and the garbage stays aside.
        store.setValue(false, SettingKeys::soundEnabled);
        // The default is true, so reading false from a newly opened store shows that the change
        // reached the new file.
        EXPECT_FALSE(openStore().value(SettingKeys::soundEnabled));
        EXPECT_EQ(readFile(movedAside().front()), text);
    }
}

TEST(UserDefaultsSettingsStore, SuitesAreFilesBesideTheStandardOne) {
    TemporaryFolder home;
    const char* previous = std::getenv("QUILLOTTE_HOME");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards previous serves
    // just to tell a variable that was unset from one that was empty.
    const std::string saved = previous ? previous : "";
    // Must come before the first userDefaultsSettingsStore call, which would otherwise work on the
    // real settings folder.
    setenv("QUILLOTTE_HOME", home.path().c_str(), 1);

    ScopedLogCapture capture;
    userDefaultsSettingsStore().setValue(true, SettingKeys::syncEnabled);
    userDefaultsSettingsStore("work").setValue(false, SettingKeys::guideShown);
    // Joined to the config folder as it stands, this name would lead to escape.json in the home
    // folder, which is checked to be absent below.
    userDefaultsSettingsStore("../escape").setValue(true, SettingKeys::alwaysReady);

    const auto config = home.path() / "config";
    EXPECT_THAT(readFile(config / "defaults.json"), HasSubstr("dictation.history.syncEnabled"));
    EXPECT_THAT(readFile(config / "defaults.json"), HasSubstr("dictation.trigger.alwaysReady"))
        << "a suite name that is a path falls back to the standard defaults";
    EXPECT_THAT(readFile(config / "work.json"), HasSubstr("dictation.guide.shown"));
    EXPECT_FALSE(std::filesystem::exists(home.path() / "escape.json"));
    EXPECT_EQ(capture->messages("Settings"),
              std::vector<std::string>{"the settings suite ../escape cannot be opened, using the standard defaults"});

    // The environment belongs to the whole process, so it is put back for the tests that run after
    // this one.
    if (previous)
        setenv("QUILLOTTE_HOME", saved.c_str(), 1);
    else
        unsetenv("QUILLOTTE_HOME");
}

} // namespace
} // namespace quillotte::platform
