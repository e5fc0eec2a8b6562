/*
 * Checks the settings store together with its in-memory storage. A typed read fetches the raw
 * value under the key's name, converts it, and falls back on the key's default if nothing is
 * stored or the conversion is refused; a write puts the converted value into the storage. The
 * tests therefore plant or inspect raw values through storage() and look at the typed side through
 * the store. The daily goal is built from two keys, and its target is never below 1.
 */
#include "DictationCore/Settings/SettingKeys.h"
#include "DictationCore/Settings/SettingsStore.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace quillotte {
namespace {

using Values = InMemorySettingsStorage::Values;

// Two of the four stored values are converted: -2.9 is cut to -2, and the integer 3 becomes 3.0.
// The other two are refused and leave the default in place, "Forever" because of its capital
// letter.
TEST(SettingsStore, ReadsTheDefaultWhenNothingUsableIsStored) {
    const auto store = SettingsStore::inMemory({
        {"sound.enabled", SettingValue::ofInt(1)},            // a hand-written integer is no Boolean
        {"insights.typingBaseline", SettingValue::ofDouble(-2.9)},
        {"history.lastSyncedAt", SettingValue::ofInt(3)},
        {"history.retention", SettingValue::ofString("Forever")},
    });
    EXPECT_TRUE(store.value(SettingKeys::soundEnabled));
    EXPECT_EQ(store.value(SettingKeys::typingBaseline), -2);
    EXPECT_EQ(store.value(SettingKeys::lastSyncedAt), 3.0);
    EXPECT_EQ(store.value(SettingKeys::historyRetention), RetentionPreset::thirtyDays);
    EXPECT_EQ(store.value(SettingKeys::textSize), TextSizePreference::system);

    // Goes straight to the storage, past the typed interface. The next read must show it, so the
    // earlier fallback may not have been remembered.
    store.storage()->setValue(SettingValue::ofString("forever"), "history.retention");
    EXPECT_EQ(store.value(SettingKeys::historyRetention), RetentionPreset::forever);
}

TEST(SettingsStore, WritesTheStoredFormAndRemovesOnlyOnRequest) {
    const auto store = SettingsStore::inMemory();
    store.setValue(RetentionPreset::thirtyDays, SettingKeys::historyRetention);
    EXPECT_EQ(store.storage()->value("history.retention"), SettingValue::ofString("thirtyDays"));
    EXPECT_TRUE(store.hasStoredValue(SettingKeys::historyRetention)) << "a value equal to the default is stored";

    store[SettingKeys::typingBaseline] = 55;
    store[SettingKeys::typingBaseline].modify([](std::int64_t& v) { v += 5; });
    EXPECT_EQ(store.value(SettingKeys::typingBaseline), 60);
    // The cast asks for the setting's value; without it EXPECT_EQ would receive the indexing
    // result itself.
    EXPECT_EQ(static_cast<std::int64_t>(store[SettingKeys::typingBaseline]), 60);

    store.removeValue(SettingKeys::historyRetention);
    EXPECT_FALSE(store.hasStoredValue(SettingKeys::historyRetention));
    // At the storage level an empty optional removes the entry, after which the typed read gives
    // the default of 40 again.
    store.storage()->setValue(std::nullopt, "insights.typingBaseline");
    EXPECT_FALSE(store.hasStoredValue(SettingKeys::typingBaseline));
    EXPECT_EQ(store.value(SettingKeys::typingBaseline), 40);
}

// Both stores use the same storage, so a write through one is read through the other. The copy is
// read once before the write, so that a value remembered from that read would fail the last check.
TEST(SettingsStore, CopiesShareOneBackendAndKeepNoCache) {
    const auto store = SettingsStore::inMemory();
    const SettingsStore copy = store;
    EXPECT_FALSE(copy.value(SettingKeys::syncEnabled));
    store.setValue(true, SettingKeys::syncEnabled);
    EXPECT_TRUE(copy.value(SettingKeys::syncEnabled));
}

// Nothing stored, an empty string and a value of another kind all count as no engine. The text is
// not compared with known engines: "x" is enough.
TEST(SettingsStore, HasCloudEngineNeedsANonEmptyString) {
    struct Case {
        std::optional<SettingValue> stored;
        bool expected;
    };
    const Case cases[] = {
        {std::nullopt, false},
        {SettingValue::ofString(""), false},
        {SettingValue::ofInt(5), false},
        {SettingValue::ofString("x"), true},
    };
    for (const auto& c : cases) {
        // A new store for each case keeps one case's value from reaching the next.
        const auto store = SettingsStore::inMemory();
        store.storage()->setValue(c.stored, "engine.cloud");
        EXPECT_EQ(store.hasCloudEngine(), c.expected) << (c.stored ? describe(*c.stored) : "nothing");
    }
}

// Takes a plain name and the caller's own fallback, here 9, in place of a key. 4.7 is cut to 4,
// while text, a Boolean, infinity and a missing entry give 9.
TEST(SettingsStore, IntegerSettingTruncatesDoublesAndFallsBackOtherwise) {
    const auto store = SettingsStore::inMemory({
        {"a", SettingValue::ofInt(-3)},
        {"b", SettingValue::ofDouble(4.7)},
        {"c", SettingValue::ofString("5")},
        {"d", SettingValue::ofBool(true)},
        {"e", SettingValue::ofDouble(std::numeric_limits<double>::infinity())},
    });
    EXPECT_EQ(store.integerSetting("a", 9), -3);
    EXPECT_EQ(store.integerSetting("b", 9), 4);
    EXPECT_EQ(store.integerSetting("c", 9), 9);
    EXPECT_EQ(store.integerSetting("d", 9), 9);
    EXPECT_EQ(store.integerSetting("e", 9), 9);
    EXPECT_EQ(store.integerSetting("missing", 9), 9);
}

TEST(InMemorySettingsStorage, ListsSortedNamesAndEmptiesUnderTheLock) {
    InMemorySettingsStorage storage(Values{{"sound.enabled", SettingValue::ofBool(true)}});
    storage.setValue(SettingValue::ofBool(false), "cleanup.appAwareTone");
    storage.setValue(SettingValue::ofString("é"), "zeta");
    storage.setValue(SettingValue::ofString("e"), "Zeta");
    // The order goes by character code, not by alphabet: the capital in "Zeta" sorts before all
    // the lower-case names. "zeta" and "Zeta" are separate entries.
    EXPECT_EQ(storage.allKeys(), (std::vector<std::string>{"Zeta", "cleanup.appAwareTone", "sound.enabled", "zeta"}));
    // Removing a name that is not stored must be accepted without an error.
    storage.setValue(std::nullopt, "never.stored");
    storage.removeAll();
    EXPECT_TRUE(storage.allKeys().empty());
}

// Several threads write, read and list the same storage at once. Each uses ten names of its own,
// since i % 10 runs from 0 to 9, so 4 threads leave 4 * 10 = 40 entries.
TEST(InMemorySettingsStorage, ServesSeveralThreadsAtOnce) {
    auto storage = std::make_shared<InMemorySettingsStorage>();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs.
        threads.emplace_back([storage, t] {
            for (int i = 0; i < 500; ++i) {
                const std::string name = "k" + std::to_string(t) + "." + std::to_string(i % 10);
                storage->setValue(SettingValue::ofInt(i), name);
                (void)storage->value(name);
                (void)storage->allKeys();
            }
        });
    }
    // Joining comes before the count so that all writes are done. It is also required: destroying
    // a std::thread that is still joinable ends the program.
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(storage->allKeys().size(), 40u);
}

} // namespace
} // namespace quillotte

namespace quillotte {
namespace {

// The kind and the target fall back separately: "Words" is not the exact string, so the kind
// becomes dictations, but the target stays 500. Targets of 0 and -3 are raised to 1, 4.7 is cut to
// 4, and the string "5" is refused, which leaves the default of 1.
TEST(SettingsStore, DailyGoalReadsWordsOnlyFromTheExactStringAndRaisesTheTarget) {
    struct Case {
        std::optional<SettingValue> kind;
        std::optional<SettingValue> target;
        DailyGoal expected;
    };
    // clang-format off
    const Case cases[] = {
        {std::nullopt,                    std::nullopt,                  DailyGoal::dictations(1)},
        {SettingValue::ofString("words"), SettingValue::ofInt(500),      DailyGoal::words(500)},
        {SettingValue::ofString("Words"), SettingValue::ofInt(500),      DailyGoal::dictations(500)},
        {SettingValue::ofString("dictations"), SettingValue::ofInt(0),   DailyGoal::dictations(1)},
        {SettingValue::ofBool(true),      SettingValue::ofInt(-3),       DailyGoal::dictations(1)},
        {SettingValue::ofString("words"), SettingValue::ofDouble(4.7),   DailyGoal::words(4)},
        {SettingValue::ofString("words"), SettingValue::ofString("5"),   DailyGoal::words(1)},
    };
    // clang-format on
    for (const auto& c : cases) {
        const auto store = SettingsStore::inMemory();
        store.storage()->setValue(c.kind, "insights.goalKind");
        store.storage()->setValue(c.target, "insights.goalTarget");
        EXPECT_EQ(store.dailyGoal(), c.expected);
    }
}

TEST(SettingsStore, SetDailyGoalWritesTheKindThenTheRaisedTarget) {
    const auto store = SettingsStore::inMemory();
    store.setDailyGoal(DailyGoal::words(0));
    EXPECT_EQ(store.storage()->value("insights.goalKind"), SettingValue::ofString("words"));
    // The raised target is what gets stored, so code reading this entry directly sees 1 and not 0.
    EXPECT_EQ(store.storage()->value("insights.goalTarget"), SettingValue::ofInt(1));
    store.setDailyGoal(DailyGoal::dictations(3));
    // The second goal has to replace both entries; with the old kind left behind, the result would
    // be words(3).
    EXPECT_EQ(store.value(SettingKeys::goalKind), DailyGoal::Kind::dictations);
    EXPECT_EQ(store.dailyGoal(), DailyGoal::dictations(3));
}

} // namespace
} // namespace quillotte
