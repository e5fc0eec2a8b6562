/*
 * Keeps terms, snippets, corrections and preferences in public members, so a test can seed them
 * before a model loads and look at them after it saves. The loads hand out copies of those members
 * through coroutines, and the saves write back into them, matched by id, so a later load sees what
 * an earlier save stored. The free functions build entries with fresh random ids, and run drives
 * one task to its end on the manual scheduler.
 */
#pragma once

#include "DictationCore/Concurrency/Spawn.h"
#include "DictationUI/Personalization/PersonalizationService.h"
#include "TestSupport/Concurrency/ManualScheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace quillotte::testing {

// The personal data in memory, with a switch to refuse every save.
class FakePersonalizationService final : public PersonalizationService {
public:
    std::vector<DictionaryEntry> terms;
    std::vector<SnippetEntry> snippets;
    std::vector<LearnedCorrection> corrections;
    PersonalizationCapability engine;
    PersonalizationPreferences switches;
    int preferenceSaves = 0;
    PhonemeSymbolSet symbols;
    // While this is set, the term, snippet and correction saves return its text as a rejection and
    // store nothing. Deletes, state changes, undos and preferences still go through.
    std::optional<std::string> refusal;
    // Holds each attempt to save a term, noted before the refusal is looked at, so a rejected save
    // shows up here too. addedPairs works the same way for corrections.
    std::vector<DictionaryEntry> savedTerms;
    std::vector<std::pair<std::string, std::string>> addedPairs;
    int termLoads = 0;

    Task<std::vector<DictionaryEntry>> loadDictionaryEntries() override {
        ++termLoads;
        co_return terms;
    }
    Task<PersonalizationSaveResult> saveDictionaryEntry(DictionaryEntry entry) override {
        savedTerms.push_back(entry);
        if (refusal) co_return PersonalizationSaveResult::rejected(*refusal);
        auto at = std::find_if(terms.begin(), terms.end(), [&](const auto& e) { return e.id == entry.id; });
        // The count the caller passes is dropped: a new term starts at 0 and a known one keeps
        // what is stored, so a stored 12 is still 12 after an edit that carries 0.
        if (at == terms.end()) {
            entry.usageCount = 0;
            terms.push_back(entry);
        } else {
            entry.usageCount = at->usageCount;
            *at = entry;
        }
        co_return PersonalizationSaveResult::saved(entry.id);
    }
    Task<void> deleteDictionaryEntry(Uuid id) override {
        std::erase_if(terms, [&](const auto& e) { return e.id == id; });
        co_return;
    }
    Task<std::vector<SnippetEntry>> loadSnippets() override { co_return snippets; }
    Task<PersonalizationSaveResult> saveSnippet(SnippetEntry snippet) override {
        if (refusal) co_return PersonalizationSaveResult::rejected(*refusal);
        auto at = std::find_if(snippets.begin(), snippets.end(), [&](const auto& e) { return e.id == snippet.id; });
        if (at == snippets.end())
            snippets.push_back(snippet);
        else
            *at = snippet;
        co_return PersonalizationSaveResult::saved(snippet.id);
    }
    Task<void> deleteSnippet(Uuid id) override {
        std::erase_if(snippets, [&](const auto& e) { return e.id == id; });
        co_return;
    }
    Task<std::vector<LearnedCorrection>> loadLearnedCorrections() override { co_return corrections; }
    Task<PersonalizationSaveResult> addCorrection(std::string heard, std::string meant) override {
        addedPairs.emplace_back(heard, meant);
        if (refusal) co_return PersonalizationSaveResult::rejected(*refusal);
        LearnedCorrection correction;
        correction.id = Uuid::random();
        correction.before = heard;
        correction.after = meant;
        correction.isUserAdded = true;
        corrections.push_back(correction);
        co_return PersonalizationSaveResult::saved(correction.id);
    }
    Task<void> setCorrectionState(LearnedRuleState state, Uuid id) override {
        for (auto& c : corrections)
            if (c.id == id) c.state = state;
        co_return;
    }
    // Counts one more undo and leaves the rule's state as it was. An id that matches no rule
    // changes nothing.
    Task<void> revertCorrection(Uuid id) override {
        for (auto& c : corrections)
            if (c.id == id) ++c.reversals;
        co_return;
    }
    Task<PersonalizationCapability> capability() override { co_return engine; }
    Task<PersonalizationPreferences> preferences() override { co_return switches; }
    Task<void> setPreferences(PersonalizationPreferences preferences) override {
        switches = preferences;
        // Counts the writes themselves, also one that stores the same values again, so a test can
        // tell no save from a needless one.
        ++preferenceSaves;
        co_return;
    }
    Task<PhonemeSymbolSet> phonemeSymbols() override { co_return symbols; }
};

inline DictionaryEntry term(std::string text, std::string replacement = "", bool starred = false,
                            std::int64_t uses = 0) {
    DictionaryEntry entry;
    entry.id = Uuid::random();
    entry.term = std::move(text);
    entry.replacement = std::move(replacement);
    entry.isStarred = starred;
    entry.usageCount = uses;
    return entry;
}

inline SnippetEntry snippet(std::string trigger, std::string expansion = "text", std::int64_t uses = 0) {
    return SnippetEntry{Uuid::random(), std::move(trigger), std::move(expansion), true, uses};
}

// Runs a model operation on the main executor until nothing is left to do.
inline void run(ManualScheduler& scheduler, Task<void> task) {
    // The handle is kept until the scheduler has gone idle, because it is what tells a finished
    // task from one still waiting.
    auto handle = spawn(scheduler.main(), std::move(task));
    scheduler.runUntilIdle();
    EXPECT_TRUE(handle.isFinished()) << "the operation did not end";
}

} // namespace quillotte::testing
