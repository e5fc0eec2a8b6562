/*
 * Each typed test is compiled once per store type and talks to it through the UserDefaults
 * interface, so both stores must give the same answers. The fixture builds a new, empty store for
 * each test, and the file-backed one lives in that test's own temporary folder. Writes are checked
 * by their returned result and then by reading back. The last test is for the in-memory store
 * alone, because it needs its switch for failing writes.
 */
#include "Platform/Defaults/InMemoryUserDefaults.h"
#include "Platform/Defaults/JsonFileUserDefaults.h"
#include "Platform/tests/Defaults/TemporaryFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

namespace quillotte::platform {
namespace {

using ::testing::ElementsAre;

// What every UserDefaults keeps to, run against the fake and the file.
template <class T>
class UserDefaultsContract : public ::testing::Test {
protected:
    UserDefaultsContract() {
        // The store is picked at compile time from T; the in-memory store leaves the folder
        // unused.
        if constexpr (std::is_same_v<T, JsonFileUserDefaults>) defaults = JsonFileUserDefaults::open(folder.path() / "defaults.json");
        else defaults = std::make_shared<InMemoryUserDefaults>();
    }
    // Declared before defaults, so the folder exists when the constructor opens the file and is
    // removed after the fixture's pointer to the store is gone.
    TemporaryFolder folder;
    std::shared_ptr<UserDefaults> defaults;
};

using Implementations = ::testing::Types<InMemoryUserDefaults, JsonFileUserDefaults>;
TYPED_TEST_SUITE(UserDefaultsContract, Implementations);

TYPED_TEST(UserDefaultsContract, KeepsEachKindApart) {
    UserDefaults& d = *this->defaults;
    ASSERT_TRUE(d.setValue("b", DefaultsValue(true)));
    ASSERT_TRUE(d.setValue("i", DefaultsValue(std::int64_t{1})));
    ASSERT_TRUE(d.setValue("f", DefaultsValue(1.0)));
    ASSERT_TRUE(d.setValue("s", DefaultsValue(std::string("1"))));
    EXPECT_EQ(d.value("b"), DefaultsValue(true));
    EXPECT_EQ(d.value("i"), DefaultsValue(std::int64_t{1}));
    EXPECT_EQ(d.value("f"), DefaultsValue(1.0));
    EXPECT_EQ(d.value("s"), DefaultsValue(std::string("1")));
    // Index 1 is the integer alternative and index 2 the double, so 1 and 1.0 must come back as
    // different kinds although they are equal as numbers.
    EXPECT_EQ(d.value("i")->index(), 1u) << "an int stays an int, not a bool or a double";
    EXPECT_EQ(d.value("f")->index(), 2u);
    EXPECT_EQ(d.value("missing"), std::nullopt);
}

TYPED_TEST(UserDefaultsContract, ReplacesRemovesAndListsKeysInOrder) {
    UserDefaults& d = *this->defaults;
    ASSERT_TRUE(d.setValue("sound.enabled", DefaultsValue(true)));
    ASSERT_TRUE(d.setValue("cleanup.appAwareTone", DefaultsValue(false)));
    ASSERT_TRUE(d.setValue("Zeta", DefaultsValue(std::int64_t{3})));
    ASSERT_TRUE(d.setValue("sound.enabled", DefaultsValue(std::string("yes"))));
    EXPECT_EQ(d.value("sound.enabled"), DefaultsValue(std::string("yes")));
    // The order is by byte value, so the capital Z (0x5A) comes before the small c (0x63), and the
    // key set twice is listed once.
    EXPECT_THAT(d.allKeys(), ElementsAre("Zeta", "cleanup.appAwareTone", "sound.enabled"));
    ASSERT_TRUE(d.removeValue("Zeta"));
    // Removing a key that was never set counts as success.
    ASSERT_TRUE(d.removeValue("never.set"));
    EXPECT_EQ(d.value("Zeta"), std::nullopt);
    EXPECT_THAT(d.allKeys(), ElementsAre("cleanup.appAwareTone", "sound.enabled"));
}

TYPED_TEST(UserDefaultsContract, RefusesTextThatIsNotUtf8) {
    UserDefaults& d = *this->defaults;
    EXPECT_EQ(d.setValue("k", DefaultsValue(std::string("a\xff"))), tl::unexpected(DefaultsError::invalidText));
    // Keys are checked as well as values: C0 AF is an overlong form of the slash, which UTF-8
    // forbids.
    EXPECT_EQ(d.setValue("bad\xc0\xaf", DefaultsValue(true)), tl::unexpected(DefaultsError::invalidText));
    EXPECT_EQ(d.setValue("k", DefaultsValue(std::string("\xed\xa0\x80"))), tl::unexpected(DefaultsError::invalidText))
        << "a surrogate is no scalar value";
    EXPECT_TRUE(d.allKeys().empty());
    EXPECT_TRUE(d.setValue("k", DefaultsValue(std::string("caf\xc3\xa9 \xf0\x9f\x8e\x99"))));
}

TEST(InMemoryUserDefaults, FailingWritesChangeNothing) {
    InMemoryUserDefaults d({{"a", DefaultsValue(std::int64_t{1})}});
    d.setFailsWrites(true);
    EXPECT_EQ(d.setValue("a", DefaultsValue(std::int64_t{2})), tl::unexpected(DefaultsError::writeFailed));
    EXPECT_EQ(d.removeValue("a"), tl::unexpected(DefaultsError::writeFailed));
    EXPECT_EQ(d.value("a"), DefaultsValue(std::int64_t{1}));
    // removeAll empties the store even while writes are set to fail, unlike setValue and
    // removeValue above.
    d.removeAll();
    EXPECT_TRUE(d.allKeys().empty());
}

} // namespace
} // namespace quillotte::platform
