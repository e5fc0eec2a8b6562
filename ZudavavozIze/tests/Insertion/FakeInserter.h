/*
 * Stands in for a real inserter in tests: both coroutines answer from public fields the test can
 * change between calls, while the strategy stays as constructed.
 */
#pragma once

#include "DictationCore/Insertion/TextInserter.h"

#include <functional>
#include <string>
#include <vector>

namespace quillotte::testing {

// An inserter whose availability and result the test sets; it records what
// it was asked to insert.
class FakeInserter final : public TextInserter {
public:
    explicit FakeInserter(InsertionStrategy s) : strategy_(s) {}

    InsertionStrategy strategy() const override { return strategy_; }
    Task<InsertionAvailability> availability() override {
        ++availabilityCalls;
        co_return availabilityAnswer;
    }
    Task<tl::expected<void, InsertionError>> insert(std::string text) override {
        // Recorded before the callback and whatever the result, so onInsert finds this text last
        // in the list, and refused insertions are listed too.
        inserted.push_back(std::move(text));
        if (onInsert) onInsert();
        co_return result;
    }

    InsertionAvailability availabilityAnswer = InsertionAvailability::available();
    // Default-constructed, this holds success; assign an error to make insertions fail.
    tl::expected<void, InsertionError> result;
    std::function<void()> onInsert;
    int availabilityCalls = 0;
    std::vector<std::string> inserted;

private:
    InsertionStrategy strategy_;
};

} // namespace quillotte::testing
