#include "ZudavavozIze/App/SessionDefaultSettingsStorage.h"

#include "DictationCore/Settings/InMemorySettingsStorage.h"
#include "DictationCore/Settings/SettingsStore.h"
#include "ZudavavozIze/Settings/AppSettingKeys.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// On Wayland the text goes through accessibility first, until the user
// picks a strategy; the user's pick is stored and wins, and removing it
// brings the session's default back. The default is never written.
TEST(SessionDefaultSettingsStorage, WaylandWritesThroughAccessibilityFirstUnlessTheUserChoseOtherwise) {
    auto user = std::make_shared<InMemorySettingsStorage>();
    auto session = std::make_shared<SessionDefaultSettingsStorage>(user, SessionDefaultSettingsStorage::waylandDefaults());
    SettingsStore store(session);
    const auto& key = AppSettingKeys::defaultInsertionStrategy;
    EXPECT_EQ(store.value(key), InsertionStrategy::accessibilityWrite);
    EXPECT_TRUE(session->allKeys().empty());
    EXPECT_FALSE(user->value(key.name));

    store.setValue(InsertionStrategy::paste, key);
    EXPECT_EQ(store.value(key), InsertionStrategy::paste);
    EXPECT_TRUE(user->value(key.name));

    store.removeValue(key);
    EXPECT_EQ(store.value(key), InsertionStrategy::accessibilityWrite);
    EXPECT_FALSE(user->value(key.name));
}

} // namespace
} // namespace quillotte
