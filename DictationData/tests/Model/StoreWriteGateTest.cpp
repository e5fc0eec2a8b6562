#include "DictationData/Model/StoreWriteGate.h"
#include "DictationData/Model/ModelContainer.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/tests/support/StoreFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace quillotte {
namespace {

using namespace std::chrono_literals;

TEST(StoreWriteGate, OneWriterAtATimeAndTheNextGoesInWhenItLeaves) {
    StoreWriteGate gate;
    auto first = gate.enter(10ms);
    ASSERT_TRUE(first);
    EXPECT_FALSE(gate.enter(10ms)) << "a second writer may not go in while the first is in";

    auto waiting = std::async(std::launch::async, [&] { return gate.enter(5s).has_value(); });
    first->release();
    EXPECT_TRUE(waiting.get());
}

// A save of one store worker waits out another's that holds the file for
// longer than SQLite's short lock wait, as a slow disk makes it do.
TEST(StoreWriteGate, ASaveWaitsForAnotherWorkersLongSaveInsteadOfFailingAsBusy) {
    testing::TemporaryFolder folder;
    auto container = testing::openStore(folder.path());
    auto holder = testing::contextOf(container);
    holder->insert(std::make_shared<Dictation>(Uuid::random(), Date{1}, "", "UTC"));
    ASSERT_TRUE(holder->fetchCount<Dictation>()); // writes the row into an open transaction

    std::promise<void> started;
    auto other = std::async(std::launch::async, [&] {
        auto context = testing::contextOf(container);
        context->insert(std::make_shared<Dictation>(Uuid::random(), Date{2}, "", "UTC"));
        started.set_value();
        return context->save();
    });
    started.get_future().wait();
    std::this_thread::sleep_for(ModelContainer::lockWait * 3);
    ASSERT_TRUE(holder->save());

    auto saved = other.get();
    ASSERT_TRUE(saved) << saved.error().message;
    EXPECT_EQ(*testing::contextOf(container)->fetchCount<Dictation>(), 2);
}

} // namespace
} // namespace quillotte
