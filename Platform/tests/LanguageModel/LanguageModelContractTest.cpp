/*
 * Runs the shared language model tests against two Worlds, a scripted fake and llama.cpp reading a
 * generated model file. Each World has the same answer text, which the tests read through its
 * type.
 */
#include "Platform/tests/LanguageModel/LanguageModelContract.h"

#include "Platform/LanguageModel/FakeLanguageModel.h"
#include "Platform/LanguageModel/LlamaLanguageModel.h"
#include "Platform/tests/Defaults/TemporaryFolder.h"
#include "Platform/tests/support/LanguageModel/GeneratedLanguageModel.h"

namespace quillotte::platform {
namespace {

struct FakeWorld {
    static constexpr const char* answer = "Hello there.";
    std::shared_ptr<FakeLanguageModel> fake;
    explicit FakeWorld(ManualScheduler& scheduler) : fake(std::make_shared<FakeLanguageModel>(scheduler.continuousClock())) {
        // The reply takes 50 ms of the scheduler's clock, so it arrives only once a test advances
        // time.
        fake->setScript([](const std::string&, const std::string&) {
            return FakeReply::text(answer, milliseconds(50));
        });
    }
    std::shared_ptr<LanguageModel> model() { return fake; }
};

// llama.cpp running a generated model, its blocking work inline on the scheduler.
struct LlamaWorld {
    static constexpr const char* answer = "Hello there.";
    // Declared before the model so that the folder is destroyed after it, and the model never
    // outlives the file it was made from.
    TemporaryFolder folder;
    std::shared_ptr<LlamaLanguageModel> llama;
    explicit LlamaWorld(ManualScheduler& scheduler) {
        const auto file = folder.path() / "model.gguf";
        testing::GeneratedLanguageModel::writeScripted(file, answer);
        llama = LlamaLanguageModel::make({file, 4096, 2, &scheduler.blocking(), {}});
    }
    std::shared_ptr<LanguageModel> model() { return llama; }
};

using Worlds = ::testing::Types<FakeWorld, LlamaWorld>;
INSTANTIATE_TYPED_TEST_SUITE_P(Both, LanguageModelContract, Worlds);

} // namespace
} // namespace quillotte::platform
