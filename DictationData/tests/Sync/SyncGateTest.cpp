/*
 * Runs SyncGate::decide over a table of inputs and checks the verdict, the reason and the
 * container it carries. Rows that fail two conditions at once pin the order of the checks: the
 * role is asked before the switch, and both the switch and the stored schema before the
 * entitlements. A separate test covers the text form of the reasons and the equality of decisions.
 */
#include "DictationData/Sync/SyncGate.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using Role = StoreConfiguration::Role;
const std::string container = "iCloud.com.zop.quillotte";

// One call and its expected result. Decide passes 1 as the last argument, so a stored value of
// nullopt or 1 goes through and 2 gives schemaMismatch. An empty reason means that sync is
// enabled.
struct GateRow {
    const char* name;
    Role role;
    bool syncEnabled;
    std::vector<std::string> entitled;
    std::optional<std::int64_t> stored;
    std::optional<SyncBlockReason> reason;
};

// clang-format off
const GateRow gates[] = {
    {"followerWithTheSwitchOff",     Role::follower,  false, {container}, std::nullopt, SyncBlockReason::notLeader},
    {"ephemeral",                    Role::ephemeral, true,  {container}, std::nullopt, SyncBlockReason::notLeader},
    {"switchBeforeEntitlements",     Role::leader,    false, {},          std::nullopt, SyncBlockReason::switchedOff},
    {"schemaBeforeEntitlements",     Role::leader,    true,  {},          2,            SyncBlockReason::schemaMismatch},
    {"sameSchemaPasses",             Role::leader,    true,  {container}, 1,            std::nullopt},
    {"noEntitlement",                Role::leader,    true,  {},          std::nullopt, SyncBlockReason::entitlementMissing},
    {"otherContainersOnly",          Role::leader,    true,  {"iCloud.other"}, std::nullopt, SyncBlockReason::containerNotEntitled},
    {"letterCaseCounts",             Role::leader,    true,  {"icloud.com.zop.quillotte"}, std::nullopt, SyncBlockReason::containerNotEntitled},
    {"entitled",                     Role::leader,    true,  {"iCloud.other", container}, std::nullopt, std::nullopt},
};
// clang-format on

class Gates : public ::testing::TestWithParam<GateRow> {};

TEST_P(Gates, Decide) {
    const GateRow& row = GetParam();
    const SyncDecision decision = SyncGate::decide(row.role, row.syncEnabled, row.entitled, container, row.stored, 1);
    EXPECT_EQ(decision.reason, row.reason);
    EXPECT_EQ(decision.isEnabled, !row.reason.has_value());
    // A blocked decision names the container too, so this holds for every row.
    EXPECT_EQ(decision.containerIdentifier, container);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores only.
INSTANTIATE_TEST_SUITE_P(SyncGate, Gates, ::testing::ValuesIn(gates),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SyncBlockReason, RawValuesRoundTrip) {
    for (SyncBlockReason reason : allCases<SyncBlockReason>())
        EXPECT_EQ(fromRawValue<SyncBlockReason>(rawValue(reason)), reason);
    // Raw values match whole and by letter case: neither a prefix nor a different first letter is
    // accepted.
    EXPECT_EQ(fromRawValue<SyncBlockReason>("switched"), std::nullopt);
    EXPECT_EQ(fromRawValue<SyncBlockReason>("SwitchedOff"), std::nullopt);
    EXPECT_EQ(SyncDecision::blocked(SyncBlockReason::notLeader, "x"), SyncDecision::blocked(SyncBlockReason::notLeader, "x"));
    EXPECT_NE(SyncDecision::blocked(SyncBlockReason::notLeader, "x"), SyncDecision::enabled("x"));
}

} // namespace
} // namespace quillotte
