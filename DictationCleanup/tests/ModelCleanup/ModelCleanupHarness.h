/*
 * Runs the real clean-up engine against a scripted fake model, with one ManualScheduler supplying
 * the strand and the clock. A test sets a reply with answer or fail, then calls clean, timed or a
 * prewarm method, each of which drives the scheduler until the engine's task ends. Delays are fake
 * time, so long waits cost nothing.
 */
#pragma once

#include "DictationCleanup/ModelCleanup/AppleOnDeviceCleanupEngine.h"
#include "DictationCleanup/tests/support/RunTask.h"
#include "Platform/LanguageModel/FakeLanguageModel.h"
#include "Platform/Log/ScopedLogCapture.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <memory>
#include <string>
#include <vector>

namespace quillotte {

// The on-device engine over the fake system model, on one manual scheduler.
struct ModelCleanupHarness {
    // Member order matters: the model is built from the scheduler's clock, and the engine holds
    // pointers into the scheduler. Members are destroyed in reverse, so the engine goes first and
    // the log capture last.
    platform::ScopedLogCapture logs;
    ManualScheduler scheduler;
    std::shared_ptr<platform::FakeLanguageModel> model =
        std::make_shared<platform::FakeLanguageModel>(scheduler.continuousClock());
    std::shared_ptr<AppleOnDeviceCleanupEngine> engine;

    explicit ModelCleanupHarness(bool scalesTimeoutWithLength = true, Duration timeout = milliseconds(2500)) {
        AppleOnDeviceCleanupEngine::Configuration c;
        c.model = model;
        c.executor = &scheduler.makeStrand();
        c.clock = &scheduler.continuousClock();
        c.timeout = timeout;
        c.scalesTimeoutWithLength = scalesTimeoutWithLength;
        engine = AppleOnDeviceCleanupEngine::make(std::move(c));
    }
    // The body runs before any member is destroyed, so late tasks still find the model and
    // scheduler alive. A reply delayed by up to 48 hours comes due here.
    ~ModelCleanupHarness() {
        // Lets every late answer of a cancelled session end.
        scheduler.advance(seconds(48 * 3600));
        scheduler.runUntilIdle();
    }

    // Static, because clean and timed use it as a default argument, where no object is available.
    static CleanupContext context(AppCategory category = AppCategory::prose) {
        CleanupContext c;
        c.appCategory = category;
        c.tokenBudget = 4096;
        return c;
    }

    // Answers every prompt with `answer` after `delay`.
    void answer(std::string text, Duration delay = {}) {
        // Captured by value, since the script runs after this method has returned.
        model->setScript([text, delay](const std::string&, const std::string&) {
            return platform::FakeReply::text(text, delay);
        });
    }
    void fail(platform::LanguageModelSessionError error) {
        model->setScript([error](const std::string&, const std::string&) { return platform::FakeReply::error(error); });
    }

    tl::expected<std::string, CleanupFailure> clean(std::string transcript, CleanupContext c = context()) {
        return testing::runToEnd(scheduler, engine->cleanUp(std::move(transcript), std::move(c)));
    }
    // The fake time the clean-up took.
    Duration timed(std::string transcript, CleanupContext c = context()) {
        // Failed clean-ups are timed as well, because the result is discarded.
        const Instant start = scheduler.continuousClock().now();
        (void)clean(std::move(transcript), std::move(c));
        return scheduler.continuousClock().now() - start;
    }
    void prewarm(CleanupContext c) { testing::runToEnd(scheduler, engine->prewarm(std::move(c))); }
    void prewarmDefault() { testing::runToEnd(scheduler, engine->prewarm()); }

    std::vector<std::string> messages() const { return logs->messages("AppleCleanup"); }

    // The transcript a clean-up prompt asks about: all after the request line.
    static std::string requestedTranscript(const std::string& prompt) {
        // Must match the builder's request line exactly, or the whole prompt is returned.
        static const std::string request = "Clean up this transcript. Output ONLY the cleaned text.\n\n";
        // Searches from the end, so an earlier copy of the request in the prompt is passed over. A
        // prompt ending in the request and "send it" gives "send it".
        const std::size_t at = prompt.rfind(request);
        return at == std::string::npos ? prompt : prompt.substr(at + request.size());
    }
};

} // namespace quillotte
