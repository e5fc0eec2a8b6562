/*
 * Gives history tests a store they can drive step by step, and dictations to put into it. Store
 * operations are tasks that make progress only when the manual scheduler runs them, so the helpers
 * start a task, run the scheduler until idle and unwrap the result. A failure is recorded in the
 * test, and a default value comes back so that the test can go on.
 */
#pragma once

#include "DictationData/History/HistoryStore.h"
#include "DictationData/Model/ModelContainer.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"

#include "DictationCore/Calendar/InternetDateTime.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include "Platform/Log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quillotte::testing {

// Text that does not parse fails the test but does not stop it; the caller then gets a default
// Date.
inline Date at(std::string_view isoText) {
    auto date = parseInternetDateTime(isoText);
    EXPECT_TRUE(date.has_value()) << isoText;
    return date.value_or(Date{});
}

// A finished dictation as the session hands it over.
inline DictationDraft draftOf(std::string insertedText, Date createdAt = at("2024-03-09T12:00:00Z")) {
    DictationDraft draft;
    draft.identifier = Uuid::random();
    draft.createdAt = createdAt;
    draft.timeZone = *TimeZone::named("Europe/Berlin");
    // These two lines copy the text, so they must come before the move into draft.insertedText,
    // which leaves the parameter's content unspecified.
    draft.rawTranscript = insertedText;
    draft.cleanedText = insertedText;
    draft.insertedText = std::move(insertedText);
    draft.targetBundleIdentifier = "org.kde.kate";
    draft.appCategory = "prose";
    draft.holdDuration = seconds(6);
    draft.speechDuration = seconds(5);
    draft.speechEngineIdentifier = "apple.speech-transcriber";
    draft.cleanupEngineIdentifier = "rule-based";
    draft.insertionStrategy = "paste";
    draft.sourceDeviceName = "Mac";
    return draft;
}

// A history store over an in-memory store (or, with a folder, the store on
// disk), run on a manual scheduler whose zone is Europe/Berlin.
class HistoryTest : public ::testing::Test {
protected:
    // The order of the members matters: makeStore uses the scheduler while the fixture is being
    // built, and the store is destroyed before the container and the scheduler.
    ManualScheduler scheduler;
    platform::ScopedLogCapture log;
    std::shared_ptr<ModelContainer> container = openMemoryStore();
    std::unique_ptr<HistoryStore> store = makeStore(container);

    // Also lets a test put a second store over a container of its choice, with its own strand but
    // the same clock.
    std::unique_ptr<HistoryStore> makeStore(std::shared_ptr<ModelContainer> c) {
        return std::make_unique<HistoryStore>(std::move(c), scheduler.makeStrand(), scheduler.wallClock(),
                                              [] { return *TimeZone::named("Europe/Berlin"); });
    }

    template <class T>
    T run(Task<T> task) {
        return runTask(scheduler, std::move(task));
    }

    // Expects success. A refused draft fails the test and yields a default Uuid.
    Uuid record(const DictationDraft& draft) { return valueOf(run(store->recordDictation(draft))); }
    // Two things can go wrong here: the read itself, reported by valueOf, and a missing record,
    // reported by the check below.
    DictationRecord stored(const Uuid& identifier) {
        auto record = valueOf(run(store->dictationRecord(identifier)));
        EXPECT_TRUE(record.has_value());
        return record.value_or(DictationRecord{});
    }
    std::vector<std::string> historyLog() const { return log->messages("History"); }
};

} // namespace quillotte::testing
