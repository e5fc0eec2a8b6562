/*
 * Two workers save rows of different types into one container at the same time, each on a thread
 * of its own, and a separate context then counts what arrived. The test starts both coroutines,
 * waits until both report that they have finished, looks at their results and only then reads the
 * store.
 */
#include "DictationData/Model/ModelActor.h"
#include "DictationData/Models/Dictation.h"
#include "DictationData/Models/DictionaryTerm.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "TestSupport/Matchers/ExpectedMatchers.h"

#include "DictationCore/Concurrency/Hop.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/ThreadExecutor.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

namespace quillotte {
namespace {

// A store actor of the kind the history and personalization stores are:
// every save is its own transaction on the actor's own connection.
class Recorder final : public ModelActor {
public:
    using ModelActor::ModelActor;

    // The hop comes first so that the context is asked for and used on the actor's own executor.
    // Saving inside the loop turns 150 rows into 150 saves, which gives the two writers many
    // chances to meet; the first error ends the run, with the rows before it already saved.
    Task<tl::expected<int, ModelError>> record(int count, bool terms) {
        co_await hop(executor());
        auto context = this->context();
        if (!context) co_return tl::unexpected(context.error());
        for (int i = 0; i < count; ++i) {
            if (terms)
                (*context)->insert(std::make_shared<DictionaryTerm>(Uuid::random(), "term", "", Date{double(i)}));
            else
                (*context)->insert(std::make_shared<Dictation>(Uuid::random(), Date{double(i)}, "", "UTC"));
            auto saved = (*context)->save();
            if (!saved) co_return tl::unexpected(saved.error());
        }
        co_return count;
    }
};

TEST(ModelActor, TwoStoreWorkersWriteAtOnceEachOnItsOwnThreadAndConnection) {
    testing::TemporaryFolder folder;
    auto container = testing::openStore(folder.path());
    ThreadExecutor historyThread("history"), personalizationThread("personalize");
    Recorder history(container, historyThread), personalization(container, personalizationThread);
    auto a = spawn(historyThread, history.record(150, false));
    auto b = spawn(personalizationThread, personalization.record(150, true));
    ManualScheduler scheduler;
    ASSERT_TRUE(scheduler.runUntil([&] { return a.isFinished() && b.isFinished(); }, std::chrono::seconds(60)));
    // The message after << is evaluated only when the check fails, so error() is not called on a
    // result that holds a value.
    ASSERT_TRUE(a.finishedValue()->has_value()) << a.finishedValue()->error().message;
    ASSERT_TRUE(b.finishedValue()->has_value()) << b.finishedValue()->error().message;
    auto reader = testing::contextOf(container);
    EXPECT_EQ(*reader->fetchCount<Dictation>(), 150);
    EXPECT_EQ(*reader->fetchCount<DictionaryTerm>(), 150);
}

} // namespace
} // namespace quillotte
