/*
 * Runs build, reset and probe of a custom language model manager on a manual clock, with stages
 * that can be made slow or made to fail. The first fixture plugs in export and prepare stages that
 * count their starts and note a cancelled wait in a shared record. A test spawns a task, runs the
 * scheduler until it is idle, moves the clock, and then reads the task's result, the log and the
 * files in a folder of its own. The second fixture starts from a built model and adds a transcript
 * function that counts its calls, which shows whether a probe asked for a transcript.
 */
#include "DictationCore/Concurrency/AsyncStream.h"
#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationSpeech/CustomLanguageModel/CustomLanguageModelManager.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace quillotte {
namespace {

namespace fs = std::filesystem;
using StageResult = CustomLanguageModelManager::StageResult;
using Configuration = CustomLanguageModelManager::LanguageModelConfiguration;

// Wraps an error as the unexpected side of the result, so that a coroutine can return a failure in
// one expression.
StageResult failure(AnyError error) { return StageResult(tl::unexpect, std::move(error)); }

// Errors with a detail give a short prefix and that detail, as in export:17, while those without
// one give a bare word. A foreign error gives its domain and number, and its message "x" does not
// appear in the code. Cancelled goes through the same path once it is converted to AnyError.
TEST(CustomLanguageModelError, LogCodes) {
    // clang-format off
    const struct { const char* name; AnyError error; std::string code; } rows[] = {
        {"exportFailed",         CustomLanguageModelError::exportFailed("17"),       "export:17"},
        {"prepareFailed",        CustomLanguageModelError::prepareFailed("io"),      "prepare:io"},
        {"timedOut",             CustomLanguageModelError::timedOut("prepare"),      "timeout:prepare"},
        {"nothingToBuild",       CustomLanguageModelError::nothingToBuild(),         "empty"},
        {"containerUnavailable", CustomLanguageModelError::containerUnavailable(),   "noContainer"},
        {"foreign",              AnyError::foreign("kAFAssistantErrorDomain", 1101, "x"), "kAFAssistantErrorDomain:1101"},
        {"cancelled",            Cancelled{},                                        "quillotte.Cancelled:0"},
    };
    // clang-format on
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CustomLanguageModelError::logCode(row.error), row.code);
    }
}

// What the fake stages saw.
struct StageRecord {
    // Counted when a stage starts, before its wait, so a stage that is cancelled halfway still
    // counts. Zero therefore means that the stage was never entered.
    int exports = 0;
    int prepares = 0;
    // Set only when the wait itself ends as cancelled, so it stays false both for a stage that
    // finished and for one that never began.
    bool exportCancelled = false;
    bool prepareCancelled = false;
};

// Stages that take `delay` on the manual clock, then do the real work or fail
// with `error`; a cancelled wait ends the stage with Cancelled.
struct SlowStages {
    // The arguments are taken by value because a coroutine keeps its parameters in its frame,
    // whereas a reference could dangle after the first suspension. The clock is a plain pointer,
    // so the scheduler that owns it has to outlive the task.
    static Task<StageResult> exportData(ContinuousClock* clock, Duration delay, std::shared_ptr<StageRecord> record,
                                        std::string locale, std::string id, CustomLanguageModelPlan plan, fs::path url) {
        ++record->exports;
        tl::expected<void, Cancelled> slept = co_await sleep(*clock, delay);
        if (!slept) {
            record->exportCancelled = true;
            co_return failure(Cancelled{});
        }
        // The real export runs after the delay, because the prepare stage needs an actual training
        // file to compile.
        co_return CustomLanguageModelManager::writeTrainingData(locale, id, plan, url);
    }
    static Task<StageResult> prepare(ContinuousClock* clock, Duration delay, std::optional<AnyError> error,
                                     std::shared_ptr<StageRecord> record, fs::path url, Configuration configuration) {
        ++record->prepares;
        tl::expected<void, Cancelled> slept = co_await sleep(*clock, delay);
        if (!slept) {
            record->prepareCancelled = true;
            co_return failure(Cancelled{});
        }
        // The given error comes after the full delay and in place of the real compile, so no model
        // files are written in that case.
        if (error) co_return failure(*error);
        co_return CustomLanguageModelManager::compileTrainingData(url, configuration);
    }
};

class CustomLanguageModelCompilation : public ::testing::Test {
protected:
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders.
    fs::path folder = fs::temp_directory_path() / ("quillotte-clmc-" + std::to_string(getpid()) + "-" +
                                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
    ManualScheduler scheduler;
    platform::ScopedLogCapture logs;
    std::shared_ptr<StageRecord> record = std::make_shared<StageRecord>();

    // Removing a folder that does not exist is no error for remove_all, so a test that wrote
    // nothing cleans up the same way.
    ~CustomLanguageModelCompilation() override { fs::remove_all(folder); }

    // Makes a manager whose two stages wait on the manual clock for the given times. Without a
    // prepare error the second stage runs the real compiler. The stages share the fixture's
    // record, so a test can read it while a build is still running.
    std::shared_ptr<CustomLanguageModelManager> manager(Duration exportDelay, Duration prepareDelay,
                                                        std::optional<AnyError> prepareError = std::nullopt) {
        CustomLanguageModelManager::Stages stages;
        ContinuousClock* clock = &scheduler.continuousClock();
        // A plain lambda calls a static coroutine here. Were the lambda itself a coroutine, its
        // captures would stay in the closure object and not in the frame, and would be gone if the
        // closure died before the task ended.
        stages.exportTrainingData = [clock, exportDelay, r = record](std::string l, std::string i,
                                                                     CustomLanguageModelPlan p, fs::path u) {
            return SlowStages::exportData(clock, exportDelay, r, std::move(l), std::move(i), std::move(p), std::move(u));
        };
        stages.prepareModel = [clock, prepareDelay, prepareError, r = record](fs::path u, Configuration c) {
            return SlowStages::prepare(clock, prepareDelay, prepareError, r, std::move(u), std::move(c));
        };
        return CustomLanguageModelManager::make(
            {scheduler.makeStrand(), scheduler.continuousClock(), scheduler.blocking(), nullptr}, folder, "id",
            std::move(stages));
    }

    // One term with an empty pronunciation, which is why a successful build reports one phrase and
    // no pronunciations.
    static CustomLanguageModelSources sources() {
        CustomLanguageModelSources s;
        s.localeIdentifier = "en_US";
        s.terms = {{"Kombucha", "", 3}};
        return s;
    }

    // Reads the status through a task of its own. The result is dereferenced at once, so this
    // relies on the call finishing without the clock being moved.
    CustomLanguageModelStatus status(CustomLanguageModelManager& m) {
        auto task = spawn(scheduler.main(), m.currentStatus());
        scheduler.runUntilIdle();
        return *task.finishedValue();
    }

    std::vector<std::string> messages() const { return logs->messages("CustomLanguageModel"); }
    // Looks for a part of any captured message, for tests that care about one word and not about
    // the whole log.
    bool logged(std::string_view part) const {
        for (const auto& m : messages())
            if (m.find(part) != std::string::npos) return true;
        return false;
    }
};

// The export would need 120 seconds, so it is still waiting when its limit comes. One nanosecond
// before the limit the build is still open, and the last nanosecond ends it, which pins the limit
// exactly.
TEST_F(CustomLanguageModelCompilation, AnExportPastItsLimitTimesOutAndNothingIsCompiled) {
    auto m = manager(seconds(120), Duration{});
    auto build = spawn(scheduler.main(), m->build(sources(), {}));
    scheduler.runUntilIdle();
    scheduler.advance(CustomLanguageModelManager::exportTimeLimit - nanoseconds(1));
    EXPECT_FALSE(build.isFinished());
    scheduler.advance(nanoseconds(1));
    ASSERT_TRUE(build.isFinished());
    EXPECT_FALSE(build.finishedValue()->has_value());
    EXPECT_TRUE(record->exportCancelled);
    // The prepare stage would take no time at all, so a count of zero shows that the build stopped
    // at the export.
    EXPECT_EQ(record->prepares, 0);
    // Comparing the whole list also shows that the cancelled export adds no second message of its
    // own.
    EXPECT_EQ(messages(), std::vector<std::string>{"custom language model failed: timeout:export"});
    EXPECT_EQ(logs->entries("CustomLanguageModel").at(0).level, platform::LogLevel::error);
    // The status carries only the word "build", while the log line above holds the precise cause.
    EXPECT_EQ(status(*m), CustomLanguageModelStatus::failed("build"));
    EXPECT_FALSE(fs::exists(folder / "custom.lm"));
}

TEST_F(CustomLanguageModelCompilation, APrepareErrorIsLoggedWithItsDomainAndCode) {
    auto m = manager(seconds(1), seconds(1), AnyError::foreign("kLSRErrorDomain", 201, "compile failed"));
    auto build = spawn(scheduler.main(), m->build(sources(), {}));
    scheduler.runUntilIdle();
    // Prepare starts its wait only when the export ends at one second, so this single step of two
    // seconds has to carry both stages through, one after the other.
    scheduler.advance(seconds(2));
    ASSERT_TRUE(build.isFinished());
    EXPECT_FALSE(build.finishedValue()->has_value());
    EXPECT_EQ(record->prepares, 1);
    // The export had succeeded, and its file is still there after the failed prepare.
    EXPECT_TRUE(fs::exists(folder / "training-data.bin"));
    EXPECT_EQ(messages(), std::vector<std::string>{"custom language model failed: kLSRErrorDomain:201"});
}

// Each stage has a limit of its own that starts with the stage. The prepare stage may use nearly
// all of its time although the export has already used nearly all of its own.
TEST_F(CustomLanguageModelCompilation, StagesFinishingJustBeforeTheirLimitsBuildTheModel) {
    const Duration justUnder = nanoseconds(1);
    auto m = manager(CustomLanguageModelManager::exportTimeLimit - justUnder,
                     CustomLanguageModelManager::prepareTimeLimit - justUnder);
    auto build = spawn(scheduler.main(), m->build(sources(), {}));
    scheduler.runUntilIdle();
    scheduler.advance(CustomLanguageModelManager::exportTimeLimit - justUnder);
    // The prepare stage began at this very moment, so the next step of the clock is measured from
    // its start.
    EXPECT_EQ(record->prepares, 1);
    scheduler.advance(CustomLanguageModelManager::prepareTimeLimit - justUnder);
    ASSERT_TRUE(build.isFinished());
    ASSERT_TRUE(build.finishedValue()->has_value());
    EXPECT_TRUE(fs::exists(folder / "custom.lm"));
    EXPECT_TRUE(fs::exists(folder / "custom.vocab"));
    scheduler.advance(seconds(600)); // the cancelled sleeps are gone for good
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "custom language model built phrases=1 pronunciations=0 rejected=0"});
    // A built model counts as unproven until a probe finds the term in a transcript.
    EXPECT_EQ(status(*m), CustomLanguageModelStatus::unproven());
}

// The reset comes 30 seconds into an export of 60, so the stage is neither finished nor timed out.
// The cancelled wait and the finished build are checked before the clock moves again, which leaves
// the reset as the only cause.
TEST_F(CustomLanguageModelCompilation, ResetDuringABuildCancelsTheRunningStageWithoutATimeOut) {
    auto m = manager(seconds(60), Duration{});
    auto build = spawn(scheduler.main(), m->build(sources(), {}));
    scheduler.runUntilIdle();
    scheduler.advance(seconds(30));
    auto reset = spawn(scheduler.main(), m->reset());
    scheduler.runUntilIdle();
    EXPECT_TRUE(record->exportCancelled);
    EXPECT_TRUE(build.isFinished());
    // Goes far past the 30 seconds the export had left, so a timer that survived the reset would
    // show up in the checks below.
    scheduler.advance(seconds(600));
    EXPECT_EQ(record->prepares, 0);
    EXPECT_FALSE(logged("timeout"));
    EXPECT_EQ(status(*m), CustomLanguageModelStatus::off());
}

// Calls the two file steps directly, without a manager or a clock, and with a plan written by
// hand. The training file is JSON that repeats the identifier and has one list for phrases and one
// for pronunciations.
TEST_F(CustomLanguageModelCompilation, TheCompilerReadsTheExportedTrainingData) {
    CustomLanguageModelPlan plan;
    plan.phrases = {{"kombucha please", 2}};
    ASSERT_TRUE(CustomLanguageModelManager::compileFiles(plan, folder, "en_US", "id"));
    std::ifstream training(folder / "training-data.bin");
    // The last argument turns exceptions off, so text that cannot be parsed gives a discarded
    // value.
    const auto json = nlohmann::json::parse(training, nullptr, false);
    EXPECT_EQ(json["identifier"], "id");
    EXPECT_EQ(json["phraseCounts"].size(), 1u);
    EXPECT_EQ(json["pronunciations"].size(), 0u);

    // This is valid JSON of the wrong shape: a number where a list belongs. The stream is a
    // temporary that closes at the end of the statement, so the text is on disk before the
    // compiler opens the file.
    std::ofstream(folder / "corrupt.bin") << "{\"phraseCounts\": 3}";
    auto corrupt = CustomLanguageModelManager::compileTrainingData(
        folder / "corrupt.bin", {folder / "other.lm", folder / "other.vocab"});
    ASSERT_FALSE(corrupt);
    EXPECT_EQ(CustomLanguageModelError::logCode(corrupt.error()), "quillotte.CustomLanguageModelCompiler:1");
    // The failed compile leaves no model file behind.
    EXPECT_FALSE(fs::exists(folder / "other.lm"));
    auto missing = CustomLanguageModelManager::compileTrainingData(
        folder / "missing.bin", {folder / "other.lm", folder / "other.vocab"});
    ASSERT_FALSE(missing);
    // A file that is missing is told apart from one that is malformed, since its code comes under
    // another domain.
    EXPECT_EQ(CustomLanguageModelError::logCode(missing.error()), "generic:2");
}

// Probing: a transcript function that records whether it was called.
struct Transcripts {
    // The count goes up when the body runs and not when the function is handed over. An empty
    // optional plays the part of a transcript that could not be made.
    static Task<std::optional<std::string>> give(std::shared_ptr<int> calls, std::optional<std::string> text) {
        ++*calls;
        co_return text;
    }
};

class CustomLanguageModelProbe : public CustomLanguageModelCompilation {
protected:
    // Shared with the function objects and their tasks, so the count stays valid for as long as
    // one of them is alive.
    std::shared_ptr<int> calls = std::make_shared<int>(0);

    std::function<Task<std::optional<std::string>>()> transcript(std::optional<std::string> text) {
        return [c = calls, text] { return Transcripts::give(c, text); };
    }
    bool probe(CustomLanguageModelManager& m, std::string term, std::optional<std::string> text) {
        auto task = spawn(scheduler.main(), m.probe(std::move(term), transcript(std::move(text))));
        scheduler.runUntilIdle();
        return *task.finishedValue();
    }
    // With both delays at zero the build finishes without moving the clock. The log is cleared
    // afterwards, so tests that start here see only what the probe writes. The check is an EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    std::shared_ptr<CustomLanguageModelManager> built() {
        auto m = manager(Duration{}, Duration{});
        auto build = spawn(scheduler.main(), m->build(sources(), {}));
        scheduler.runUntilIdle();
        EXPECT_TRUE(build.finishedValue()->has_value());
        logs->clear();
        return m;
    }
    // Reads the saved state from disk and not from the manager. A state without the key counts as
    // not proven.
    bool provenOnDisk() const {
        std::ifstream in(folder / "state.json");
        return nlohmann::json::parse(in, nullptr, false).value("isProven", false);
    }
};

// The term is found inside the longer word "Kombuchas", so a match need not be a whole word. The
// proof is checked both in the manager's status and in its file.
TEST_F(CustomLanguageModelProbe, ATranscriptContainingTheTermProvesTheModel) {
    auto m = built();
    EXPECT_TRUE(probe(*m, "Kombucha", "Two Kombuchas, please."));
    EXPECT_EQ(status(*m), CustomLanguageModelStatus::ready());
    EXPECT_TRUE(provenOnDisk());
    EXPECT_TRUE(messages().empty());
    // Proven now: the next probe answers without transcribing.
    EXPECT_TRUE(probe(*m, "Kombucha", std::nullopt));
    EXPECT_EQ(*calls, 1);
}

// Three probes fail in different ways. No transcript gives false and no message, a transcript
// without the term is logged, and a term made only of punctuation finds nothing in any text. That
// makes two messages for three probes.
TEST_F(CustomLanguageModelProbe, WithoutTheTermOrATranscriptTheModelStaysUnproven) {
    auto m = built();
    EXPECT_FALSE(probe(*m, "Kombucha", std::nullopt));
    EXPECT_TRUE(messages().empty());
    EXPECT_FALSE(probe(*m, "Kombucha", "come butcher"));
    EXPECT_FALSE(probe(*m, " ?! ", "anything at all"));
    EXPECT_EQ(messages(), (std::vector<std::string>{"custom language model probe did not find the term",
                                                    "custom language model probe did not find the term"}));
    // A term that was not heard is logged as a notice, whereas a failed build is logged as an
    // error.
    EXPECT_EQ(logs->entries("CustomLanguageModel").at(0).level, platform::LogLevel::notice);
    EXPECT_EQ(status(*m), CustomLanguageModelStatus::unproven());
    EXPECT_FALSE(provenOnDisk());
}

// A reset that comes while the probe's transcript is made wins: the probe
// proves no model that is no longer there.
TEST_F(CustomLanguageModelProbe, AResetDuringTheTranscriptIsNotUndone) {
    // Holds the transcript back until the test sends one, which keeps the probe waiting while the
    // reset runs.
    struct Gated {
        static Task<std::optional<std::string>> give(AsyncStream<std::string> gate) {
            std::optional<std::string> text = co_await gate.next();
            co_return text;
        }
    };
    auto m = built();
    auto gate = AsyncStream<std::string>::make();
    auto probing = spawn(scheduler.main(), m->probe("Kombucha", [stream = gate.stream] { return Gated::give(stream); }));
    scheduler.runUntilIdle();
    auto reset = spawn(scheduler.main(), m->reset());
    scheduler.runUntilIdle();
    // The text with the term arrives after the reset has run, so the answer has to depend on the
    // state after the wait and not on the state when the probe began.
    gate.continuation.yield("kombucha");
    scheduler.runUntilIdle();
    ASSERT_TRUE(probing.isFinished());
    EXPECT_FALSE(*probing.finishedValue());
    EXPECT_EQ(status(*m), CustomLanguageModelStatus::off());
    EXPECT_FALSE(provenOnDisk());
}

// Nothing was built here, so the status is off. The probe answers false without asking for the
// transcript, although that text would contain the term.
TEST_F(CustomLanguageModelProbe, AModelThatIsNotUnprovenIsNotTranscribed) {
    auto m = manager(Duration{}, Duration{});
    EXPECT_FALSE(probe(*m, "Kombucha", "kombucha"));
    EXPECT_EQ(*calls, 0);
    EXPECT_EQ(status(*m), CustomLanguageModelStatus::off());
}

} // namespace
} // namespace quillotte
