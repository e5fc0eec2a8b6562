/*
 * Holds the tests that any LanguageModel must pass, written once and run for each World type that
 * a test file instantiates. The fixture builds a scheduler, a World on it and the World's model,
 * and the tests drive the model's tasks through runOn. Time is the scheduler's own, so nothing
 * waits on a real clock.
 */
#pragma once

#include "DictationCore/Concurrency/Spawn.h"
#include "Platform/LanguageModel/LanguageModel.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quillotte::platform {

// What every system language model does, run against the fake and the
// llama.cpp backend. A World gives a model whose answer to every prompt is
// World::answer, on the scheduler's blocking pool.
template <class T>
T runOn(ManualScheduler& scheduler, Task<T> task) {
    // The task moves on only as the scheduler is advanced. The loop allows 10000 steps of 10 ms,
    // 100 seconds of scheduler time, so a task that hangs fails the test instead of blocking it.
    auto handle = spawn(scheduler.main(), std::move(task));
    for (int i = 0; i < 10000 && !handle.isFinished(); ++i) scheduler.advance(milliseconds(10));
    EXPECT_TRUE(handle.isFinished());
    if constexpr (!std::is_void_v<T>) return *handle.finishedValue();
}

template <class World>
class LanguageModelContract : public ::testing::Test {
protected:
    // Order matters: the World takes the scheduler and the model comes from the World, and
    // destruction runs the other way, so the scheduler outlives both.
    ManualScheduler scheduler;
    World world{scheduler};
    std::shared_ptr<LanguageModel> model = world.model();
};

TYPED_TEST_SUITE_P(LanguageModelContract);

TYPED_TEST_P(LanguageModelContract, IsAvailableAndAnswers) {
    EXPECT_TRUE(runOn(this->scheduler, this->model->availability()).isAvailable());
    auto session = this->model->makeSession("You clean up transcripts.");
    EXPECT_EQ(session->instructions(), "You clean up transcripts.");
    EXPECT_FALSE(session->isResponding());
    const auto answer = runOn(this->scheduler, session->respond("hello there", GenerationOptions::greedy()));
    EXPECT_EQ(answer, TypeParam::answer);
    EXPECT_FALSE(session->isResponding());
    // A prewarmed session answers the same, and a session answers again.
    auto warm = this->model->makeSession("You clean up transcripts.");
    runOn(this->scheduler, warm->prewarm());
    EXPECT_EQ(runOn(this->scheduler, warm->respond("hello there", GenerationOptions::greedy())), TypeParam::answer);
    EXPECT_EQ(runOn(this->scheduler, warm->respond("hello again", GenerationOptions::greedy())), TypeParam::answer);
}

TYPED_TEST_P(LanguageModelContract, CountsTokensByLengthAndRole) {
    ASSERT_TRUE(runOn(this->scheduler, this->model->availability()).isAvailable());
    const auto shortText = runOn(this->scheduler, this->model->tokenCount("hi", TokenCountRole::prompt));
    const auto longText = runOn(this->scheduler, this->model->tokenCount(std::string(400, 'a'), TokenCountRole::prompt));
    // A count can be an error, so both are checked before they are dereferenced.
    ASSERT_TRUE(shortText);
    ASSERT_TRUE(longText);
    EXPECT_GT(*longText, *shortText);
    EXPECT_GE(*shortText, 0);
    EXPECT_GT(this->model->contextSize(), 0);
}

TYPED_TEST_P(LanguageModelContract, ACancelledAnswerEndsAsCancelled) {
    ASSERT_TRUE(runOn(this->scheduler, this->model->availability()).isAvailable());
    auto session = this->model->makeSession("You clean up transcripts.");
    // Spawned by hand because runOn keeps its handle to itself, and this test needs one to cancel
    // before the scheduler is run.
    auto handle = spawn(this->scheduler.main(), session->respond("hello there", GenerationOptions::greedy()));
    handle.cancel();
    this->scheduler.runUntilIdle();
    ASSERT_TRUE(handle.isFinished());
    EXPECT_EQ(*handle.finishedValue(), tl::unexpected(LanguageModelSessionError::cancelled()));
    EXPECT_FALSE(session->isResponding());
}

// Each TYPED_TEST_P must be listed here by name; a new test left out of the list is not run for
// any World.
REGISTER_TYPED_TEST_SUITE_P(LanguageModelContract, IsAvailableAndAnswers, CountsTokensByLengthAndRole,
                            ACancelledAnswerEndsAsCancelled);

} // namespace quillotte::platform
