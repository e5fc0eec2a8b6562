/*
 * Gives personalization tests a store on a manual scheduler, with short helpers for saving terms
 * and snippets. The save helpers run the operation to its end and return the outcome unopened, so
 * a test can unwrap it or hand it to refusal to read why the store said no.
 */
#pragma once

#include "DictationData/Personalization/PersonalizationStore.h"
#include "DictationData/tests/support/StoreFixtures.h"
#include "DictationData/tests/support/StoreRun.h"

#include "TestSupport/Concurrency/ManualScheduler.h"

#include "Platform/Log/ScopedLogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace quillotte::testing {

// A personalization store over an in-memory store, run on a manual scheduler.
class PersonalizationTest : public ::testing::Test {
protected:
    // Declared first because the store below takes its strand and clock from it during
    // construction, and destroyed last.
    ManualScheduler scheduler;
    platform::ScopedLogCapture log;
    // Shared with the store, so a test can look at the saved data through the container as well.
    std::shared_ptr<ModelContainer> container = openMemoryStore();
    std::shared_ptr<PersonalizationStore> store =
        std::make_shared<PersonalizationStore>(container, scheduler.makeStrand(), scheduler.wallClock());

    template <class T>
    T run(Task<T> task) {
        return runTask(scheduler, std::move(task));
    }
    std::vector<std::string> personalizationLog() const { return log->messages("Personalization"); }

    static PersonalizationStore::TermChange term(std::string text, std::string replacement = {}) {
        PersonalizationStore::TermChange change;
        change.term = std::move(text);
        change.replacement = std::move(replacement);
        return change;
    }
    // The date defaults to a fixed Date{1000} instead of the clock, which keeps results
    // repeatable; pass other dates where order in time matters.
    tl::expected<Uuid, AnyError> saveTerm(std::string text, std::optional<Uuid> identifier = std::nullopt,
                                          Date date = Date{1000}) {
        auto change = term(std::move(text));
        // Replaces whatever term() left in the field, so a call without an identifier explicitly
        // sends nullopt.
        change.identifier = identifier;
        return run(store->saveDictionaryTerm(change, date));
    }
    tl::expected<Uuid, AnyError> saveSnippet(std::string trigger, std::string expansion = "text",
                                             std::optional<Uuid> identifier = std::nullopt, Date date = Date{1000}) {
        return run(store->saveSnippet(identifier, std::move(trigger), std::move(expansion), true, date));
    }
    // The message of the store's refusal, or "" when there was none.
    template <class T>
    static std::string refusal(const tl::expected<T, AnyError>& outcome) {
        // An error that is not a StoreError also ends up as "", so an empty result alone does not
        // prove that the operation succeeded.
        auto error = storeErrorOf(outcome);
        return error ? error->message() : std::string();
    }
};

} // namespace quillotte::testing
