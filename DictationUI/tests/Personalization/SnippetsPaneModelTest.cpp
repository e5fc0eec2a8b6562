/*
 * Drives the snippets pane's model against a fake service held in memory. A test fills
 * `service->snippets` or `service->terms`, calls `load`, acts through the model, then reads the
 * outcome from the model's draft, problems and notice or from the service's own list. Work
 * returned by the model is handed to `run` with the manual scheduler before anything is checked.
 * The two tests at the end need no service: they check how a draft is identified and when two
 * drafts are equal.
 */
#include "DictationUI/Personalization/SnippetsPaneModel.h"
#include "DictationUI/Personalization/IdentifiedSnippetDraft.h"
#include "DictationUI/tests/Personalization/FakePersonalizationService.h"

#include <gtest/gtest.h>

namespace quillotte::testing {
namespace {

class SnippetsPane : public ::testing::Test {
protected:
    void load() { run(scheduler, model->load()); }
    // Opens a fresh draft for every call, so neither texts nor an id from the previous case reach
    // the next one. Nothing is saved, so the list checked against stays the same throughout a
    // table of cases.
    SnippetDraftProblems checked(std::string trigger, std::string expansion) {
        model->startNew();
        // The draft is an optional that is empty while no editor is open, so `startNew` or `edit`
        // must come before a `mutate` that dereferences it.
        model->draft.mutate([&](auto& d) {
            d->trigger = trigger;
            d->expansion = expansion;
        });
        return model->validateDraft();
    }

    // Members are built in declaration order, and the model's initializer uses both the scheduler
    // and the service, so it has to stay last.
    ManualScheduler scheduler;
    std::shared_ptr<FakePersonalizationService> service = std::make_shared<FakePersonalizationService>();
    std::shared_ptr<SnippetsPaneModel> model = SnippetsPaneModel::make(service, scheduler.main());
};

TEST_F(SnippetsPane, SearchMatchesTriggersOnlyAndTheListIsMostUsedFirst) {
    // Stored out of order on purpose: 5 uses come first, and the tie at 2 uses is settled by
    // trigger without regard to case. Comparing bytes would put "Banana" before "apple".
    service->snippets = {snippet("Banana", "x", 2), snippet("e-mail signature", "Best, Zoë", 5),
                         snippet("apple", "x", 2)};
    load();
    auto triggers = [&] {
        std::vector<std::string> shown;
        for (const auto& s : model->visibleEntries()) shown.push_back(s.trigger);
        return shown;
    };
    EXPECT_EQ(triggers(), (std::vector<std::string>{"e-mail signature", "apple", "Banana"}));
    // Matches inside the trigger and ignores case: "SIG" finds "e-mail signature".
    model->searchText.set("SIG");
    EXPECT_EQ(triggers(), std::vector<std::string>{"e-mail signature"});
    model->searchText.set("zoe");
    EXPECT_TRUE(triggers().empty()) << "expansions are not searched";
}

TEST_F(SnippetsPane, TheCheckPutsEachProblemUnderItsField) {
    service->snippets = {snippet("e-mail sig")};
    service->terms = {term("Kubernetes")};
    load();
    const std::string sixty(60, 'a');
    // An empty optional means no problem. The padded first trigger is 64 characters long but
    // passes, because the limit of 60 counts trimmed text. With an empty trigger and 4001
    // characters of expansion, only the trigger's problem is reported. Clash messages quote the
    // stored spelling, not the typed one.
    struct Case {
        std::string trigger, expansion;
        std::optional<std::string> triggerProblem, expansionProblem;
    } cases[] = {
        {"  " + sixty + "  ", "", {}, {}},
        {sixty + "a", "", "Keep this to 60 characters or fewer.", {}},
        {"ok", std::string(4000, 'x'), {}, {}},
        {"ok", std::string(4001, 'x'), {}, "Keep the expansion to 4000 characters or fewer."},
        {"", std::string(4001, 'x'), "Type something first.", {}},
        {"E-Mail Sig", "", "There is already a snippet for \u201ce-mail sig\u201d.", {}},
        {"kubernetes",
         "",
         "\u201cKubernetes\u201d is already used by the other list. A word can be a dictionary term or a snippet "
         "trigger, not both.",
         {}},
    };
    for (const auto& c : cases) {
        auto problems = checked(c.trigger, c.expansion);
        EXPECT_EQ(problems.trigger, c.triggerProblem) << c.trigger;
        EXPECT_EQ(problems.expansion, c.expansionProblem) << c.trigger;
    }
    // A snippet doesn't clash with itself: the same trigger in another case is refused for a new
    // draft but accepted when editing its owner.
    model->edit(service->snippets[0]);
    model->draft.mutate([](auto& d) { d->trigger = "E-MAIL SIG"; });
    EXPECT_TRUE(model->validateDraft().isEmpty());
}

TEST_F(SnippetsPane, SavingKeepsTheIdAndARefusalOrADeletionNeverLosesOrRevivesASnippet) {
    service->snippets = {snippet("sig", "Best,\nZoë", 4)};
    load();
    model->edit(service->snippets[0]);
    // Saving trims the trigger to "sig" but leaves the line break inside the expansion alone.
    model->draft.mutate([](auto& d) { d->trigger = " sig \n"; });
    // Set beforehand so that the check below proves a successful save clears an old notice.
    model->notice.set("Added 1 snippet.");
    run(scheduler, model->saveDraft());
    EXPECT_EQ(service->snippets.size(), 1u);
    EXPECT_EQ(service->snippets[0].trigger, "sig");
    EXPECT_EQ(service->snippets[0].expansion, "Best,\nZoë");
    EXPECT_FALSE(model->draft.get());
    EXPECT_FALSE(model->notice.get());

    // A refusal from the service appears under the trigger field, and the draft stays open so the
    // typed text survives.
    service->refusal = "That could not be saved.";
    model->startNew();
    model->draft.mutate([](auto& d) { d->trigger = "addr"; });
    run(scheduler, model->saveDraft());
    EXPECT_EQ(model->draftProblems.get().trigger, "That could not be saved.");
    EXPECT_TRUE(model->draft.get());
    service->refusal.reset();

    // Deleting leaves an open draft of that snippet; saving it stores the
    // snippet again under its id, with no uses.
    const Uuid old = service->snippets[0].id;
    model->edit(service->snippets[0]);
    run(scheduler, model->remove(old));
    EXPECT_TRUE(model->draft.get());
    EXPECT_TRUE(service->snippets.empty());
    run(scheduler, model->saveDraft());
    ASSERT_EQ(service->snippets.size(), 1u);
    EXPECT_EQ(service->snippets[0].id, old);
    EXPECT_EQ(service->snippets[0].usageCount, 0);
    EXPECT_FALSE(model->notice.get());
}

TEST_F(SnippetsPane, ImportSkipsClashesAndReportsFailuresWithoutChangingTheList) {
    service->snippets = {snippet("sig")};
    service->terms = {term("Kubernetes")};
    load();
    // "SIG" clashes with the stored snippet and "kubernetes" with the dictionary term, both
    // despite their case, so two rows are skipped. The quoted comma stays inside the expansion of
    // the third.
    run(scheduler, model->importFile("trigger,expansion\nSIG,x\nkubernetes,y\naddr,\"1 Rue, Paris\"\n", false));
    ASSERT_EQ(service->snippets.size(), 2u);
    EXPECT_EQ(service->snippets[1].expansion, "1 Rue, Paris");
    EXPECT_EQ(model->notice.get(), "Added 1 snippet. 2 were skipped.");
    // Well-formed JSON, but an array of numbers holds no entries to import.
    run(scheduler, model->importFile("[1, 2]", true));
    EXPECT_EQ(model->notice.get(), "That file is not a dictionary or snippet export.");
    // The byte 0xFF never occurs in UTF-8.
    run(scheduler, model->importFile("sig\xff", false));
    EXPECT_EQ(model->notice.get(), "That file is not plain text.");
    EXPECT_EQ(service->snippets.size(), 2u);
    // Zero takes the plural "snippets", while a single skipped row takes "was".
    EXPECT_EQ(SnippetsPaneModel::importSummary(0, 1), "Added 0 snippets. 1 was skipped.");
    ASSERT_EQ(SnippetPlaceholderHelp::items().size(), 3u);
    EXPECT_EQ(SnippetPlaceholderHelp::items()[2].token, "{cursor}");
}

TEST(IdentifiedSnippetDraftTest, ANewDraftIsNewAndAStoredOneIsItsUpperCaseId) {
    const Uuid id = *Uuid::fromString("0f8e2c44-1b7a-4c1e-9a55-3d2e6f7a8b9c");
    EXPECT_EQ(IdentifiedSnippetDraft{SnippetDraft()}.id(), "new");
    SnippetDraft stored(id);
    const std::string before = IdentifiedSnippetDraft{stored}.id();
    EXPECT_EQ(before, "0F8E2C44-1B7A-4C1E-9A55-3D2E6F7A8B9C");
    stored.trigger = "sig";
    EXPECT_EQ(IdentifiedSnippetDraft{stored}.id(), before) << "typing keeps the identity";
}

TEST(SnippetDraftTest, DraftsCompareTheirTextsCanonically) {
    SnippetDraft composed, decomposed;
    // One code point here, and "e" plus a combining accent below: 5 bytes against 6, yet
    // canonically equivalent and therefore equal.
    composed.trigger = "caf\u00e9";
    decomposed.trigger = "cafe\u0301";
    EXPECT_EQ(composed, decomposed);
    decomposed.isEnabled = false;
    EXPECT_NE(composed, decomposed);
}

} // namespace
} // namespace quillotte::testing
