/*
 * Walks through the sentences sync can show and checks that none contains a word foreign to this
 * platform. The fixed texts come first, then the sentences SyncStatusLine builds for blocked and
 * for enabled decisions on each kind of device.
 */
#include "DictationData/Sync/SyncTexts.h"
#include "DictationCore/Support/ForeignPlatformWords.h"
#include "DictationData/Sync/SyncStatusLine.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// Every sentence sync can show, for every reason, account state and device,
// is true of this build: it names no other platform's service or device.
TEST(SyncTexts, EverySentenceIsTrueOfThisDesktop) {
    for (const std::string_view text : SyncTexts::all) EXPECT_EQ(foreignPlatformWord(text), std::nullopt) << text;
    // A fixed time keeps the sentences the same on every run; the last activity below lies 60
    // seconds before it.
    const Date now{8e8};
    const std::vector<SyncActivitySummary> activities{
        SyncActivitySummary::idle(), SyncActivitySummary{true, std::nullopt, std::nullopt},
        SyncActivitySummary{false, Date{now.secondsSinceReferenceDate - 60}, std::nullopt}};
    for (const SyncDeviceKind device : allCases<SyncDeviceKind>()) {
        // The blocked cases vary only the reason and the device; account and activity stay fixed.
        // The enabled cases below combine every account state with all three activities.
        for (const SyncBlockReason reason : allCases<SyncBlockReason>()) {
            const SyncStatus status = SyncStatusLine::status(
                SyncDecision::blocked(reason, "c"), CloudAccountStatus::available, activities[0], device, now, "en_US");
            EXPECT_FALSE(status.sentence.empty());
            EXPECT_EQ(foreignPlatformWord(status.sentence), std::nullopt) << status.sentence;
        }
        for (const CloudAccountStatus account : allCases<CloudAccountStatus>())
            for (const SyncActivitySummary& activity : activities) {
                const SyncStatus status =
                    SyncStatusLine::status(SyncDecision::enabled("c"), account, activity, device, now, "en_US");
                EXPECT_EQ(foreignPlatformWord(status.sentence), std::nullopt) << status.sentence;
            }
    }
    // One sentence is pinned word for word, so rewording it means changing this line too.
    EXPECT_EQ(SyncStatusLine::reasonSentence(SyncBlockReason::entitlementMissing, SyncDeviceKind::mac),
              "This build has no sync entitlement, so sync stays off. Everything stays on this computer.");
}

} // namespace
} // namespace quillotte
