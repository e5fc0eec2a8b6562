/*
 * Covers the texts shown for each status, the manager with its real file steps, and recognition
 * with a compiled model. The manager tests run on a manual scheduler, so each build moves only
 * when the test lets it. The last test uses real threads and Pocketsphinx, and transcribes the
 * same recording without and with the custom files to show that they make the difference.
 */
#include "DictationCore/Concurrency/DefaultPool.h"
#include "DictationCore/Concurrency/SharedPool.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationCore/Concurrency/Strand.h"
#include "DictationSpeech/CustomLanguageModel/CustomLanguageModelManager.h"
#include "DictationSpeech/Support/BlockingWait.h"
#include "DictationSpeech/SystemTranscriber/DictationTranscriberEngine.h"
#include "DictationSpeech/Transcription/FileTranscription.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "Platform/Speech/PocketsphinxRecognitionSystem.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace quillotte {
namespace {

namespace fs = std::filesystem;

// A folder named after the process and the test, removed when the object goes out of scope.
// Declare it before whatever uses its files: locals are destroyed in reverse order, so the folder
// then goes last.
struct Folder {
    fs::path path = fs::temp_directory_path() / ("quillotte-clm-" + std::to_string(getpid()) + "-" +
                                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ~Folder() { fs::remove_all(path); }
};

// One term with a full pronunciation, so that a build has a dictionary line to write as well as a
// phrase.
CustomLanguageModelSources kombucha() {
    CustomLanguageModelSources s;
    s.localeIdentifier = "en_US";
    s.terms = {{"Kombucha", "K AA M B UW CH AH", 3}};
    return s;
}

// Asks the recogniser itself for its symbols, so that the pronunciations are checked against what
// the real model knows and not against a fixed list.
PhonemeSymbolSet cmuPhones() {
    return CustomPronunciationSupport::supportedPhonemes(*platform::PocketsphinxRecognitionSystem::make(), "en_US");
}

using StageResult = CustomLanguageModelManager::StageResult;

// Walks through the statuses with the text and the model flag expected for each. Only the unproven
// and the ready status have a model that can be used.
TEST(CustomLanguageModelStatus, TheSettingsShowATextForEveryCaseButOff) {
    struct Row {
        CustomLanguageModelStatus status;
        const char* message;
        bool hasModel;
    };
    // clang-format off
    const Row rows[] = {
        {CustomLanguageModelStatus::failed("build"), "Could not be built (build). Quillotte is unaffected.", false},
        {CustomLanguageModelStatus::off(),           "",                                                      false},
        {CustomLanguageModelStatus::empty(),         "Add a dictionary term first.",                          false},
        {CustomLanguageModelStatus::building(),      "Building\u2026",                                        false},
        {CustomLanguageModelStatus::unproven(),      "Built. It starts working on your next dictation.",      true},
        {CustomLanguageModelStatus::ready(),         "In use.",                                               true},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(row.status.message(), row.message);
        EXPECT_EQ(row.status.hasModel(), row.hasModel);
        // One true flag is not enough, whichever it is: the text is shown only when both are.
        EXPECT_EQ(row.status.displayText(true, false), std::nullopt);
        EXPECT_EQ(row.status.displayText(false, true), std::nullopt);
        const auto shown = row.status.displayText(true, true);
        // For the off status, whose message is empty, the result is an empty optional and not an
        // empty string.
        EXPECT_EQ(shown.has_value(), *row.message != '\0');
        EXPECT_EQ(shown.value_or(""), row.message);
    }
}

// Covers an export that goes on after its build was cancelled. The build starts, the reset runs
// while the export is held at the gate, and the gate is opened last. A late success must not bring
// back the status or the fingerprint that the reset cleared.
TEST(CustomLanguageModelManager, ABuildCancelledByResetDoesNotOverwriteTheResetState) {
    ManualScheduler scheduler;
    platform::ScopedLogCapture logs;
    Folder folder;
    auto gate = AsyncStream<int>::make();
    struct Slow {
        static Task<StageResult> exportData(AsyncStream<int> gate, std::string locale, std::string id,
                                            CustomLanguageModelPlan plan, fs::path url) {
            (void)co_await gate.next(); // an export that ignores its cancellation
            // The result of the wait is thrown away, so the export writes its file and reports
            // success whether or not the build was cancelled.
            co_return CustomLanguageModelManager::writeTrainingData(locale, id, plan, url);
        }
    };
    CustomLanguageModelManager::Stages stages;
    stages.exportTrainingData = [stream = gate.stream](std::string l, std::string i, CustomLanguageModelPlan p,
                                                       fs::path u) {
        return Slow::exportData(stream, std::move(l), std::move(i), std::move(p), std::move(u));
    };
    auto manager = CustomLanguageModelManager::make(
        {scheduler.makeStrand(), scheduler.continuousClock(), scheduler.blocking(), nullptr}, folder.path, "id",
        stages);
    auto build = spawn(scheduler.main(), manager->build(kombucha(), cmuPhones()));
    scheduler.runUntilIdle();
    auto reset = spawn(scheduler.main(), manager->reset());
    scheduler.runUntilIdle();
    // Sent after the reset has had its turn, so an export still held at the gate would finish only
    // now, in the order that could overwrite the reset state.
    gate.continuation.yield(1);
    scheduler.runUntilIdle();
    ASSERT_TRUE(build.isFinished());
    auto status = spawn(scheduler.main(), manager->currentStatus());
    auto fingerprint = spawn(scheduler.main(), manager->currentFingerprint());
    scheduler.runUntilIdle();
    EXPECT_EQ(*status.finishedValue(), CustomLanguageModelStatus::off());
    // An empty fingerprint means that no plan is remembered, not even the one whose export came
    // through.
    EXPECT_EQ(*fingerprint.finishedValue(), "");
}

// No stages are passed, so the manager uses its own, and the files come from the real export and
// compiler.
TEST(CustomLanguageModelManager, BuildsLoadableFilesAndReusesThemForTheSamePlan) {
    ManualScheduler scheduler;
    platform::ScopedLogCapture logs;
    Folder folder;
    auto manager = CustomLanguageModelManager::make(
        {scheduler.makeStrand(), scheduler.continuousClock(), scheduler.blocking(), nullptr}, folder.path, "id");
    auto first = spawn(scheduler.main(), manager->build(kombucha(), cmuPhones()));
    scheduler.runUntilIdle();
    ASSERT_TRUE(first.finishedValue()->has_value());
    std::ifstream lm(folder.path / "custom.lm");
    // The empty braces stand for the end of the stream, so the whole file is read into the string.
    const std::string arpa((std::istreambuf_iterator<char>(lm)), {});
    // The term was given as "Kombucha" but is written in lower case. The leading space makes sure
    // that it starts a word.
    EXPECT_NE(arpa.find(" kombucha"), std::string::npos);
    std::ifstream vocab(folder.path / "custom.vocab");
    std::string line;
    std::getline(vocab, line);
    // A vocabulary line is the word followed by its symbols, in the order the term gave them.
    EXPECT_EQ(line, "kombucha K AA M B UW CH AH");
    // The same sources and symbols give the same plan and so the same fingerprint. The status is
    // asked for in the same run and still reads unproven.
    auto again = spawn(scheduler.main(), manager->build(kombucha(), cmuPhones()));
    auto status = spawn(scheduler.main(), manager->currentStatus());
    scheduler.runUntilIdle();
    EXPECT_EQ(*status.finishedValue(), CustomLanguageModelStatus::unproven());
    EXPECT_TRUE(again.finishedValue()->has_value());
}

// The stock model hears "john guess what" for "john dashwood"; with the
// custom model the name comes out.
TEST(CustomLanguageModelRecognition, AnUnusualNameIsRecognisedWithTheCustomModel) {
    const fs::path wav = "/usr/share/pocketsphinx/test/data/librivox/sense_and_sensibility_01_austen_64kb-0870.wav";
    // The recording comes from a separate package, so the test is skipped on a machine without it.
    if (!fs::exists(wav)) GTEST_SKIP() << "needs pocketsphinx-testdata";
    platform::ScopedLogCapture logs;
    Folder folder;
    // Real threads are used from here on. The scope and the strand both refer to the pool, so it
    // has to be declared before them and is destroyed after them.
    SharedPool pool;
    DefaultPoolScope scope(pool);
    BlockingPool blocking;
    Strand engineActor(pool);
    auto system = platform::PocketsphinxRecognitionSystem::make();
    CustomLanguageModelSources sources;
    sources.localeIdentifier = "en_US";
    // The second term puts the name after "mister John", so the model learns a context for it as
    // well as the word. Neither term has a pronunciation.
    sources.terms = {{"Dashwood", "", 10}, {"mister John Dashwood", "", 10}};
    auto plan = CustomLanguageModelPlanner::plan(sources, cmuPhones());
    ASSERT_TRUE(CustomLanguageModelManager::compileFiles(plan, folder.path, "en_US", "id"));
    // Transcribes the recording once with the given model, or with the stock one if there is none.
    // Each call makes a new engine, so the settings of the first run cannot carry over to the
    // second. The steps go in order: configure, prepare, ask for the format, then run the file
    // with that format, each blocking the test until it is done.
    const auto heard = [&](std::optional<CustomLanguageModel> model) {
        auto engine = DictationTranscriberEngine::make({engineActor, blocking, system});
        SpeechEngineConfiguration configuration;
        configuration.locale = "en_US";
        configuration.customLanguageModel = model;
        blockingWait(pool, engine->configure(configuration));
        EXPECT_TRUE(blockingWait(pool, engine->prepare("en_US")));
        auto format = blockingWait(pool, engine->preferredFormat());
        auto outcome = blockingWait(pool, FileTranscription::run(engine, wav, *format));
        // A failed run gives an empty text, which the second check below does not accept.
        return outcome ? outcome->result.text : std::string();
    };
    // The stock model has to miss the name first. Otherwise finding it in the second run would say
    // nothing about the custom files.
    EXPECT_EQ(heard(std::nullopt).find("dashwood"), std::string::npos);
    EXPECT_NE(heard(CustomLanguageModel{folder.path / "custom.lm", folder.path / "custom.vocab", std::nullopt}).find("dashwood"),
              std::string::npos);
}

} // namespace
} // namespace quillotte
