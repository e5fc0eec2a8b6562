/*
 * Builds entitlement lists by hand and checks what is read from them: the iCloud containers, and
 * the folder that belongs to an application group. Anything absent or of the wrong type yields an
 * empty list or nullopt.
 */
#include "Platform/Entitlements/ApplicationGroupContainers.h"
#include "Platform/Entitlements/RuntimeEntitlementReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace quillotte::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(RuntimeEntitlementReader, ReadsTheContainerListAndNothingElse) {
    // The build's own list is empty: sync reads as "entitlement missing".
    EXPECT_THAT(RuntimeEntitlementReader().cloudKitContainers(), IsEmpty());
    const RuntimeEntitlementReader entitled(
        {{EntitlementKeys::iCloudContainerIdentifiers, std::vector<std::string>{"iCloud.b", "iCloud.a"}}});
    EXPECT_THAT(entitled.cloudKitContainers(), ElementsAre("iCloud.b", "iCloud.a"));
    // A single string is not taken as a list of one.
    const RuntimeEntitlementReader wrongType({{EntitlementKeys::iCloudContainerIdentifiers, std::string("iCloud.a")}});
    EXPECT_THAT(wrongType.cloudKitContainers(), IsEmpty());
    const RuntimeEntitlementReader otherKeys({{EntitlementKeys::iCloudServices, std::vector<std::string>{"CloudKit"}}});
    EXPECT_THAT(otherKeys.cloudKitContainers(), IsEmpty());
}

TEST(EntitledGroupContainers, OnlyListedGroupsWithPlainNamesHaveAContainer) {
    // The names ".." and "" are listed on purpose: being listed is not enough, since a group name
    // becomes a path component and "/data/Groups/.." would mean /data itself.
    const EntitledGroupContainers groups(
        "/data", {{EntitlementKeys::applicationGroups, std::vector<std::string>{"com.zop.quillotte", "..", ""}}});
    EXPECT_EQ(groups.containerFor("com.zop.quillotte"), std::filesystem::path("/data/Groups/com.zop.quillotte"));
    for (const char* refused : {"com.example.other", "..", "", "com.zop.quillotte/../x"})
        EXPECT_EQ(groups.containerFor(refused), std::nullopt) << refused;
    // With no entitlements given, even a well-formed name has no container.
    EXPECT_EQ(EntitledGroupContainers("/data").containerFor("com.zop.quillotte"), std::nullopt);
}

} // namespace
} // namespace quillotte::platform
