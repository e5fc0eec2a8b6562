/*
 * Checks that the model runtimes are loaded late and at most once, and that a failed load reaches
 * the caller as a reason. CountedRuntimes replaces the loader with one that gives a fixed outcome
 * and counts its calls. The tests go from ModelRuntimes to ModelRuntimesModule, which finds and
 * opens the library file, and then to the deferred Whisper facility and language model, which ask
 * for the runtimes when first used. Asynchronous calls are driven by runOn with a ManualScheduler.
 */
#include "Platform/Modules/ModelRuntimes.h"
#include "Platform/LanguageModel/FakeLanguageModel.h"
#include "Platform/Modules/DeferredLanguageModel.h"
#include "Platform/Modules/DeferredWhisperFacility.h"
#include "Platform/Modules/ModelRuntimesModule.h"
#include "Platform/tests/Defaults/TemporaryFolder.h"
#include "Platform/tests/LanguageModel/LanguageModelContract.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace quillotte::platform {
namespace {

using ::testing::HasSubstr;

// Runtimes whose loader counts its calls and fails with `reason`, or
// gives `entry`.
struct CountedRuntimes {
    // Raised by the loader itself, so it stays 0 until something asks for the entry.
    int loads = 0;
    std::shared_ptr<ModelRuntimes> runtimes;

    explicit CountedRuntimes(tl::expected<const ModelRuntimesEntry*, std::string> outcome) {
        // The loader captures this to reach loads, so the struct must stay at its address and be
        // alive during a load. The outcome is captured by value.
        runtimes = std::make_shared<ModelRuntimes>(
            [this, outcome]() {
                ++loads;
                return outcome;
            },
            "test");
    }
};

TEST(ModelRuntimes, TheyAreLoadedOnceAtTheFirstUseAndAFailureKeepsItsReason) {
    CountedRuntimes failing(tl::unexpected(std::string("no such module")));
    EXPECT_EQ(failing.loads, 0);
    EXPECT_FALSE(failing.runtimes->isLoaded());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(failing.runtimes->entry(), tl::unexpected(std::string("no such module")));
    EXPECT_EQ(failing.loads, 1) << "a module that did not load is not tried again";
    EXPECT_FALSE(failing.runtimes->isLoaded());

    // The loader succeeds here, but the table's version is one too high. Its pointers are null, so
    // the version has to be checked before they are used.
    static constexpr ModelRuntimesEntry stale{ModelRuntimesEntry::currentVersion + 1, nullptr, nullptr, nullptr};
    CountedRuntimes other(&stale);
    auto refused = other.runtimes->entry();
    ASSERT_FALSE(refused);
    EXPECT_THAT(refused.error(), HasSubstr("another version"));

    // The loader reports success with a null table, so entry has to test the pointer itself.
    CountedRuntimes empty(static_cast<const ModelRuntimesEntry*>(nullptr));
    EXPECT_FALSE(empty.runtimes->entry()) << "a module without a table is refused, not called";

    auto linked = linkedModelRuntimes();
    auto entry = linked->entry();
    ASSERT_TRUE(entry);
    // Only the entry call above makes this true; after a failed load it stayed false.
    EXPECT_TRUE(linked->isLoaded());
    EXPECT_EQ((*entry)->version, ModelRuntimesEntry::currentVersion);
}

TEST(ModelRuntimesModule, AMissingOrDamagedModuleIsNamedWithTheReason) {
    TemporaryFolder folder;
    // Never created, so load finds no file and names the path it looked for.
    const auto missing = folder.path() / "missing.so";
    auto none = ModelRuntimesModule::load({missing});
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(),
              "the module libquillotte-model-runtimes.so is not installed (looked for " + missing.string() + ")");

    const auto damaged = folder.path() / "damaged.so";
    // The temporary stream closes the file at the end of this statement, so the text is on disk
    // before load opens it.
    std::ofstream(damaged) << "not a library";
    // The first file that exists is the one loaded; its failure is the reason.
    auto broken = ModelRuntimesModule::load({missing, damaged});
    ASSERT_FALSE(broken);
    EXPECT_THAT(broken.error(), HasSubstr("the module " + damaged.string() + " does not load: "));

    // A library without the table (the C library itself).
    auto foreign = ModelRuntimesModule::load({"/lib/x86_64-linux-gnu/libm.so.6"});
    // The path exists only on some systems. Elsewhere load fails for lack of a file, which is
    // another reason, so nothing is checked.
    if (std::filesystem::exists("/lib/x86_64-linux-gnu/libm.so.6")) {
        ASSERT_FALSE(foreign);
        EXPECT_THAT(foreign.error(), HasSubstr("has no quillotte_model_runtimes_entry"));
    }
}

TEST(ModelRuntimesModule, TheVariableNamesTheOnlyFileElseItIsLookedForBesideTheProgram) {
    const char* before = std::getenv(ModelRuntimesModule::fileVariable);
    // Copied, since the setenv below may invalidate the pointer from getenv.
    const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
    setenv(ModelRuntimesModule::fileVariable, "/somewhere/module.so", 1);
    EXPECT_EQ(ModelRuntimesModule::candidates(), std::vector<std::filesystem::path>{"/somewhere/module.so"});
    unsetenv(ModelRuntimesModule::fileVariable);
    // This link names the running test binary. For a program in /opt/q/bin the candidates would
    // lie in /opt/q/bin and then in /opt/q/lib/quillotte.
    const auto program = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(ModelRuntimesModule::candidates(),
              (std::vector<std::filesystem::path>{program / ModelRuntimesModule::fileName,
                                                  program.parent_path() / "lib" / "quillotte" /
                                                      ModelRuntimesModule::fileName}));
    // The variable is unset at this point, so only a value it had before needs putting back.
    if (saved) setenv(ModelRuntimesModule::fileVariable, saved->c_str(), 1);
}

TEST(DeferredWhisperFacility, ItLoadsNothingUntilAskedAndWithoutItsRuntimeSaysWhy) {
    CountedRuntimes failing(tl::unexpected(std::string("the module is not installed")));
    DeferredWhisperFacility facility(failing.runtimes, {});
    EXPECT_EQ(failing.loads, 0);
    // Answering needs the runtime, so this call causes the load. When that fails the answer is
    // plain false, and the reason comes out of createPipeline below.
    EXPECT_FALSE(facility.supports(WhisperComputeUnits::cpuAndGPU));
    EXPECT_EQ(failing.loads, 1);
    auto pipeline = facility.createPipeline(WhisperPipelineConfiguration{});
    ASSERT_FALSE(pipeline);
    EXPECT_EQ(pipeline.error(), (WhisperFailure{WhisperError::runtimeUnavailable, "the module is not installed"}));
}

// A table whose language model is a fake, with the options it was given.
struct FakeModels {
    // Static because make is a plain function in the table and has no object to carry state. It
    // must be set before make runs, which dereferences it.
    static inline ContinuousClock* clock = nullptr;
    // Empty until make has run, which shows a test that the model was made. It outlives a test, so
    // it is reset before use.
    static inline std::optional<LlamaLanguageModel::Options> given;
    static std::shared_ptr<LanguageModel> make(LlamaLanguageModel::Options options) {
        given = options;
        return std::make_shared<FakeLanguageModel>(*clock);
    }
    // Only the language model's maker is filled in; the two null pointers must not be called
    // through this table.
    static constexpr ModelRuntimesEntry entry{ModelRuntimesEntry::currentVersion, nullptr, nullptr, make};
};

TEST(DeferredLanguageModel, ItMakesTheModelAtItsFirstUseWithTheOptionsItWasGiven) {
    ManualScheduler scheduler;
    FakeModels::clock = &scheduler.clocks().continuous;
    FakeModels::given.reset();
    CountedRuntimes runtimes(&FakeModels::entry);
    DeferredLanguageModel model(runtimes.runtimes, {std::filesystem::path("/models/a.gguf"), 2048, 1, nullptr, {}});
    // The size comes from the options, so asking for it does not load the runtime.
    EXPECT_EQ(model.contextSize(), 2048);
    EXPECT_EQ(runtimes.loads, 0);
    // The first real use: it loads the runtime and has make called with the options given above.
    EXPECT_TRUE(runOn(scheduler, model.availability()).isAvailable());
    ASSERT_TRUE(FakeModels::given);
    EXPECT_EQ(FakeModels::given->modelFile, std::filesystem::path("/models/a.gguf"));
    EXPECT_EQ(FakeModels::given->contextSize, 2048);
    EXPECT_TRUE(runOn(scheduler, model.makeSession("Tidy it.")->respond("hello", GenerationOptions::greedy())));
    // The availability check and the session's answer share one load.
    EXPECT_EQ(runtimes.loads, 1);
}

TEST(DeferredLanguageModel, WithoutItsRuntimeItReadsAsAModelThatDoesNotLoad) {
    ManualScheduler scheduler;
    CountedRuntimes failing(tl::unexpected(std::string("the module is not installed")));
    DeferredLanguageModel model(failing.runtimes, {std::filesystem::path("/models/a.gguf"), 4096, 0, nullptr, {}});
    const LanguageModelAvailability availability = runOn(scheduler, model.availability());
    ASSERT_FALSE(availability.isAvailable());
    EXPECT_EQ(availability.unavailableCase()->reason, LanguageModelUnavailableReason::other);
    EXPECT_THAT(availability.unavailableCase()->detail, HasSubstr("the module is not installed"));
    const auto unloaded = tl::unexpected(LanguageModelSessionError::generation(GenerationError::assetsUnavailable));
    EXPECT_EQ(runOn(scheduler, model.tokenCount("hello", TokenCountRole::prompt)), unloaded);
    // A session is given even without a runtime and keeps its instructions. prewarm simply
    // finishes, and the error comes out only when the session is asked to respond.
    auto session = model.makeSession("Tidy it.");
    EXPECT_EQ(session->instructions(), "Tidy it.");
    runOn(scheduler, session->prewarm());
    EXPECT_EQ(runOn(scheduler, session->respond("hello", GenerationOptions::greedy())), unloaded);
    EXPECT_EQ(model.contextSize(), 4096);
    // Availability, token count, prewarm and response all met the failed runtime, yet the loader
    // ran once.
    EXPECT_EQ(failing.loads, 1);
}

} // namespace
} // namespace quillotte::platform
