// The re-clean lab over the engines this build has, and its results shown
// by the lab view (kept as docs/re-clean-lab.png with QUILLOTTE_SCREENSHOT_DIR).
#include "ZudavavozIze/Rules/ReCleanLab.h"

#include "DictationCore/Concurrency/Sleep.h"
#include "DictationCore/Concurrency/Spawn.h"
#include "DictationUI/Editorial/EditorialRows.h"
#include "DictationUI/Rules/ReCleanLabView.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillotte {
namespace {

// A model engine that answers a fixed text after a set time on the clock.
class SlowEngine final : public CleanupEngine {
public:
    // The clocks are kept by reference and shared with the scheduler, so the time this engine uses
    // up is the time the lab measures. The answer may be a text or a failure.
    SlowEngine(ManualClocks& clocks, Duration took, tl::expected<std::string, CleanupFailure> answer)
        : clocks_(clocks), took_(took), answer_(std::move(answer)) {}
    std::string identifier() const override { return "apple.on-device"; }
    Task<CleanupEngineAvailability> availability() override { return available(); }
    Task<void> prewarm() override { return nothing(); }
    // This is a plain function, not a coroutine, so the clock jumps during the call itself, before
    // the returned task is awaited. A caller that times the engine has to read its start time
    // before calling.
    Task<tl::expected<std::string, CleanupFailure>> cleanUp(std::string, CleanupContext) override {
        clocks_.continuous.set(clocks_.continuous.now() + took_);
        return answering(answer_);
    }

private:
    static Task<CleanupEngineAvailability> available() { co_return CleanupEngineAvailability::available(); }
    static Task<void> nothing() { co_return; }
    // The answer is taken by value, so the coroutine frame holds its own copy and does not reach
    // back into the engine.
    static Task<tl::expected<std::string, CleanupFailure>> answering(tl::expected<std::string, CleanupFailure> a) {
        co_return a;
    }
    ManualClocks& clocks_;
    Duration took_;
    tl::expected<std::string, CleanupFailure> answer_;
};

// A model engine that answers only after 40 seconds on the clock.
class LateEngine final : public CleanupEngine {
public:
    explicit LateEngine(ContinuousClock& clock) : clock_(clock) {}
    std::string identifier() const override { return "apple.on-device"; }
    Task<CleanupEngineAvailability> availability() override { return available(); }
    Task<void> prewarm() override { return nothing(); }
    Task<tl::expected<std::string, CleanupFailure>> cleanUp(std::string, CleanupContext) override {
        return waiting(clock_);
    }

private:
    static Task<CleanupEngineAvailability> available() { co_return CleanupEngineAvailability::available(); }
    static Task<void> nothing() { co_return; }
    // The task suspends until a test moves the clock forward 40 seconds, so running the scheduler
    // until idle leaves it unfinished. The clock is only referred to and has to outlive the task.
    static Task<tl::expected<std::string, CleanupFailure>> waiting(ContinuousClock& clock) {
        co_await sleep(clock, seconds(40));
        co_return std::string("Go forward ten meters!");
    }
    ContinuousClock& clock_;
};

// Runs the lab to its end without moving the clock, so it suits only engines that never wait for
// time to pass. A run that does not finish fails the expectation and gives an empty list.
std::vector<ReCleanResult> runLab(ManualScheduler& scheduler, std::vector<ReCleanEngineOption> options,
                                  AppCategory kind, std::string before = "Go forward ten meters.") {
    CleanupContext context;
    context.appCategory = kind;
    auto handle = spawn(scheduler.main(), ReCleanLab::run("go forward ten meters", std::move(before), context,
                                                          std::move(options), scheduler.continuousClock()));
    scheduler.runUntilIdle();
    EXPECT_TRUE(handle.isFinished());
    return handle.finishedValue() ? *handle.finishedValue() : std::vector<ReCleanResult>{};
}

// With no model given, the options are the model's slot first and the built-in rules second. A
// slot without an engine still yields a result, which carries the reason in place of a time.
TEST(ReCleanLab, WithoutAModelOnlyTheRulesRunAndTheOthersSayWhy) {
    ManualScheduler scheduler;
    const auto results = runLab(scheduler, ReCleanLab::engineOptions({}), AppCategory::prose);
    ASSERT_EQ(results.size(), 2u) << "no option for the private cloud, which this desktop does not offer";
    EXPECT_EQ(ReCleanResult::detailLine(results[0]), "Did not run: no language model is in place");
    EXPECT_EQ(results[0].latencyMilliseconds, 0);
    EXPECT_EQ(results[1].id, "rule-based");
    EXPECT_EQ(results[1].after, "Go forward ten meters.");
    // The manual clock stands still while the rules run, so their time is exactly 0 ms. The text
    // equals the default earlier one, hence the second half of the line.
    EXPECT_EQ(ReCleanResult::detailLine(results[1]), "0 ms \u00B7 same as before");
    // No options give no results, and the run still finishes.
    EXPECT_TRUE(runLab(scheduler, {}, AppCategory::prose).empty());
}

TEST(ReCleanLab, TimesEachModelAndFoldsCodeToAscii) {
    ManualScheduler scheduler;
    // Builds a list with a single engine, so that one run times exactly one answer. The engine
    // shares the scheduler's clocks.
    const auto model = [&](Duration took, tl::expected<std::string, CleanupFailure> answer) {
        return std::vector<ReCleanEngineOption>{
            {"apple.on-device", "On-device model", "", std::make_shared<SlowEngine>(scheduler.clocks(), took, answer)}};
    };
    auto timed = runLab(scheduler, model(milliseconds(1999) + nanoseconds(600'000), "Go \u201Cforward\u201D"),
                        AppCategory::codeAndTerminal);
    ASSERT_EQ(timed.size(), 1u);
    // The engine takes 1999 ms and 600,000 ns, which is 1999.6 ms. The expected 1999 shows that
    // the part of a millisecond is cut off; rounding would give 2000.
    EXPECT_EQ(timed[0].latencyMilliseconds, 1999);
    // Curly quotes become straight ones for code and terminals. The email run below gets the same
    // answer and must keep its curly quotes, so the fold depends on the category alone.
    EXPECT_EQ(timed[0].after, "Go \"forward\"");
    EXPECT_EQ(ReCleanResult::detailLine(timed[0]), "1999 ms \u00B7 ASCII pass applied");
    auto email = runLab(scheduler, model(milliseconds(5), "Go \u201Cforward\u201D"), AppCategory::email);
    EXPECT_EQ(email[0].after, "Go \u201Cforward\u201D");
    EXPECT_FALSE(email[0].asciiPassChangedSomething);
    // A failure from the engine still takes its place in the results, and the detail line names
    // the rejection instead of a time.
    auto rejected =
        runLab(scheduler,
               model(milliseconds(5),
                     tl::unexpected(CleanupFailure::postCheckRejected(PostCheckRejection::answeredInsteadOfCleaned))),
               AppCategory::email);
    EXPECT_EQ(ReCleanResult::detailLine(rejected[0]), "Did not run: post-check: answeredInsteadOfCleaned");
    EXPECT_EQ(ReCleanLab::availabilityText(CleanupEngineAvailability::appleIntelligenceOff()),
              "the language model is switched off");
}

// "Same as before" is the same text, however its accents are encoded; a
// space or a letter's case still makes it another text.
TEST(ReCleanLab, SameAsBeforeIsTheSameTextInAnyEncoding) {
    // The first row writes each accented letter once as a single code point and once as a plain
    // letter followed by a combining accent. The bytes differ, yet the two count as the same text.
    struct Row {
        const char* name;
        std::string before;
        std::string after;
        bool same;
    };
    // clang-format off
    const Row rows[] = {
        {"composedAndDecomposed", "Caf\u00E9 cr\u00E8me.",  "Cafe\u0301 cre\u0300me.", true},
        {"identical",             "Go forward.",           "Go forward.",           true},
        {"oneSpaceMore",          "Go forward.",           "Go  forward.",          false},
        {"letterCase",            "Go forward.",           "go forward.",           false},
        {"accentDropped",         "Caf\u00E9.",            "Cafe.",                 false},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // With no failure and no ASCII change, the detail line has only the 12 ms and the
        // comparison of the two texts to show.
        const ReCleanResult result{"rule-based", "Built-in rules", row.before, row.after, 12, std::nullopt, false};
        EXPECT_EQ(ReCleanResult::detailLine(result), row.same ? "12 ms \u00B7 same as before" : "12 ms");
        // The copy differs from the result only in its after text, which is now the earlier one.
        // Equality of results must therefore follow the same rule as the detail line, accents
        // included.
        ReCleanResult other = result;
        other.after = row.before;
        EXPECT_EQ(result == other, row.same) << "results are equal when their texts are";
    }
}

// The lab sets no time limit of its own: a model that answers late is
// waited for and timed, and the engines after it still run.
TEST(ReCleanLab, ALateModelIsWaitedForAndTheEnginesAfterItStillRun) {
    ManualScheduler scheduler;
    std::vector<ReCleanEngineOption> options = ReCleanLab::engineOptions({});
    // Slot 0 is the model's, and the rules stay behind it in slot 1. Filling the first one puts
    // the slow engine ahead of an engine that must still get its turn.
    options[0].engine = std::make_shared<LateEngine>(scheduler.continuousClock());
    CleanupContext context;
    context.appCategory = AppCategory::prose;
    // The task is spawned here rather than through runLab, which expects a finished run before the
    // clock has moved.
    auto handle = spawn(scheduler.main(), ReCleanLab::run("go forward ten meters", "Go forward ten meters.", context,
                                                          std::move(options), scheduler.continuousClock()));
    // This takes the lab as far as the model's sleep, so the 40 seconds count from here. The steps
    // of 39 and 1 then test both sides of that moment.
    scheduler.runUntilIdle();
    scheduler.advance(seconds(39));
    EXPECT_FALSE(handle.isFinished()) << "still waiting for the model";
    scheduler.advance(seconds(1));
    ASSERT_TRUE(handle.isFinished());
    const std::vector<ReCleanResult> results = handle.finishedValue().value_or(std::vector<ReCleanResult>{});
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].after, "Go forward ten meters!");
    // The wait of 40 seconds shows in full as 40000 ms. The answer ends in an exclamation mark, so
    // nothing is said about it being the same as before.
    EXPECT_EQ(ReCleanResult::detailLine(results[0]), "40000 ms");
    EXPECT_EQ(results[1].after, "Go forward ten meters.");
}

TEST(ReCleanLab, TheViewShowsOneRowPerEngine) {
    testing::ensureApplication();
    ManualScheduler scheduler;
    const auto results = runLab(scheduler, ReCleanLab::engineOptions({}), AppCategory::prose, "Go forward 10 meters.");
    std::vector<ReCleanLabView::Row> rows;
    // The first list was given away to the run, so an equal one is built for the summaries.
    // Results come in the order of the options, which lets one index serve both.
    const auto options = ReCleanLab::engineOptions({});
    for (std::size_t i = 0; i < results.size(); ++i)
        rows.push_back(
            {results[i].displayName, options[i].summary, results[i].after, ReCleanResult::detailLine(results[i])});
    ReCleanLabView view("Go forward 10 meters.", rows);
    view.resize(640, 420);
    view.show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(view.rows()->rowCount(), 2);
    // Saving does not create the directory, so it has to exist beforehand.
    if (const char* dir = std::getenv("QUILLOTTE_SCREENSHOT_DIR")) view.grab().save(QString(dir) + "/re-clean-lab.png");
}

} // namespace
} // namespace quillotte
