// The engine factories over the real model runtimes: a generated GGUF model
// in the language-model folder and a generated ggml Whisper model in the
// Whisper folder, both as a user puts them in place.
#include "DictationCleanup/ModelCleanup/AppleOnDeviceCleanupEngine.h"
#include "DictationCleanup/Tidy/RuleBasedCleanupEngine.h"
#include "DictationCore/Cleanup/CleanupFailure.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"
#include "DictationSpeech/Whisper/WhisperEngine.h"
#include "DictationSpeech/Whisper/WhisperModels.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Defaults/InMemoryUserDefaults.h"
#include "Platform/LanguageModel/LanguageModelLocation.h"
#include "Platform/LanguageModel/LlamaLanguageModel.h"
#include "Platform/Whisper/CurlWhisperModelHub.h"
#include "Platform/Whisper/WhisperCppFacility.h"
#include "Platform/tests/support/GeneratedWhisperModel.h"
#include "Platform/tests/support/LanguageModel/GeneratedLanguageModel.h"
#include "Platform/tests/support/LoopbackHttpServer.h"
#include "TestSupport/Concurrency/ManualScheduler.h"
#include "ZudavavozIze/App/InstalledWhisperModels.h"
#include "ZudavavozIze/App/Shell/HistoryPageServices.h"
#include "ZudavavozIze/tests/App/EnvironmentHarness.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using testing::EnvironmentHarness;

std::vector<std::string> noticeTexts(LoggingPill& pill) {
    std::vector<std::string> texts;
    for (const PillNotice& notice : pill.notices()) texts.push_back(notice.text);
    return texts;
}

// Plain substring search, so a check can name the fixed part of a log line and leave out what
// varies around it, such as a reason or a variant. An empty list gives false.
bool anyMessageContains(const std::vector<std::string>& messages, const std::string& part) {
    for (const std::string& m : messages)
        if (m.find(part) != std::string::npos) return true;
    return false;
}

// Shared setup for the clean-up tests: the on-device engine is chosen in the settings and a real
// llama runtime is plugged in, but no model file is written. Whether modelFile() holds a good
// model, broken bytes or nothing is what a test varies, and it must do so before it makes or
// starts an environment.
class AppEnvironmentCleanupModel : public ::testing::Test {
protected:
    void SetUp() override {
        h.dataFolder = folder.path();
        h.storage->setValue(SettingValue::ofString("apple.on-device"), "engine.cleanup");
        // The factory below keeps this raw pointer, so it may only be used while the harness that
        // owns the scheduler is alive. Storing the factory in that same harness keeps the two
        // together.
        BlockingPool* blocking = &h.scheduler.blocking();
        h.languageModel = [blocking](const fs::path& file) -> std::shared_ptr<platform::LanguageModel> {
            return platform::LlamaLanguageModel::make({file, 4096, 1, blocking, {}});
        };
        // The folder is made here because the tests open modelFile() for writing directly, and an
        // ofstream creates no missing folders; it would fail without throwing and leave no file at
        // all.
        fs::create_directories(platform::LanguageModelLocation::folder(folder.path()));
    }
    // With no file setting stored, this is the path the environment looks at; the test without a
    // model finds this same path in the log.
    fs::path modelFile() const { return platform::LanguageModelLocation::folder(folder.path()) / "model.gguf"; }
    // Runs whichever engine the environment holds at the moment of the call, on-device or rules,
    // and drives its task to the end on the harness's scheduler. The failure is handed back rather
    // than asserted, because some tests expect one.
    tl::expected<std::string, CleanupFailure> cleanUp(AppEnvironment& env, std::string transcript) {
        CleanupContext context;
        context.appCategory = AppCategory::prose;
        context.tokenBudget = 4096;
        return testing::runTask(h.scheduler,
                                env.cleanup().cleanupEngine.get()->cleanUp(std::move(transcript), context));
    }

    // Declared before the harness, so it is destroyed after it: the environment goes first, while
    // the folder its files are in still stands. Keep this order.
    testing::TemporaryFolder folder;
    EnvironmentHarness h;
};

TEST_F(AppEnvironmentCleanupModel, AModelInPlaceCleansUpThroughLlama) {
    quillotte::testing::GeneratedLanguageModel::writeScripted(modelFile(), "Send the report to Maria by Friday.");
    AppEnvironment& env = h.make();
    // The cast tells the two outcomes apart: with no model in place the same setting yields a
    // RuleBasedCleanupEngine, and the cast would give null.
    auto engine = std::dynamic_pointer_cast<AppleOnDeviceCleanupEngine>(env.cleanup().cleanupEngine.get());
    ASSERT_TRUE(engine);
    auto cleaned = cleanUp(env, "send the report to maria by friday");
    // The streamed part is evaluated only when the assertion fails, so error() is not called on a
    // result that holds a value.
    ASSERT_TRUE(cleaned.has_value()) << caseName(cleaned.error());
    EXPECT_EQ(*cleaned, "Send the report to Maria by Friday.");
}

// The re-clean lab compares with an on-device engine of its own, never the
// session's: the same model file, but without the speaker's profile, with
// the fixed 2.5 s limit and only the standard spoken commands.
TEST_F(AppEnvironmentCleanupModel, TheReCleanLabRunsAnOnDeviceEngineOfItsOwn) {
    quillotte::testing::GeneratedLanguageModel::writeScripted(modelFile(), "Send the report to Maria by Friday.");
    AppEnvironment& env = h.make();
    auto session = std::dynamic_pointer_cast<AppleOnDeviceCleanupEngine>(env.cleanup().cleanupEngine.get());
    ASSERT_TRUE(session);
    const HistoryPage::Services services = historyPageServices(env);
    ASSERT_TRUE(services.engineOptions);
    const std::vector<ReCleanEngineOption> options = services.engineOptions();
    // Must stop the test when it fails, since front() on an empty vector is undefined.
    ASSERT_FALSE(options.empty());
    EXPECT_EQ(options.front().id, "apple.on-device");
    auto lab = std::dynamic_pointer_cast<AppleOnDeviceCleanupEngine>(options.front().engine);
    ASSERT_TRUE(lab);
    // Compares addresses. Both pointers keep their engines alive, so unequal addresses mean two
    // separate objects, while two casts of one shared engine would compare equal.
    EXPECT_NE(lab, session);
    EXPECT_EQ(lab->configuration().timeout, milliseconds(2500));
    EXPECT_FALSE(lab->configuration().scalesTimeoutWithLength);
    EXPECT_TRUE(lab->configuration().recoversFromEcho);
    EXPECT_EQ(lab->configuration().speakerProfile, CleanupSpeakerProfile{});
    EXPECT_EQ(lab->configuration().commandOptions, SpokenCommandOptions::standard());
    // The fixture's cleanUp() would run the session's engine, so the same context is built again
    // here and given to the lab's engine directly.
    CleanupContext context;
    context.appCategory = AppCategory::prose;
    context.tokenBudget = 4096;
    const auto cleaned = testing::runTask(h.scheduler, lab->cleanUp("send the report to maria by friday", context));
    ASSERT_TRUE(cleaned.has_value()) << caseName(cleaned.error());
    EXPECT_EQ(*cleaned, "Send the report to Maria by Friday.");
}

// The factory from SetUp, for a harness other than the fixture's. It must be built from the
// harness it is assigned to, because it holds a pointer to that harness's blocking pool and must
// not outlive it.
std::function<std::shared_ptr<platform::LanguageModel>(const fs::path&)> llamaOn(EnvironmentHarness& harness) {
    BlockingPool* blocking = &harness.scheduler.blocking();
    return [blocking](const fs::path& file) -> std::shared_ptr<platform::LanguageModel> {
        return platform::LlamaLanguageModel::make({file, 4096, 1, blocking, {}});
    };
}

// A model file cut short or of random bytes is said at start, with the
// reason, in the log and the tooltip; a model that loads says nothing.
TEST_F(AppEnvironmentCleanupModel, ADamagedModelFileIsSaidAtStartWithItsReason) {
    // clang-format off
    const struct { const char* name; std::string bytes; } damages[] = {
        {"cutShort",    std::string("GGUF\x03\x00\x00\x00", 8)},
        {"randomBytes", std::string(4096, '\x5a')},
    };
    // clang-format on
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        // The temporary stream is closed at the end of this statement, so the bytes are on disk
        // before the environment starts. Truncating replaces the previous row's file. The short
        // row was built with an explicit length of 8, so its zero bytes are written too.
        std::ofstream(modelFile(), std::ios::binary | std::ios::trunc) << damage.bytes;
        // A new harness for each row, so a problem or log line left by the row before cannot
        // satisfy this row's checks. Only the settings storage is shared, as it carries the choice
        // of the on-device engine.
        EnvironmentHarness run;
        run.dataFolder = folder.path();
        run.storage = h.storage;
        run.languageModel = llamaOn(run);
        AppEnvironment& env = run.started({false, false});
        ASSERT_TRUE(env.cleanup().cleanupProblem.get());
        // Only the start is compared, up to and including the path. The loader's own wording after
        // it is left open, so both kinds of damage fit one check.
        EXPECT_THAT(*env.cleanup().cleanupProblem.get(),
                    ::testing::StartsWith("The clean-up model did not load: cannot load " + modelFile().string()));
        EXPECT_TRUE(anyMessageContains(run.messages(), "The clean-up model did not load: cannot load "));
    }
    // The same path now gets a model that loads, and a third harness reads it. This shows that the
    // problem above came from the bytes and not from the setup.
    quillotte::testing::GeneratedLanguageModel::writeScripted(modelFile(), "Fine.");
    EnvironmentHarness loads;
    loads.dataFolder = folder.path();
    loads.storage = h.storage;
    loads.languageModel = llamaOn(loads);
    EXPECT_EQ(loads.started({false, false}).cleanup().cleanupProblem.get(), std::nullopt);
}

TEST_F(AppEnvironmentCleanupModel, AnAnswerTheChecksRefuseOrADamagedFileFailsTheCleanupAndNeverGivesNothing) {
    // A refusal in place of a clean-up: the engine fails, so the session
    // inserts the transcript itself (the raw fallback), never an empty text.
    quillotte::testing::GeneratedLanguageModel::writeScripted(modelFile(), "I'm sorry, but I can't help with that.");
    {
        // The block ends the use of this reference before h.make() is called again further down.
        AppEnvironment& env = h.make();
        auto cleaned = cleanUp(env, "send the report to maria by friday");
        // An error is the wanted result here. If a text came back instead, it is printed, and only
        // in that case is the value read.
        ASSERT_FALSE(cleaned.has_value()) << *cleaned;
    }
    // Bytes that are no model: the engine stands, says why, and fails each
    // clean-up the same way.
    {
        // The braces matter: the stream has to be flushed and closed before the next environment
        // opens the file.
        std::ofstream out(modelFile(), std::ios::binary | std::ios::trunc);
        out << "not a gguf file";
    }
    AppEnvironment& env = h.make();
    // A file that is present but does not load keeps the on-device engine in place. Only a missing
    // file or a setting that names none leads to the rules, as the next test shows.
    ASSERT_TRUE(std::dynamic_pointer_cast<AppleOnDeviceCleanupEngine>(env.cleanup().cleanupEngine.get()));
    const CleanupEngineAvailability available =
        testing::runTask(h.scheduler, env.cleanup().cleanupEngine.get()->availability());
    EXPECT_FALSE(available.is<CleanupEngineAvailability::Available>()) << caseName(available);
    EXPECT_FALSE(cleanUp(env, "send the report to maria by friday").has_value());
}

TEST_F(AppEnvironmentCleanupModel, WithoutAModelFileTheRulesCleanUpAndTheLogSaysWhy) {
    AppEnvironment& env = h.make();
    ASSERT_TRUE(std::dynamic_pointer_cast<RuleBasedCleanupEngine>(env.cleanup().cleanupEngine.get()));
    // The full path is part of the expected line, so the log tells the user exactly where a model
    // would have to be put.
    EXPECT_TRUE(anyMessageContains(h.messages(), "the on-device clean-up model is not in place: there is no model at " +
                                                     modelFile().string()));
    auto cleaned = cleanUp(env, "um send the report to maria");
    ASSERT_TRUE(cleaned.has_value());
    // Only the middle of the sentence is fixed. What the rules do with the leading "um" or with
    // capitals at the start is left open, so "Send the report to maria." would pass as well.
    EXPECT_THAT(*cleaned, ::testing::HasSubstr("report to maria"));

    // A setting that tries to leave the folder names no file at all.
    h.storage->setValue(SettingValue::ofString("../elsewhere.gguf"), platform::LanguageModelLocation::fileSetting.name);
    AppEnvironment& again = h.make();
    ASSERT_TRUE(std::dynamic_pointer_cast<RuleBasedCleanupEngine>(again.cleanup().cleanupEngine.get()));
    // The first environment logged a different reason, a missing file, so this text can only come
    // from the second one, even if the harness still holds the earlier lines.
    EXPECT_TRUE(anyMessageContains(h.messages(), "names no file (\"../elsewhere.gguf\")"));
}

// Shared setup for the tests in which the user has chosen Whisper. The runtime is real, but the
// hub factory fails whenever it is asked, so these tests use no network and a model can only come
// from files a test writes itself.
class AppEnvironmentWhisperModel : public ::testing::Test {
protected:
    void SetUp() override {
        h.dataFolder = folder.path();
        h.storage->setValue(SettingValue::ofString("whisper"), "engine.speech");
        h.whisperFacility = platform::WhisperCppFacility::create({1, true});
        h.whisperModels = std::make_shared<InstalledWhisperModels>(
            h.defaults, folder.path(), h.scheduler.blocking(),
            []() -> tl::expected<std::shared_ptr<platform::WhisperModelHub>, AnyError> {
                return tl::unexpected(AnyError(Cancelled{}));
            });
    }
    testing::TemporaryFolder folder;
    EnvironmentHarness h;
};

TEST_F(AppEnvironmentWhisperModel, AModelInTheWhisperFolderIsLoadedAndWarmedAtStart) {
    // The last folder name is the variant: "small.en" here is what the Ready state reports below.
    // The folder has to be filled before the start, which is when the model is looked for and
    // loaded.
    const fs::path variant = folder.path() / "whisper.cpp" / "models" / "ggerganov" / "whisper.cpp" / "small.en";
    quillotte::testing::GeneratedWhisperModel::writeFolder(variant, quillotte::testing::WhisperModelShape::small(),
                                                           {{"hello", "world"}, 1.0});
    AppEnvironment& env = h.started();
    ASSERT_TRUE(std::dynamic_pointer_cast<WhisperEngine>(env.speech().speechEngine.get()));
    ASSERT_TRUE(env.speech().whisperModel.get().is<WhisperModelState::Ready>())
        << caseName(env.speech().whisperModel.get());
    // getIf gives a pointer that is followed without a check, here and on the next line. That is
    // sound only because the assertion above has already established the Ready state.
    EXPECT_EQ(env.speech().whisperModel.get().getIf<WhisperModelState::Ready>()->variant, "small.en");
    EXPECT_GT(env.speech().whisperModel.get().getIf<WhisperModelState::Ready>()->bytes, 0);
    EXPECT_TRUE(anyMessageContains(h.logs->messages("WhisperEngine"), "speech model phase=load stage=graphics"));
    EXPECT_FALSE(anyMessageContains(h.messages(), "speech engine warm-up failed"));
    // Only the fixed beginning is matched, since the notice goes on after "Hold ".
    EXPECT_THAT(noticeTexts(h.pill()), ::testing::Contains(::testing::HasSubstr("Ready. Hold ")));
}

TEST_F(AppEnvironmentWhisperModel, WithoutAModelTheWhisperChoiceSaysItIsNotDownloadedAndADownloadFailureIsShown) {
    AppEnvironment& env = h.started();
    // The user's choice stands without a model: the engine is still Whisper and no other one takes
    // its place. The missing model shows in the state, the log and the pill instead.
    ASSERT_TRUE(std::dynamic_pointer_cast<WhisperEngine>(env.speech().speechEngine.get()));
    EXPECT_TRUE(env.speech().whisperModel.get().is<WhisperModelState::NotDownloaded>());
    EXPECT_TRUE(h.logged("speech engine warm-up failed: modelUnavailable"));
    EXPECT_THAT(noticeTexts(h.pill()), ::testing::Contains(::testing::HasSubstr("The speech model did not load.")));
    // The download gets as far as the fixture's hub factory, which returns an error, so the state
    // moves from NotDownloaded to Failed without a transfer.
    env.speech().whisperModelDownloads().download();
    h.scheduler.runUntilIdle();
    EXPECT_TRUE(env.speech().whisperModel.get().is<WhisperModelState::Failed>());
    EXPECT_TRUE(std::dynamic_pointer_cast<WhisperEngine>(env.speech().speechEngine.get()));
}

// Stands outside the Whisper fixture on purpose, because that one stores "whisper" as the chosen
// engine, and this test needs a user who has chosen none.
TEST(AppEnvironmentWhisperDownload, ADownloadedModelIsReadyAndBecomesTheEngineWhenNoneWasChosen) {
    testing::TemporaryFolder folder;
    quillotte::testing::LoopbackHttpServer server;
    // One string is the source of everything the server says: it is served as the file, and its
    // hash and length go into the listing, so the two agree.
    const std::string model = quillotte::testing::GeneratedWhisperModel::bytes(
        quillotte::testing::WhisperModelShape::small(), {{"hello", "world"}, 1.0});
    // The doubled braces are fmt's way of writing literal ones. Only the two single pairs are
    // filled in, first with the hash and then with the length.
    server.route(
        "/api/models/ggerganov/whisper.cpp/tree/main",
        {fmt::format(R"([{{"type":"file","path":"ggml-base.en.bin","size":1,"lfs":{{"oid":"{}","size":{}}}}}])",
                     platform::sha256Hex(model), model.size()),
         "application/json"});
    // The variant comes from the file name: "ggml-base.en.bin" is later reported as "base.en".
    server.route("/ggerganov/whisper.cpp/resolve/main/ggml-base.en.bin", {model});

    EnvironmentHarness h;
    h.dataFolder = folder.path();
    h.whisperFacility = platform::WhisperCppFacility::create({1, true});
    // Copied into the factory by value, so the factory holds no reference to the server object.
    const std::string endpoint = server.endpoint();
    h.whisperModels = std::make_shared<InstalledWhisperModels>(
        h.defaults, folder.path(), h.scheduler.blocking(),
        [endpoint]() -> tl::expected<std::shared_ptr<platform::WhisperModelHub>, AnyError> {
            platform::CurlWhisperModelHub::Settings settings;
            settings.endpoint = endpoint;
            auto hub = platform::CurlWhisperModelHub::create(settings);
            if (!hub) return tl::unexpected(AnyError(hub.error()));
            return std::shared_ptr<platform::WhisperModelHub>(std::move(*hub));
        });
    AppEnvironment& env = h.started();
    EXPECT_EQ(env.speech().speechEngine.get()->identifier(), "apple.dictation-transcriber");
    EXPECT_TRUE(env.speech().whisperModel.get().is<WhisperModelState::NotDownloaded>());

    env.speech().whisperModelDownloads().download();
    // The transfer goes over a real socket, so running until idle could return while it is still
    // under way; hence the wait of up to 30 seconds. It ends on failure as well as success, and
    // the Ready assertion below tells them apart.
    h.scheduler.runUntil([&] { return !env.speech().whisperModel.get().is<WhisperModelState::Downloading>(); },
                         std::chrono::seconds(30));
    // Leaving Downloading is not the last step. The jobs still queued are run out first, so that
    // the checks below see the engine after the switch.
    h.scheduler.runUntilIdle();
    ASSERT_TRUE(env.speech().whisperModel.get().is<WhisperModelState::Ready>())
        << caseName(env.speech().whisperModel.get());
    EXPECT_EQ(env.speech().whisperModel.get().getIf<WhisperModelState::Ready>()->variant, "base.en");
    EXPECT_TRUE(h.logged("Whisper model downloaded"));
    ASSERT_TRUE(std::dynamic_pointer_cast<WhisperEngine>(env.speech().speechEngine.get()));
    // The session must hold the very same engine object as the speech part, not merely another
    // Whisper engine.
    EXPECT_EQ(env.coordinator()->speechEngine(), env.speech().speechEngine.get());
    EXPECT_TRUE(anyMessageContains(h.logs->messages("WhisperEngine"),
                                   "speech model phase=load stage=graphics variant=base.en"));
}

TEST(AppEnvironmentWhisperDownload, TheRecommendedVariantIsTheHubsMostPreferredListedOne) {
    testing::TemporaryFolder folder;
    quillotte::testing::LoopbackHttpServer server;
    // The preferred variant is listed second of three, so neither taking the first entry nor the
    // last would give the expected answer.
    server.route("/api/models/ggerganov/whisper.cpp/tree/main",
                 {R"([{"type":"file","path":"ggml-base.en.bin","size":1},)"
                  R"({"type":"file","path":"ggml-large-v3_turbo.bin","size":1},)"
                  R"({"type":"file","path":"ggml-medium.bin","size":1}])",
                  "application/json"});
    const std::string endpoint = server.endpoint();
    ManualScheduler scheduler;
    auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    InstalledWhisperModels listed(defaults, folder.path(), scheduler.blocking(),
                                  [endpoint]() -> tl::expected<std::shared_ptr<platform::WhisperModelHub>, AnyError> {
                                      platform::CurlWhisperModelHub::Settings settings;
                                      settings.endpoint = endpoint;
                                      auto hub = platform::CurlWhisperModelHub::create(settings);
                                      if (!hub) return tl::unexpected(AnyError(hub.error()));
                                      return std::shared_ptr<platform::WhisperModelHub>(std::move(*hub));
                                  });
    auto asked = spawn(scheduler.main(), listed.recommendedVariant());
    // The answer needs a real request to the loopback server, so the scheduler is run until the
    // task finishes, with a limit. The value may be read only after that.
    ASSERT_TRUE(scheduler.runUntil([&] { return asked.isFinished(); }, std::chrono::seconds(30)));
    EXPECT_EQ(*asked.finishedValue(), std::optional<std::string>("large-v3_turbo"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "asking downloads nothing";
}

// With no hub to list the variants, the hub's small default is not offered:
// over an installed large model it would read as a stronger version of it.
TEST(AppEnvironmentWhisperDownload, WithoutAHubNothingIsRecommendedWhateverIsInstalled) {
    for (const std::optional<std::string>& installed :
         {std::optional<std::string>(), std::optional<std::string>("large-v3_turbo")}) {
        SCOPED_TRACE(installed.value_or("nothing installed"));
        testing::TemporaryFolder folder;
        ManualScheduler scheduler;
        auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
        if (installed) {
            // Only the record of the chosen variant is written, and no model file is put in the
            // folder.
            ASSERT_TRUE(defaults->setValue(WhisperModels::variantKey, platform::DefaultsValue(*installed)));
        }
        InstalledWhisperModels offline(defaults, folder.path(), scheduler.blocking(),
                                       []() -> tl::expected<std::shared_ptr<platform::WhisperModelHub>, AnyError> {
                                           return tl::unexpected(AnyError(Cancelled{}));
                                       });
        // Checks the setup itself: the stored variant is read back, or nullopt in the row without
        // one. Otherwise the second row could pass while testing the same case as the first.
        ASSERT_EQ(offline.variant(), installed);
        auto none = spawn(scheduler.main(), offline.recommendedVariant());
        // Running until idle is enough here, unlike in the test above, because the hub factory
        // fails at once and there is no request to wait for.
        scheduler.runUntilIdle();
        ASSERT_TRUE(none.isFinished());
        EXPECT_EQ(*none.finishedValue(), std::nullopt);
    }
}

} // namespace
} // namespace quillotte
