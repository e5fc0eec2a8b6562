/*
 * Checks how the insertion value types compare and how a TextInserter behaves when driven through
 * tasks. The comparison tests cover raw names, availability reasons, targets and errors, including
 * cases that differ in payload alone. The task tests use an in-memory inserter on a
 * ManualScheduler: spawn takes the task, runUntilIdle carries it out, and the handle is read after
 * that.
 */
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Insertion/InsertionTarget.h"
#include "DictationCore/Insertion/TextInserter.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quillotte {
namespace {

TEST(InsertionStrategy, RawValuesAreTheCaseNamesExactly) {
    // Comparing with a whole array pins the order of the cases as well as their number, so adding
    // or moving a case fails here.
    EXPECT_EQ(allCases<InsertionStrategy>(),
              (std::array{InsertionStrategy::paste, InsertionStrategy::accessibilityWrite,
                          InsertionStrategy::typedUnicode, InsertionStrategy::appleScript,
                          InsertionStrategy::copyOnly}));
    EXPECT_EQ(fromRawValue<InsertionStrategy>("accessibilityWrite"), InsertionStrategy::accessibilityWrite);
    // One capital letter is enough to miss: the lookup yields nullopt instead of folding case or
    // falling back to a default.
    EXPECT_EQ(fromRawValue<InsertionStrategy>("AccessibilityWrite"), std::nullopt);
    EXPECT_EQ(fromRawValue<InsertionStrategy>(""), std::nullopt);
    EXPECT_EQ(rawValue(InsertionStrategy::copyOnly), "copyOnly");
}

TEST(InsertionAvailability, ComparesReasons) {
    EXPECT_NE(InsertionAvailability::unavailable("no pasteboard"), InsertionAvailability::unavailable("no X display"));
    EXPECT_EQ(InsertionAvailability::unavailable("x"), InsertionAvailability::unavailable("x"));
    EXPECT_NE(InsertionAvailability::available(), InsertionAvailability::notInThisBuild());
}

TEST(InsertionTarget, AbsentIdentifierDiffersFromAnyIdentifier) {
    const InsertionTarget withApp{"org.gnome.TextEditor", true, false};
    const InsertionTarget withoutApp{std::nullopt, true, false};
    EXPECT_NE(withApp, withoutApp);
    // An optional without a value compares unequal to one that holds a string, whatever that
    // string is, so a missing identifier must not be stored as text.
    EXPECT_NE((InsertionTarget{std::nullopt, false, false}), (InsertionTarget{"", false, false}));
    EXPECT_EQ(withApp, (InsertionTarget{"org.gnome.TextEditor", true, false}));
}

TEST(InsertionError, ComparesCaseAndEveryPayload) {
    EXPECT_NE(InsertionError::failed("postEventAccessNotGranted"), InsertionError::failed("axWriteRejected"));
    EXPECT_NE(InsertionError::strategyUnavailable(InsertionStrategy::paste),
              InsertionError::strategyUnavailable(InsertionStrategy::typedUnicode));
    // The optional inside the reason takes part in equality too: a known holder of secure input
    // and an unknown one are different errors.
    EXPECT_NE(InsertionError::blocked(BlockedInsertionReason::secureInputActive("gnome-keyring")),
              InsertionError::blocked(BlockedInsertionReason::secureInputActive(std::nullopt)));
    EXPECT_EQ(caseName(InsertionError::pasteboardChangedUnderneath()), "pasteboardChangedUnderneath");
}

// An in-memory inserter: records what it was handed.
class RecordingInserter final : public TextInserter {
public:
    RecordingInserter(InsertionStrategy strategy, InsertionAvailability availability,
                      tl::expected<void, InsertionError> outcome)
        : strategy_(strategy), availability_(std::move(availability)), outcome_(std::move(outcome)) {}

    InsertionStrategy strategy() const override { return strategy_; }
    Task<InsertionAvailability> availability() override { co_return availability_; }
    // The text is taken by value so that the coroutine frame owns it. A reference parameter would
    // dangle if the caller's string ended before the task first ran.
    Task<tl::expected<void, InsertionError>> insert(std::string text) override {
        inserted.push_back(std::move(text));
        // This copies the stored outcome, so repeated inserts report the same result.
        co_return outcome_;
    }

    std::vector<std::string> inserted;

private:
    InsertionStrategy strategy_;
    InsertionAvailability availability_;
    tl::expected<void, InsertionError> outcome_;
};

// Asks for availability first and turns anything but Available into strategyUnavailable, dropping
// the specific reason. The raw pointer is not owned and is used across suspensions, so the
// inserter must outlive the task.
Task<tl::expected<void, InsertionError>> deliverThrough(TextInserter* inserter, std::string text) {
    const InsertionAvailability availability = co_await inserter->availability();
    if (!availability.is<InsertionAvailability::Available>())
        co_return tl::unexpected(InsertionError::strategyUnavailable(inserter->strategy()));
    auto outcome = co_await inserter->insert(std::move(text));
    co_return outcome;
}

TEST(TextInserter, LazyInsertKeepsItsOwnCopyOfTheText) {
    ManualScheduler scheduler;
    RecordingInserter inserter(InsertionStrategy::paste, InsertionAvailability::available(), {});
    auto handle = [&] {
        // A named string makes the call copy it into the parameter, and the lambda's return then
        // destroys the original.
        std::string temporary = "Hello there.";
        return spawn(scheduler.main(), inserter.insert(temporary));
    }(); // the caller's string is gone before the task runs
    scheduler.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    EXPECT_EQ(inserter.inserted, std::vector<std::string>{"Hello there."});
}

TEST(TextInserter, UnavailableInserterIsNotAskedToInsert) {
    ManualScheduler scheduler;
    RecordingInserter inserter(InsertionStrategy::accessibilityWrite,
                               InsertionAvailability::missingAccessibilityPermission(), {});
    auto handle = spawn(scheduler.main(), deliverThrough(&inserter, "text"));
    scheduler.runUntilIdle();
    // Two layers to unwrap: the optional says whether the task finished, and the expected inside
    // says whether delivery worked.
    const auto result = handle.finishedValue();
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(result->has_value());
    EXPECT_EQ(result->error(), InsertionError::strategyUnavailable(InsertionStrategy::accessibilityWrite));
    // The error alone would not prove that insert was skipped; the empty record does.
    EXPECT_TRUE(inserter.inserted.empty());
}

} // namespace
} // namespace quillotte
