#include "ZudavavozIze/Insertion/InsertionChain.h"

#include "Platform/Log/ScopedLogCapture.h"
#include "ZudavavozIze/tests/Insertion/FakeInserter.h"
#include "ZudavavozIze/tests/support/RunTask.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

using S = InsertionStrategy;
using testing::FakeInserter;

const std::string noPost{InsertionChain::postEventAccessNotGranted};

class InsertionChainTest : public ::testing::Test {
protected:
    InsertionChainTest() {
        // The registry the application builds, in its order.
        chain.inserters = {paste, typed, copy, accessibility};
    }

    InsertionOutcome insert(std::optional<std::string> app = std::nullopt) {
        return testing::runToEnd(scheduler, chain.insert("hello", InsertionTarget{app, false, false}));
    }

    platform::ScopedLogCapture logs;
    ManualScheduler scheduler;
    std::shared_ptr<FakeInserter> paste = std::make_shared<FakeInserter>(S::paste);
    std::shared_ptr<FakeInserter> typed = std::make_shared<FakeInserter>(S::typedUnicode);
    std::shared_ptr<FakeInserter> copy = std::make_shared<FakeInserter>(S::copyOnly);
    std::shared_ptr<FakeInserter> accessibility = std::make_shared<FakeInserter>(S::accessibilityWrite);
    InsertionChain chain;
};

TEST_F(InsertionChainTest, OrderForEachFirstStrategy) {
    struct Row {
        S first;
        std::vector<S> order;
    };
    // clang-format off
    const Row rows[] = {
        {S::paste,              {S::paste, S::typedUnicode, S::copyOnly}},
        {S::accessibilityWrite, {S::accessibilityWrite, S::paste, S::typedUnicode, S::copyOnly}},
        {S::typedUnicode,       {S::typedUnicode, S::paste, S::copyOnly}},
        {S::appleScript,        {S::paste, S::typedUnicode, S::copyOnly}},
        {S::copyOnly,           {S::copyOnly}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(rawValue(row.first)));
        chain.defaultStrategy = row.first;
        EXPECT_EQ(chain.orderedStrategies("org.example.Notes"), row.order);
    }
}

TEST_F(InsertionChainTest, OverridesDenyListAndCopyOnlyModeDecideTheOrder) {
    EXPECT_EQ(chain.orderedStrategies("org.keepassxc.KeePassXC"), std::vector{S::copyOnly});
    chain.overrides["org.keepassxc.KeePassXC"] = S::paste;
    EXPECT_EQ(chain.orderedStrategies("org.keepassxc.KeePassXC"), (std::vector{S::paste, S::typedUnicode, S::copyOnly}));
    chain.overrides["org.example.Notes"] = S::accessibilityWrite;
    EXPECT_EQ(chain.orderedStrategies(std::nullopt), (std::vector{S::paste, S::typedUnicode, S::copyOnly}));
    chain.copyOnlyMode = true;
    EXPECT_EQ(chain.orderedStrategies("org.example.Notes"), std::vector{S::copyOnly});
}

TEST_F(InsertionChainTest, FirstAvailableStrategyInserts) {
    EXPECT_EQ(insert("org.example.Notes"), InsertionOutcome::inserted(S::paste));
    EXPECT_EQ(paste->inserted, std::vector<std::string>{"hello"});
    EXPECT_TRUE(typed->inserted.empty());
    EXPECT_TRUE(copy->inserted.empty());
}

TEST_F(InsertionChainTest, FallsBackInOrderAfterAFailureAndASkip) {
    chain.defaultStrategy = S::accessibilityWrite;
    accessibility->result = tl::unexpected(InsertionError::failed("axWriteNotVisible"));
    paste->availabilityAnswer = InsertionAvailability::unavailable("noKeyCodeProducesV");
    EXPECT_EQ(insert(), InsertionOutcome::inserted(S::typedUnicode));
    EXPECT_EQ(accessibility->inserted.size(), 1u);
    EXPECT_TRUE(paste->inserted.empty());
    EXPECT_EQ(logs->messages("InsertionChain"),
              (std::vector<std::string>{"accessibilityWrite failed (failed(code: axWriteNotVisible)), trying the next one",
                                        "skipping paste: available=false postEventMissing=false"}));
}

TEST_F(InsertionChainTest, ACancelledChainTriesNoFurtherStrategy) {
    paste->result = tl::unexpected(InsertionError::failed("slow"));
    TaskHandle<InsertionOutcome> handle =
        spawn(scheduler.main(), chain.insert("hello", InsertionTarget{std::nullopt, false, false}));
    paste->onInsert = [&handle] { handle.cancel(); }; // the session's time limit gave up meanwhile
    scheduler.runUntilIdle();
    EXPECT_TRUE(handle.isFinished());
    EXPECT_EQ(paste->inserted.size(), 1u);
    EXPECT_TRUE(typed->inserted.empty());
    EXPECT_TRUE(copy->inserted.empty());
}

// Every inserter asked, the copy-only one too, gets the caller's text as it was given.
TEST_F(InsertionChainTest, EachInserterIsHandedTheTextUnchanged) {
    chain.defaultStrategy = S::accessibilityWrite;
    accessibility->result = tl::unexpected(InsertionError::failed("axWriteNotVisible"));
    paste->result = tl::unexpected(InsertionError::failed("couldNotPostKeystroke"));
    typed->result = tl::unexpected(InsertionError::failed("noEventSource"));
    const InsertionTarget target{"org.example.Notes", true, true};
    testing::runToEnd(scheduler, chain.insert("hello", target));
    for (const auto& inserter : {accessibility, paste, typed, copy}) {
        SCOPED_TRACE(std::string(rawValue(inserter->strategy())));
        EXPECT_EQ(inserter->inserted, std::vector<std::string>{"hello"});
    }
}

TEST_F(InsertionChainTest, BlockedEndsTheChainAtOnceWithoutCopying) {
    paste->result = tl::unexpected(InsertionError::blocked(BlockedInsertionReason::secureTextField()));
    EXPECT_EQ(insert(), InsertionOutcome::blocked(BlockedInsertionReason::secureTextField()));
    EXPECT_TRUE(typed->inserted.empty());
    EXPECT_TRUE(copy->inserted.empty());
}

TEST_F(InsertionChainTest, CopyOnlyReasons) {
    // No post-event access anywhere: every skip for that reason.
    paste->availabilityAnswer = InsertionAvailability::unavailable(noPost);
    typed->availabilityAnswer = InsertionAvailability::unavailable(noPost);
    EXPECT_EQ(insert(), InsertionOutcome::blocked(BlockedInsertionReason::postEventNotGranted()));
    EXPECT_EQ(logs->messages("InsertionChain").back(), "fell back to copy only: skipped=2 postEventMissing=true");
    EXPECT_EQ(copy->availabilityCalls, 0);

    // Accessibility missing too: not every skip was for post-event access.
    chain.defaultStrategy = S::accessibilityWrite;
    accessibility->availabilityAnswer = InsertionAvailability::missingAccessibilityPermission();
    EXPECT_EQ(insert(), InsertionOutcome::blocked(BlockedInsertionReason::noStrategyAvailable()));

    chain.defaultStrategy = S::copyOnly;
    EXPECT_EQ(insert("org.example.Notes"), InsertionOutcome::blocked(BlockedInsertionReason::noStrategyAvailable()));
    EXPECT_EQ(insert("org.keepassxc.KeePassXC"),
              InsertionOutcome::blocked(BlockedInsertionReason::appOnDenyList("org.keepassxc.KeePassXC")));
    chain.defaultStrategy = S::paste;
    chain.overrides["org.example.Notes"] = S::copyOnly;
    EXPECT_EQ(insert("org.example.Notes"),
              InsertionOutcome::blocked(BlockedInsertionReason::appOnDenyList("org.example.Notes")));
    chain.overrides["org.keepassxc.KeePassXC"] = S::paste;
    EXPECT_EQ(insert("org.keepassxc.KeePassXC"), InsertionOutcome::blocked(BlockedInsertionReason::postEventNotGranted()));
    chain.copyOnlyMode = true;
    EXPECT_EQ(insert("org.example.Notes"), InsertionOutcome::blocked(BlockedInsertionReason::copyOnlyMode()));
}

TEST_F(InsertionChainTest, AFailedCopyIsNotReportedAsCopied) {
    paste->result = tl::unexpected(InsertionError::pasteboardUnavailable());
    typed->result = tl::unexpected(InsertionError::failed("couldNotBuildEvent"));
    copy->result = tl::unexpected(InsertionError::pasteboardUnavailable());
    EXPECT_EQ(insert(), InsertionOutcome::blocked(BlockedInsertionReason::copyFailed()));
    EXPECT_EQ(logs->messages("InsertionChain").back(), "copy only failed as well: the clipboard refused the text");
}

TEST_F(InsertionChainTest, TheTaskOutlivesTheChainItWasMadeFrom) {
    Task<InsertionOutcome> task = [this] {
        InsertionChain temporary = chain;
        return temporary.insert("hello", InsertionTarget{});
    }();
    EXPECT_EQ(testing::runToEnd(scheduler, std::move(task)), InsertionOutcome::inserted(S::paste));
}

TEST_F(InsertionChainTest, WithoutCopyOnlyInTheRegistryNothingIsAvailable) {
    chain.inserters = {paste};
    paste->result = tl::unexpected(InsertionError::timedOut());
    EXPECT_EQ(insert(), InsertionOutcome::blocked(BlockedInsertionReason::noStrategyAvailable()));
    chain.inserters = {};
    EXPECT_EQ(insert(), InsertionOutcome::blocked(BlockedInsertionReason::noStrategyAvailable()));
}

} // namespace
} // namespace quillotte
