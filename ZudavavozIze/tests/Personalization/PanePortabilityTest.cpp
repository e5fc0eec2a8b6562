/*
 * Runs the dictionary and snippets panes over stores in temporary folders, from typing an entry to
 * export, import and opening the windows. freshPanes() swaps store and coordinator together, so
 * one test can export from a first store and import into a second. Lists are reloaded before they
 * are compared, so what counts is what was stored. The last test goes through the settings box and
 * the shared pane registry instead.
 */
#include "ZudavavozIze/tests/Personalization/PersonalizationHarness.h"

#include "DictationUI/Personalization/DictionaryPane.h"
#include "DictationUI/Personalization/DictionaryPaneModel.h"
#include "DictationUI/Personalization/PersonalizationExportDocument.h"
#include "DictationUI/Personalization/SnippetsPane.h"
#include "DictationUI/Personalization/SnippetsPaneModel.h"
#include "DictationUI/tests/support/QtTestApplication.h"
#include "ZudavavozIze/App/Shell/ShellPages.h"
#include "ZudavavozIze/Settings/SettingsPaneRegistry.h"
#include "ZudavavozIze/Settings/SettingsPaneWindow.h"

#include <QAbstractButton>
#include <QApplication>

#include <cstdlib>

namespace quillotte::testing {
namespace {

// Export from the panes over the real store, then import the file into a
// store that has never seen it.
class PanePortability : public PersonalizationHarness {
protected:
    struct Panes {
        std::shared_ptr<DictionaryPaneModel> dictionary;
        std::shared_ptr<SnippetsPaneModel> snippets;
    };
    // A coordinator over a store of its own, with both panes loaded.
    Panes freshPanes() {
        // The old coordinator goes first, since it works on the store replaced below.
        dropCoordinator();
        folders.emplace_back(std::make_unique<TemporaryFolder>());
        personalization = std::make_shared<PersonalizationStore>(openStore(folders.back()->path()),
                                                                 scheduler.makeStrand(), scheduler.wallClock());
        make();
        coordinator->start();
        scheduler.runUntilIdle();
        Panes panes{DictionaryPaneModel::make(coordinator->service(), scheduler.main()),
                    SnippetsPaneModel::make(coordinator->service(), scheduler.main())};
        load(panes);
        return panes;
    }
    void load(const Panes& panes) {
        run(panes.dictionary->load());
        run(panes.snippets->load());
    }
    // What a file keeps of a term (usage counts stay with the store).
    static std::vector<std::tuple<std::string, std::string, bool, bool>> termsOf(const DictionaryPaneModel& model) {
        std::vector<std::tuple<std::string, std::string, bool, bool>> out;
        for (const auto& e : model.entries.get()) out.emplace_back(e.term, e.replacement, e.isStarred, e.isEnabled);
        return out;
    }
    static std::vector<std::tuple<std::string, std::string, bool>> snippetsOf(const SnippetsPaneModel& model) {
        std::vector<std::tuple<std::string, std::string, bool>> out;
        for (const auto& s : model.entries.get()) out.emplace_back(s.trigger, s.expansion, s.isEnabled);
        return out;
    }
    // The bytes as a file would hold them, read back as the pane reads them.
    static std::string throughFile(const std::string& text) {
        auto document = PersonalizationExportDocument::fromBytes(PersonalizationExportDocument{text}.bytes());
        // An unreadable document is recorded as a failure and read as empty text, so the test goes
        // on without dereferencing it.
        EXPECT_TRUE(document);
        return document ? document->text : "";
    }

    // Folders are kept until the fixture ends, since panes over an earlier store can still exist
    // when the next one is opened.
    std::vector<std::unique_ptr<TemporaryFolder>> folders;
};

TEST_F(PanePortability, ExportThenImportIntoAFreshStoreLosesAndChangesNothing) {
    auto source = freshPanes();
    // Values that test a file format: commas, quotes and a line break for CSV, accents, Japanese
    // and emoji for the encoding, a leading equals sign, and an empty replacement.
    const std::vector<std::pair<std::string, std::string>> terms{
        {"Zoë Çelik", ""},      {"naïve café", "Naïve Café"},        {"party 🎉", "🎉🎊"},       {"Smith, Jones", "S&J"},
        {"say \"hi\"", "“hi”"}, {"address", "1 Rue, Paris\nFrance"}, {"formula", "=SUM(A1)"}, {"日本語", "にほんご"},
    };
    for (const auto& [term, replacement] : terms) {
        source.dictionary->beginNewTerm();
        source.dictionary->draft.mutate([&](auto& d) {
            d->term = term;
            d->replacement = replacement;
            // A fixed mix by length in bytes: Smith, Jones has 12 and is starred, address has 7
            // and is not.
            d->isStarred = term.size() % 2 == 0;
        });
        run(source.dictionary->saveDraft());
        // A successful save clears the draft; one that is left was refused, and its problem is
        // printed.
        ASSERT_FALSE(source.dictionary->draft.get())
            << term << ": " << source.dictionary->draftProblems.get().term.value_or("");
    }
    // Line breaks, quotes, a tab and a semicolon could pass for separators in the plain text
    // export.
    const std::vector<std::pair<std::string, std::string>> snippets{
        {"sig", "Best,\nZoë 🎉"}, {"quote", "She said \"yes\", then \"no\""}, {"tab", "a\tb;c"}, {"café", "coffee ☕"}};
    for (const auto& [trigger, expansion] : snippets) {
        source.snippets->startNew();
        source.snippets->draft.mutate([&](auto& d) {
            d->trigger = trigger;
            d->expansion = expansion;
        });
        run(source.snippets->saveDraft());
        ASSERT_FALSE(source.snippets->draft.get())
            << trigger << ": " << source.snippets->draftProblems.get().trigger.value_or("");
    }
    // One disabled term, so that losing the flag would show.
    run(source.dictionary->setEnabled(source.dictionary->entries.get()[0], false));
    load(source);
    const auto wantedTerms = termsOf(*source.dictionary);
    const auto wantedSnippets = snippetsOf(*source.snippets);
    // Guards the comparisons below, as two empty lists would be equal too.
    ASSERT_EQ(wantedTerms.size(), terms.size());
    ASSERT_EQ(wantedSnippets.size(), snippets.size());

    // Taken as strings now, because freshPanes() drops the coordinator behind the source panes.
    const std::string csv = source.dictionary->csvExport(), json = source.dictionary->jsonExport();
    const std::string snippetsText = source.snippets->exportPlainText(), snippetsJson = source.snippets->exportJSON();
    for (bool isJSON : {false, true}) {
        SCOPED_TRACE(isJSON ? "JSON" : "CSV");
        // A new store for each format; in a shared one the second import would find its rows
        // already known.
        auto target = freshPanes();
        run(target.dictionary->importDictionary(throughFile(isJSON ? json : csv), isJSON));
        run(target.snippets->importFile(throughFile(isJSON ? snippetsJson : snippetsText), isJSON));
        EXPECT_EQ(target.dictionary->notice.get(), "Added 8 terms.");
        EXPECT_EQ(target.snippets->notice.get(), "Added 4 snippets.");
        load(target);
        EXPECT_EQ(termsOf(*target.dictionary), wantedTerms);
        EXPECT_EQ(snippetsOf(*target.snippets), wantedSnippets);

        // The same file again adds nothing: every row is known now.
        run(target.dictionary->importDictionary(throughFile(isJSON ? json : csv), isJSON));
        EXPECT_EQ(target.dictionary->notice.get(), "Added 0 terms. 8 were skipped.");
    }
}

TEST_F(PanePortability, SavingFromThePaneTurnsFuzzyMatchingOn) {
    auto panes = freshPanes();
    // Added after freshPanes(), which replaces the store, so the panes have to load again to see
    // it.
    addTerm("Zudavavoz", true, false);
    load(panes);
    panes.dictionary->beginEditing(panes.dictionary->entries.get()[0]);
    panes.dictionary->draft.mutate([](auto& d) { d->replacement = "Zudavavoz Ltd"; });
    run(panes.dictionary->saveDraft());
    // A second save by another route, which must keep the new replacement and leave fuzzy matching
    // on.
    run(panes.dictionary->toggleStar(panes.dictionary->entries.get()[0]));
    const auto records = stored(personalization->dictionaryTerms());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].replacement, "Zudavavoz Ltd");
    EXPECT_TRUE(records[0].isStarred);
    EXPECT_TRUE(records[0].allowsFuzzyMatch);
}

using testing::ensureApplication;

TEST_F(PanePortability, TheStartedCoordinatorServesBothPanesWhereTheSettingsOpenThem) {
    // Qt needs its application object before the first widget is created.
    ensureApplication();
    addTerm("Zudavavoz");
    make();
    coordinator->start();
    scheduler.runUntilIdle();
    auto& registry = SettingsPaneRegistry::shared();
    ASSERT_TRUE(registry.has("dictionary"));
    ASSERT_TRUE(registry.has("snippets"));

    // The settings box offers both; its button opens the pane over the store.
    AppSettings& appSettings = settings;
    auto factories = ShellPages::factories(appSettings);
    std::unique_ptr<QWidget> box(factories.settingsBox([] {}));
    auto* open = box->findChild<QAbstractButton*>("open.dictionary");
    ASSERT_TRUE(open);
    EXPECT_TRUE(box->findChild<QAbstractButton*>("open.snippets"));
    open->click();
    QWidget* window = SettingsPaneWindow::find("dictionary");
    ASSERT_TRUE(window);
    // The pane's list comes from scheduled work, so the model is read only after it has run.
    scheduler.runUntilIdle();
    ASSERT_EQ(coordinator->dictionaryPaneModel()->entries.get().size(), 1u);
    EXPECT_EQ(coordinator->dictionaryPaneModel()->entries.get()[0].term, "Zudavavoz");
    EXPECT_EQ(SettingsPaneWindow::show(registry, "dictionary"), window) << "asked twice, the same window";

    SettingsPaneWindow::show(registry, "snippets");
    scheduler.runUntilIdle();
    // The snippets pane knows the terms too: the store refuses a word that the other list already
    // uses.
    EXPECT_EQ(coordinator->snippetsPaneModel()->dictionaryTerms.get(), std::vector<std::string>{"Zudavavoz"});
    // Both windows go before the coordinator is dropped, so none is left over its models.
    delete SettingsPaneWindow::find("snippets");
    delete window;

    // The registry is the process's: once the coordinator has gone (its
    // models hold its executor), its panes are not built.
    dropCoordinator();
    // Asking is still allowed at this point and gives null.
    EXPECT_EQ(registry.build("dictionary"), nullptr);
    EXPECT_EQ(registry.build("snippets"), nullptr);
}

} // namespace
} // namespace quillotte::testing
