/*
 * Checks how the choice between the on-device model and the private cloud is settled, and how the
 * entitlement that opens the private cloud is read. The choice functions take the offer as an
 * argument, so the first test needs no entitlement at all. The entitlement itself is state shared
 * by the whole process: a test that swaps its source must put the real one back before its fake
 * goes out of scope.
 */
#include "DictationCleanup/ModelCleanup/AppleCleanupModel.h"
#include "DictationCleanup/ModelCleanup/PrivateCloudEntitlement.h"
#include "Platform/Entitlements/CompiledEntitlements.h"
#include "Platform/Entitlements/FakeEntitlements.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using M = AppleCleanupModel;
using platform::ProcessEntitlementValue;

TEST(AppleCleanupModel, ResolvesTheStoredChoiceAgainstWhatIsOffered) {
    EXPECT_EQ(AppleCleanupModels::offered(false), std::vector<M>{M::onDevice});
    EXPECT_EQ(AppleCleanupModels::offered(true), (std::vector<M>{M::onDevice, M::privateCloud}));
    // A stored private cloud choice falls back to the device when the cloud is not offered. An
    // empty choice takes the private cloud if it is offered and the device otherwise, while a
    // stored on-device choice is kept even when the cloud is offered.
    EXPECT_EQ(AppleCleanupModels::resolve("apple.private-cloud", false), M::onDevice);
    EXPECT_EQ(AppleCleanupModels::resolve("", false), M::onDevice);
    EXPECT_EQ(AppleCleanupModels::resolve("apple.on-device", true), M::onDevice);
    EXPECT_EQ(AppleCleanupModels::resolve("apple.private-cloud", true), M::privateCloud);
    EXPECT_EQ(AppleCleanupModels::resolve("", true), M::privateCloud);
    // Three things must hold together: the private cloud is the stored choice, there is no reason
    // against it, and the last argument is true. Each of these three lines breaks one of them, and
    // the fourth line breaks none.
    EXPECT_FALSE(AppleCleanupModels::isPrivateCloudChoiceUsable("apple.on-device", std::nullopt, true));
    EXPECT_FALSE(AppleCleanupModels::isPrivateCloudChoiceUsable("apple.private-cloud", "signed out", true));
    EXPECT_FALSE(AppleCleanupModels::isPrivateCloudChoiceUsable("apple.private-cloud", std::nullopt, false));
    EXPECT_TRUE(AppleCleanupModels::isPrivateCloudChoiceUsable("apple.private-cloud", std::nullopt, true));
    EXPECT_EQ(rawValue(M::privateCloud), "apple.private-cloud");
    EXPECT_EQ(fromRawValue<M>("apple.cloud"), std::nullopt);
    EXPECT_EQ(AppleCleanupModels::displayName(M::onDevice), "On this device");
}

TEST(PrivateCloudEntitlement, ReadsEachKindOfValue) {
    struct Row {
        std::optional<ProcessEntitlementValue> value;
        bool grants;
    };
    // An absent value denies. A boolean counts as itself, a number grants when it is not zero, a
    // string when it is not empty, and a value of the Other kind grants without a look inside.
    const Row rows[] = {
        {std::nullopt, false},
        {ProcessEntitlementValue{true}, true},
        {ProcessEntitlementValue{false}, false},
        {ProcessEntitlementValue{1.0}, true},
        {ProcessEntitlementValue{0.0}, false},
        {ProcessEntitlementValue{std::string("yes")}, true},
        {ProcessEntitlementValue{std::string("")}, false},
        {ProcessEntitlementValue{ProcessEntitlementValue::Array{2}}, true},
        {ProcessEntitlementValue{ProcessEntitlementValue::Array{0}}, false},
        {ProcessEntitlementValue{ProcessEntitlementValue::Other{}}, true},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PrivateCloudEntitlement::grants(rows[i].value), rows[i].grants);
    }
}

TEST(PrivateCloudEntitlement, IsReadOncePerProcess) {
    platform::FakeEntitlements entitlements;
    entitlements.set(std::string(PrivateCloudEntitlement::key), ProcessEntitlementValue{true});
    // The source is set by pointer to a local object, so the reset to nullptr below must be
    // reached. The checks in between are EXPECTs for that reason: a failing ASSERT would leave the
    // test with the pointer still set.
    PrivateCloudEntitlement::setSourceForTesting(&entitlements);
    EXPECT_TRUE(PrivateCloudEntitlement::isGranted());
    EXPECT_TRUE(PrivateCloudEntitlement::isGranted());
    // Two questions but one read: the second answer came from the kept value.
    EXPECT_EQ(entitlements.reads(), 1);
    EXPECT_TRUE(AppleCleanupModels::isPrivateCloudOffered());
    // The override wins over the value already read, which was true.
    PrivateCloudEntitlement::override(false);
    EXPECT_FALSE(PrivateCloudEntitlement::isGranted());
    PrivateCloudEntitlement::setSourceForTesting(nullptr);
    // This build carries no entitlement: the private cloud is not offered.
    EXPECT_FALSE(PrivateCloudEntitlement::isGranted());
    EXPECT_EQ(AppleCleanupModels::offered(), std::vector<M>{M::onDevice});
    // Looks at the compiled entitlements directly, which shows that the refusal above rests on an
    // absent key and not on a leftover of the override.
    EXPECT_EQ(platform::CompiledEntitlements::process().value(PrivateCloudEntitlement::key), std::nullopt);
}

} // namespace
} // namespace quillotte
