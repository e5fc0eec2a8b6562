/*
 * Checks that an identifier survives the way from text to bytes and back, and that random ones
 * carry the right marker bits.
 */
#include "DictationCore/Support/Uuid.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace quillotte {
namespace {

TEST(Uuid, TextFormRoundTrips) {
    const auto id = Uuid::fromString("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(id.has_value());
    // Lower-case input is accepted, but the text written back is in upper case.
    EXPECT_EQ(id->bytes[0], 0xE6);
    EXPECT_EQ(id->bytes[15], 0x5F);
    EXPECT_EQ(id->string(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(Uuid::fromString(id->string()), id);
    // In turn: empty, no hyphens, a G as digit, an underscore for a hyphen, one digit too many.
    for (const char* bad : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5G",
                            "E621E1F8-C36C-495A-93FC_0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0"})
        EXPECT_EQ(Uuid::fromString(bad), std::nullopt) << bad;
}

TEST(Uuid, RandomIdentifiersAreVersionFourAndDistinct) {
    std::unordered_set<Uuid> seen;
    for (int i = 0; i < 100; ++i) {
        const Uuid id = Uuid::random();
        // The high half of byte 6 holds the version, and the top two bits of byte 8 are binary 10,
        // which is 2.
        EXPECT_EQ(id.bytes[6] >> 4, 4);
        EXPECT_EQ(id.bytes[8] >> 6, 2);
        EXPECT_TRUE(seen.insert(id).second);
    }
}

} // namespace
} // namespace quillotte
